/*
 * Fills a test box's Z: with symlinks that give one program binary many tool names, and captures
 * what host commands write to standard output. A box with an empty Root, or an empty string when
 * popen fails, tells the caller.
 */
#include "ztools_support.h"

#include <cstdio>
#include <filesystem>

static const char *Tools[] = {"ATTRIB.EXE", "FC.EXE", "COMP.EXE", "FIND.EXE", "SORT.EXE", "MORE.COM",
                              "REPLACE.EXE", "UNDELETE.EXE", "SETVER.EXE", "SUBST.EXE", "APPEND.EXE",
                              "TREE.COM", "DISKUSE.EXE", "FREE.EXE", "BACKUP.EXE", "RESTORE.EXE",
                              "EDLIN.EXE", "DEBUG.EXE"};

DosBox maketoolbox()
{
    DosBox b = makebox();
    if (b.Root.empty()) return b;
    std::error_code ec;
    for (const char *t : Tools) std::filesystem::create_symlink(DOSPROGS_BIN, b.Z + "/" + t, ec);
    return b;
}

std::string hostoutput(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    // Only one newline goes: output ending in two keeps the first.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
