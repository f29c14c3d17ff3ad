// TREE [drive:][path] [/F] [/A]
// Draws the directories below a path as a tree, with the files of each
// directory under /F, in line-drawing characters or, with /A, in ASCII.
// A link to a directory is shown but never entered, so no tree loops.
#include <cstdio>

#include "dos.h"
#include "doscommon.h"
#include "ztools.h"

const char TreeHelp[] =
    "Graphically displays the directory structure of a drive or path.\n"
    "\n"
    "TREE [drive:][path] [/F] [/A]\n"
    "\n"
    "  /F   Displays the names of the files in each directory.\n"
    "  /A   Uses ASCII instead of extended characters.\n";

struct TreeStyle {
    const char *Branch, *Last, *Down, *Blank;
};
// CP437: branch, corner, bar, dash
static const TreeStyle Graphic = {"\xC3\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4", "\xB3   ", "    "};
static const TreeStyle Ascii = {"+---", "\\---", "|   ", "    "};

static std::string trimright(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

static int printtree(const std::string &dir, const std::string &indent, bool files, const TreeStyle &st, int depth)
{
    std::vector<Entry> all = sortedlistdir(dir), dirs, plain;
    for (const Entry &e : all) {
        if (e.Attr & (FA_HIDDEN | FA_SYSFILE)) continue;
        if (e.Attr & FA_DIRECTORY) dirs.push_back(e);
        else plain.push_back(e);
    }
    if (files) {
        std::string bar = dirs.empty() ? st.Blank : st.Down;
        for (const Entry &e : plain) sayline(indent + bar + e.Name);
        if (!plain.empty()) sayline(trimright(indent + bar));
    }
    int count = 0;
    for (size_t i = 0; i < dirs.size(); i++) {
        bool last = i + 1 == dirs.size();
        sayline(indent + (last ? st.Last : st.Branch) + dirs[i].Name);
        count++;
        if (!dirs[i].IsLink && depth < 64)
            count += printtree(joinpath(dir, dirs[i].Name), indent + (last ? st.Blank : st.Down), files, st, depth + 1);
    }
    return count;
}

// A stable number for the drive, as a formatted disk would have one.
static std::string serialof(char letter)
{
    uint64_t dev = 0, ino = 0;
    dosdirid((std::string(1, letter) + ":\\").c_str(), &dev, &ino);
    uint32_t h = uint32_t(dev * 2654435761u) ^ uint32_t(ino * 40503u) ^ uint32_t(letter);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X-%04X", h >> 16, h & 0xFFFF);
    return buf;
}

int progtree(const Words &w)
{
    if (!checkswitches(w, {"/F", "/A"})) return 1;
    Words args = plainwords(w);
    if (args.size() > 1) {
        sayline("Too many parameters - " + args[1]);
        return 1;
    }
    std::string path = args.empty() ? "." : args[0];
    if (path.size() == 2 && path[1] == ':') path += ".";
    char letter = pathdrive(path);
    DriveInfo info;
    if (!dosdriveinfo(letter, info) || (!info.Mapped && !info.Floppy)) {
        sayline("Invalid drive specification");
        return 1;
    }
    if (!isdosdir(path)) {
        sayline("Invalid path - " + upcase(path));
        return 1;
    }
    std::string label = dosvolumelabel(letter);
    sayline(label.empty() ? "Directory PATH listing" : "Directory PATH listing for Volume " + label);
    sayline("Volume Serial Number is " + serialof(letter));
    // DOS names the starting directory as typed, "C:." for the current one
    std::string head = upcase(args.empty() ? std::string(1, letter) + ":." : path);
    if (head.size() == 3 && head[1] == ':' && head[2] == '.') head = head.substr(0, 2) + ".";
    sayline(head);
    int n = printtree(path, "", hasswitch(w, "/F"), hasswitch(w, "/A") ? Ascii : Graphic, 0);
    if (!n) {
        sayline("No subdirectories exist");
        sayline("");
    }
    return 0;
}
