// Changes of the DOS environment queued for the interpreter of the chain.
#include "base/dosenv.h"

#include "base/chain.h"
#include "dos.h"

// Queues environment changes in two parallel vectors, where one index pairs a name with its value;
// commandlines turns them into SET lines through dosvarlines. setdosvar checks nothing itself, so
// dosvarproblem must be asked first.
static std::vector<std::string> PendingNames, PendingValues;

std::string dosvarproblem(const std::string &name, const std::string &value)
{
    if (name.empty()) return "The name is empty";
    for (unsigned char c : name)
        if (c == '=' || c == ' ' || c == '\t') return "A name cannot hold a blank or \"=\"";
    for (const std::string *s : {&name, &value})
        for (unsigned char c : *s) {
            if (c == '<' || c == '>' || c == '|') return "DOS would read < > | as a redirection";
            if (c < 32 || c == 127) return "A control character cannot be set";
        }
    // The five characters of "set " and "=" bring 250 to 255, counted before batchtext doubles any
    // '%'.
    if (name.size() + value.size() > 250) return "The line is longer than DOS takes";
    return "";
}

void setdosvar(const std::string &name, const std::string &value)
{
    std::string up = upcase(name);
    dossetenv(up.c_str(), value.c_str());
    // Dropping the old pair keeps names unique, so one match is enough; A=1, B=2, A=3 leaves B=2,
    // A=3.
    for (size_t i = 0; i < PendingNames.size(); i++)
        if (PendingNames[i] == up) {
            PendingNames.erase(PendingNames.begin() + long(i));
            PendingValues.erase(PendingValues.begin() + long(i));
            break;
        }
    PendingNames.push_back(up);
    PendingValues.push_back(value);
}

std::vector<std::string> dosvarlines()
{
    std::vector<std::string> lines;
    // An empty value gives "set NAME=", which clears the variable; reading leaves the queue
    // intact.
    for (size_t i = 0; i < PendingNames.size(); i++)
        lines.push_back("set " + batchtext(PendingNames[i]) + "=" + batchtext(PendingValues[i]));
    return lines;
}
