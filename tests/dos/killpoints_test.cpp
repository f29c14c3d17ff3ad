// Kill at every file event: a copy is killed (SIGKILL, as kill -9 or a power
// loss) at its first, second, ... file event until it runs to its end, and
// after every kill the target is its old self or the whole copy, never a
// part.  VENTRIX_KILLSCALE (tools/killsoak.sh) makes the files bigger and
// the runs more.
#include "fixture.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "killpoints.h"

TEST(KillPoints, ACopyKilledAnywhereLeavesTheOldTargetOrTheWholeCopy)
{
    int scale = killscale();
    std::string root = maketempdir();
    DriveInfo c{};
    c.Host = root;
    dosmapdrive('C', c);
    std::string fresh(20000 * scale, 'n'), old = "old target";
    int kills = killateach(
        [&] {
            writehost(root + "/src.txt", fresh);
            writehost(root + "/dst.txt", old);
        },
        [] { _exit(doscopyfile("C:\\SRC.TXT", "C:\\DST.TXT", DOSCOPY_VERIFY) == DOSE_OK ? 0 : 1); },
        [&](int n, bool killed) {
            std::string now = readhost(root + "/dst.txt");
            EXPECT_TRUE(now == old || now == fresh) << "kill at event " << n << ": " << now.size() << " bytes";
            if (!killed) EXPECT_EQ(now, fresh);
            dosforgetall();
        });
    EXPECT_GE(kills, 3);   // the copy has file events to be killed at
    removetree(root);
}
