// vtxmanual FILE: writes the user's manual in Markdown from the help pages,
// the same texts the Help button shows and Print manual writes, so the
// manual outside the machine never says anything else.
#include <cstdio>
#include <string>

#include "help/pages.h"

// "Mouse and mode buttons" -> "mouse-and-mode-buttons", as Markdown viewers
// name a heading's anchor.
static std::string anchor(const std::string &title)
{
    std::string a;
    for (char c : title) {
        if (c >= 'A' && c <= 'Z') a += char(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) a += c;
        else if (c == ' ' || c == '-') a += '-';
    }
    return a;
}

std::string manualtext()
{
    std::string s;
    s += "# The Ventrix manual\n\n";
    s += "These are the help pages of Ventrix, screen by screen: what its Help\n"
         "button shows and what Help - Print manual writes to a printer or to\n"
         "VENTRIX.MAN. The build writes this file from the same texts\n"
         "(`ninja manual`); do not edit it by hand.\n\n";
    s += "## Contents\n\n";
    for (int p = 0; p < HP_COUNT; p++)
        s += std::string("- [") + HelpPages[p].Name + "](#" + anchor(HelpPages[p].Name) + ")\n";
    for (int p = 0; p < HP_COUNT; p++) {
        const HelpPage &page = HelpPages[p];
        s += std::string("\n## ") + page.Name + "\n";
        for (int i = 0; i < page.Screens; i++) {
            const HelpScreen &sc = HelpScreens[page.First + i];
            s += "\n```text\n";
            s += std::string(sc.Title) + "\n";
            for (int l = 0; l < sc.Count; l++) s += std::string(sc.Text[l]) + "\n";
            s += "```\n";
        }
    }
    return s;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: vtxmanual FILE\n");
        return 2;
    }
    std::string text = manualtext();
    FILE *f = fopen(argv[1], "wb");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
