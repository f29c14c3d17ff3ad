// DOSKEY's macros at the prompt: a typed line whose first word names a
// macro runs the macro's text instead.  $1..$9 are the words after the
// name, $* all of the rest, $T separates commands, $G $L $B stand for > <
// and |, and $$ for $.  Lines of batch files are never macros, as on DOS.
#include <cctype>

#include "command.h"
#include "dos.h"

std::vector<std::string> expandmacro(const std::string &line)
{
    if (!dosdoskeyinstalled()) return {};
    std::string rest = trimleft(line);
    size_t end = rest.find_first_of(" \t");
    std::string name = rest.substr(0, end);
    if (name.empty()) return {};
    std::string text = dosmacro(name);
    if (text.empty()) return {};
    std::string tail = end == std::string::npos ? "" : trimleft(rest.substr(end));
    std::vector<std::string> words = dossplittail(tail);

    std::vector<std::string> commands(1);
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c != '$' || i + 1 == text.size()) {
            commands.back() += c;
            continue;
        }
        char k = char(std::toupper(static_cast<unsigned char>(text[++i])));
        if (k == 'T') commands.emplace_back();
        else if (k == 'G') commands.back() += '>';
        else if (k == 'L') commands.back() += '<';
        else if (k == 'B') commands.back() += '|';
        else if (k == '$') commands.back() += '$';
        else if (k == '*') commands.back() += tail;
        else if (k >= '1' && k <= '9') commands.back() += size_t(k - '1') < words.size() ? words[size_t(k - '1')] : "";
        else commands.back() += std::string("$") + text[i];
    }
    return commands;
}
