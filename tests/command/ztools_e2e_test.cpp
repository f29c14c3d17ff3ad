// The tools of drive Z: that change the machine itself (SUBST's drives,
// APPEND's search path) and a batch file that strings tools together, on
// the headless machine.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e.h"

namespace fs = std::filesystem;

// One batch run holds all the commands, so a drive or path set by one must still be there for the
// programs started after it.
TEST(ZtoolsE2e, SubstAndAppendHoldForEveryLaterProgram)
{
    std::string dir = e2emakedir();
    ASSERT_FALSE(dir.empty());
    std::string c = dir + "/c";
    fs::create_directories(c + "/WORK/DEEP");
    fs::create_directories(c + "/DATA");
    e2ewritefile(c + "/WORK/DEEP/F.TXT", "in deep\r\n");
    e2ewritefile(c + "/DATA/LOOKUP.TXT", "looked up\r\n");
    // LOOKUP.TXT lies only in C:\DATA and is named without a directory, so FIND and SORT reach it
    // only through APPEND's path. No space stands before the >> after gone, since ECHO would write
    // it out too.
    e2ewritefile(c + "/RUN.BAT",
                 "@echo off\r\n"
                 "subst e: c:\\work > c:\\out1.txt\r\n"
                 "subst >> c:\\out1.txt\r\n"
                 "type e:\\deep\\f.txt >> c:\\out1.txt\r\n"
                 "subst e: c:\\data >> c:\\out1.txt\r\n"
                 "subst e: /d >> c:\\out1.txt\r\n"
                 "if not exist e:\\deep\\f.txt echo gone>> c:\\out1.txt\r\n"
                 "append c:\\data > c:\\out2.txt\r\n"
                 "append >> c:\\out2.txt\r\n"
                 "find \"looked\" lookup.txt >> c:\\out2.txt\r\n"
                 "sort lookup.txt >> c:\\out2.txt\r\n"
                 "append ; >> c:\\out2.txt\r\n"
                 "append >> c:\\out2.txt\r\n"
                 "find \"looked\" lookup.txt >> c:\\out2.txt\r\n");
    E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "--drive", "C=" + c, "-c", "run", "-c", "exit"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    // A successful SUBST prints nothing; the third line is the refusal to map E: again while it is
    // taken.
    EXPECT_EQ(e2ereadfile(c + "/out1.txt"), "E: => C:\\WORK\r\nin deep\r\nInvalid parameter - E:\r\ngone\r\n");
    EXPECT_EQ(e2ereadfile(c + "/out2.txt"), "APPEND=C:\\DATA\r\n\r\n---------- LOOKUP.TXT\r\nlooked up\r\n"
                                            "looked up\r\nNo Append\r\nFile not found - LOOKUP.TXT\r\n");
    // Reached even after a mismatch, since the checks on the run are EXPECT, not ASSERT.
    e2eremovedir(dir);
}
