// The hostile host names that the DOS layer, the programs and the shell's
// commands must each reach and keep: blanks, % & | > < ^ " ', LF and CR,
// bytes that are no UTF-8, a long name, case twins, device names, trailing
// dots and blanks.  Each fixture file holds its own name, so contentsof
// shows a file lost, doubled or swapped for another.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

inline std::vector<std::string> hostilenames()
{
    return {"with space.txt", "pct%name%.txt", "amp&x.txt", "pipe|x.txt", "gt>x.txt", "lt<x.txt",
            "caret^x.txt", "dq\"x.txt", "sq'x.txt", "lf\nname.txt", "cr\rname.txt", "\xff\xfe bytes.bin",
            std::string(251, 'L') + ".txt", "Twin.txt", "TWIN.TXT", "twin.txt", "con", "aux.c", "nul.dat",
            "LPT1.TXT", "dot.", "blank ", ".hidden", "a.b.c.d"};
}

// The contents of every file below a host folder but the tree cache; a
// copy's temporary file left behind is a failure.
inline std::multiset<std::string> contentsof(const std::string &dir)
{
    namespace fs = std::filesystem;
    std::multiset<std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto &e : fs::recursive_directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "vtxtree.dat") continue;
        if (name.rfind(".vtx", 0) == 0) ADD_FAILURE() << "a temporary file stayed: " << name;
        std::ifstream in(e.path(), std::ios::binary);
        out.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return out;
}
