// SFX: extracts a self-extracting archive of this machine.  The DOS layer
// runs it when such an .EXE is started; it also takes any plain archive.
// The kind is known by the bytes after the loader: ZIP, ARJ or LHA.
#include <cstdio>

#include "doscommon.h"
#include "zprogs.h"

const char SfxHelp[] =
    "Extracts a self-extracting archive (ZIP, ARJ or LHA).\n\n"
    "SFX archive [directory]\n\n"
    "The files go into directory when one is given, else into the current\n"
    "directory, with the directories stored in the archive.  Running the\n"
    "archive itself does the same.";

enum Kind { NONE, ZIP, ARJ, LHA };

static Kind kindat(const std::string &b, size_t at)
{
    if (b.size() >= at + 4 && b.compare(at, 4, "PK\3\4") == 0) return ZIP;
    if (b.size() >= at + 2 && uint8_t(b[at]) == 0x60 && uint8_t(b[at + 1]) == 0xEA) return ARJ;
    if (b.size() >= at + 7 && b[at + 2] == '-' && b[at + 3] == 'l' && b[at + 6] == '-') return LHA;
    return NONE;
}

int progsfx(const Words &w)
{
    Words rest = plainwords(w);
    if (!checkswitches(w, {})) return 1;
    if (rest.empty()) {
        sayline("Required parameter missing");
        return 1;
    }
    std::string host, out;
    if (!archivehost(rest[0], host)) return 1;
    FILE *f = fopen(host.c_str(), "rb");
    if (!f) {
        sayline("File not found - " + upcase(rest[0]));
        return 2;
    }
    std::string head(65536, '\0');
    head.resize(fread(&head[0], 1, head.size(), f));
    fclose(f);
    Kind kind = kindat(head, size_t(sfxstart(head)));
    if (kind == NONE) {
        sayline(upcase(rest[0]) + " is not an archive this machine can extract");
        return 2;
    }
    if (rest.size() > 1 && !archivehost(rest[1], out)) return 1;
    sayline("Extracting " + upcase(rest[0]));
    if (kind == ZIP) {
        std::vector<std::string> args = {host};
        if (!out.empty()) args.insert(args.end(), {"-d", out});
        return runarchiver("unzip", args);
    }
    if (kind == ARJ) {
        // the stored directories are made without asking, as the loader would
        std::vector<std::string> args = {"x", "-jyc", host};
        if (!out.empty()) args.push_back(out + "/");
        return runarchiver("arj", args);
    }
    std::vector<std::string> args = {"x"};
    if (!out.empty()) args.push_back("-w=" + out);
    args.push_back(host);
    return runarchiver("lhasa", args);
}
