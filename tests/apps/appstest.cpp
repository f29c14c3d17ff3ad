#include "appstest.h"

#include "e2ewin.h"

std::string mnubytes(const MnuEntry &e, char fill)
{
    std::string b;
    auto text = [&](const std::string &t, size_t width) {
        b += char(t.size());
        b += t;
        b += std::string(width - t.size(), fill);
    };
    text(e.Program, 100);
    text(e.RunFrom, 100);
    text(e.ParamText, 100);
    text(e.MenuText, 50);
    text(e.Password, 20);
    b += char(e.Pause);
    b += char(e.Mode);
    b += char(e.Type);
    return b;
}

std::string mnufile(const std::vector<MnuEntry> &entries, char fill)
{
    std::string f;
    for (size_t s = 0; s < 20; s++) f += mnubytes(s < entries.size() ? entries[s] : MnuEntry{}, fill);
    return f;
}

std::string pick(int i, int n) { return "click 500 " + std::to_string(500 - 20 * n + 40 * i) + "\n"; }
const char *const AppsButton = "click 50 25\n";

// Shell built-ins only: a script that starts other programs is taken for
// one waiting for input while it waits for them.
const char *const FakeProgram =
    "#!/bin/sh\n"
    "copy() { while IFS= read -r l; do printf '%s\\n' \"$l\"; done; }\n"
    "for f in ../*/*; do\n"
    "  case \"$f\" in ../[Vv][Ee][Nn][Tt][Rr][Ii][Xx]/[Tt][Ee][Mm][Pp].[Bb][Aa][Tt]) copy < \"$f\" >> ../TEMPS.LOG;; esac\n"
    "done\n"
    "printf '[%s]' \"$@\" >> ../ARGS.LOG; echo >> ../ARGS.LOG\n";

std::string tempbat(const std::string &dir, const std::string &cmd, bool pause)
{
    std::vector<std::string> l = {"@echo off", "cls", dir.substr(0, 1) + ":", "cd " + dir, cmd};
    if (pause) l.push_back("pause");
    for (const char *s : {"C:", "cd C:\\VENTRIX", "chaining *"}) l.push_back(s);
    std::string t;
    for (const std::string &s : l) t += s + "\r\n";
    return t;
}

bool boxshown(const E2eImage &img) { return dominant(img, 330, 462, 670, 478) == 3; }
