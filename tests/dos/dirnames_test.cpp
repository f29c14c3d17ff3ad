// The 8.3 names of a directory-only table are those of the full table: a
// tree scan and a listing of the same folder must agree on every
// directory's name, whatever plain files share its stem or case and
// whatever aliases the folder gave before.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "kernel.h"

TEST(DirAliases, MatchTheFullTableOnRandomFolders)
{
    // Stems that collide, case twins, names holding a tilde, device names,
    // names of dots and blanks: pieces a random name is made of.
    const char *stems[] = {"prog", "PROG", "program files", "programmer", "progr~1", "PROGRA~1", "con",
                           "a", "A", ".hidden", "long name here", "x_y", "PROGRAM", "read me"};
    const char *exts[] = {"", ".txt", ".TXT", ".text", ".c", ".tar.gz", "."};
    const uint8_t types[] = {DT_REG, DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN, DT_REG};
    unsigned seed = 2024;
    auto next = [&seed](unsigned range) { return seed = seed * 1103515245u + 12345u, (seed >> 16) % range; };
    for (int folder = 0; folder < 400; folder++) {
        std::vector<AliasEntry> entries;
        std::vector<std::string> used;
        int n = 1 + (int)next(folder % 10 == 0 ? 300 : 30);
        for (int i = 0; i < n; i++) {
            std::string name = stems[next(14)];
            if (next(2)) name += std::to_string(next(12));
            name += exts[next(7)];
            if (std::find(used.begin(), used.end(), name) != used.end()) continue;   // host names are unique
            used.push_back(name);
            AliasEntry e{};
            e.Long = name;
            e.Type = types[next(6)];
            // a link looked up already: to a directory, to something else, or not yet
            if (e.Type == DT_LNK || e.Type == DT_UNKNOWN) {
                const uint8_t targets[] = {0, TARGET_DIR | TARGET_LINK, TARGET_OTHER | TARGET_LINK, TARGET_OTHER};
                e.Target = targets[next(4)];
            }
            entries.push_back(e);
        }
        // What an earlier listing of the folder gave (half its names and a
        // few since gone), as the folder's alias memory: remembered aliases
        // are kept and reserved alike by both.
        AliasMemory mem;
        if (folder % 2) {
            std::vector<AliasEntry> before;
            for (size_t i = 0; i < entries.size(); i++)
                if (next(2)) before.push_back(entries[i]);
            for (int g = 0; g < 3; g++) {
                AliasEntry e{};
                e.Long = std::string(stems[next(14)]) + "gone" + std::to_string(g) + exts[next(7)];
                before.push_back(e);
            }
            dosassignaliases(before);
            for (const AliasEntry &e : before)
                if (!dosfits83(e.Long) || std::string(e.Short) != e.Long) {
                    RememberedAlias r{};
                    std::memcpy(r.Short, e.Short, sizeof r.Short);
                    r.GoneSince = e.Long.find("gone") != std::string::npos ? 1000 : 0;
                    mem.ByLong[e.Long] = r;
                }
        }
        std::vector<AliasEntry> full = entries, dirs = entries;
        dosassignaliases(full, &mem);
        dosassigndiraliases(dirs, &mem);
        for (size_t i = 0; i < entries.size(); i++) {
            const AliasEntry &e = entries[i];
            bool maybedir = e.Type == DT_DIR || ((e.Type == DT_LNK || e.Type == DT_UNKNOWN) &&
                                                 (!e.Target || (e.Target & TARGET_DIR)));
            if (!maybedir) continue;
            ASSERT_STREQ(dirs[i].Short, full[i].Short) << "folder " << folder << ": " << entries[i].Long;
        }
    }
}
