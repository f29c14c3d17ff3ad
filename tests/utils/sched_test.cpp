// The job list and the next job's time: events.dat byte for byte, the
// chronological order of times, and which job nextjob takes.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "base/sched.h"
#include "base/settings.h"
#include "pc.h"
#include "shelltest.h"

namespace {

// The six values of when are year, month, day, hour, minute and second, and land in When[1] to
// When[6]; slot 0 is only zeroed. The loop reads six elements unchecked, so a shorter list must
// not be passed.
JobRecord job(const std::string &program, std::vector<uint16_t> when, bool active = true)
{
    JobRecord j;
    j.JobProgram = program;
    j.JobParams = "";
    j.When[0] = 0;
    for (int i = 1; i <= 6; i++) j.When[i] = when[size_t(i - 1)];
    j.JobActive = active;
    return j;
}

// Slot 0 is left out, so one comparison covers the whole time, year first.
std::vector<uint16_t> nextjobnow() { return {NextJob[1], NextJob[2], NextJob[3], NextJob[4], NextJob[5], NextJob[6]}; }

// The machine's clock at a moment of the local time.
void setclock(int y, int mo, int d, int h, int mi, int s)
{
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on with whatever the clock shows.
    ASSERT_TRUE(setdate(y, mo, d));
    ASSERT_TRUE(settime(h, mi, s, 0));
}

// Each test gets a home directory of its own, so a list written by one is not seen by the next.
// The tests that turn on SchedulerOn or RunLogOn turn them off again themselves.
struct SchedTest : ::testing::Test {
    HomeFixture H;
    void SetUp() override { H = makehome(); }
    void TearDown() override { removehome(H); }
    std::string list() { return findhost(H.Home, "events.dat"); }
};

}  // namespace

// Fixes the record's layout: a length byte and text at 0 for the program, the same at 256 for the
// parameters, six 16-bit numbers from 512 and the active flag at 524. Moving a field breaks lists
// already on disk.
TEST(JobRecords, EveryFieldAtItsOffset)
{
    JobRecord j = job("C:\\DOS\\BACKUP.EXE", {2026, 12, 31, 23, 59, 58});
    j.JobParams = "C:\\ /S";
    uint8_t rec[JOB_RECORD];
    // Filled with a non-zero pattern first, so that a spare byte packjob fails to clear shows up
    // in the loop below.
    std::memset(rec, 0xAA, sizeof rec);
    packjob(j, rec);
    EXPECT_EQ(rec[0], 17);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rec + 1), 17), "C:\\DOS\\BACKUP.EXE");
    for (int i = 18; i < 256; i++) ASSERT_EQ(rec[i], 0) << "spare byte " << i;
    EXPECT_EQ(rec[256], 6);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(rec + 257), 6), "C:\\ /S");
    // Low byte first: 2026 is 0x07EA and is stored as EA 07.
    const uint8_t when[12] = {0xEA, 0x07, 12, 0, 31, 0, 23, 0, 59, 0, 58, 0};
    for (int i = 0; i < 12; i++) EXPECT_EQ(rec[512 + i], when[i]) << "time byte " << i;
    EXPECT_EQ(rec[524], 1);
    j.JobActive = false;
    packjob(j, rec);
    EXPECT_EQ(rec[524], 0);

    // Unpacked from the second packing, so the flag must come back false while all other fields
    // still match.
    JobRecord back;
    unpackjob(rec, back);
    EXPECT_EQ(back.JobProgram, j.JobProgram);
    EXPECT_EQ(back.JobParams, j.JobParams);
    for (int i = 1; i <= 6; i++) EXPECT_EQ(back.When[i], j.When[i]);
    EXPECT_FALSE(back.JobActive);
}

// The first field that differs, from the year down, must decide. In the first two cases a lower
// field points the other way: month 1 against 2, minute 5 against 59. The last case shows that the
// all-65535 time sorts after a real date, which lets it stand for no job ahead.
TEST(JobRecords, TimesCompareChronologically)
{
    struct Case {
        std::vector<uint16_t> A, B;
        int Want;
    } cases[] = {
        {{2027, 1, 1, 0, 0, 0}, {2026, 2, 1, 0, 0, 0}, 1},          // next January after this February
        {{2026, 5, 5, 10, 5, 0}, {2026, 5, 5, 9, 59, 30}, 1},       // 10:05:00 after 09:59:30
        {{2026, 5, 5, 14, 30, 0}, {2026, 5, 5, 14, 30, 0}, 0},
        {{2026, 5, 5, 14, 29, 59}, {2026, 5, 5, 14, 30, 0}, -1},
        {{2026, 5, 5, 14, 30, 0}, {65535, 65535, 65535, 65535, 65535, 65535}, -1},
    };
    for (const Case &c : cases) {
        uint16_t a[7] = {0}, b[7] = {0};
        // The case lists count from 0, the compared arrays from 1 as in JobRecord; slot 0 stays
        // zero on both sides.
        for (int i = 1; i <= 6; i++) a[i] = c.A[size_t(i - 1)], b[i] = c.B[size_t(i - 1)];
        EXPECT_EQ(comparetimes(a, b), c.Want) << c.A[0] << "-" << c.A[1] << " " << c.A[3] << ":" << c.A[4];
    }
}

TEST_F(SchedTest, TheListIsWrittenWholeAndReadBack)
{
    std::vector<JobRecord> jobs = {job("C:\\A.BAT", {2026, 1, 2, 3, 4, 5}), job("C:\\B.EXE", {2030, 6, 7, 8, 9, 10}, false)};
    writejobs(jobs);
    std::string bytes = readhost(list());
    ASSERT_EQ(bytes.size(), 2u * JOB_RECORD);
    uint8_t rec[JOB_RECORD];
    // The second record must equal a lone packjob of that job, starting right at JOB_RECORD: the
    // file has no header and nothing between records.
    packjob(jobs[1], rec);
    EXPECT_EQ(bytes.substr(JOB_RECORD), std::string(reinterpret_cast<char *>(rec), JOB_RECORD));
    // a record cut off at the end is no job
    writehost(list(), bytes + std::string(100, '\0'));
    std::vector<JobRecord> back;
    ASSERT_TRUE(readjobs(back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].JobProgram, "C:\\A.BAT");
    EXPECT_EQ(back[1].When[1], 2030);
    EXPECT_FALSE(back[1].JobActive);
}

// The job list names the programs and parameters a user runs unattended:
// owner-only whatever the umask, as the settings and the runtime log are.
TEST_F(SchedTest, TheListIsOwnerOnly)
{
    // With the mask cleared, the mode found below comes from writejobs alone. The umask belongs to
    // the whole process, so it is put back before an assertion can leave the test.
    mode_t old = umask(0);
    writejobs({job("C:\\A.BAT", {2026, 1, 2, 3, 4, 5})});
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(list().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// nextjob measures the list against the machine's clock, so the clock is set first. The three
// stages tell apart a missing list, a list with nothing to run and a real choice.
TEST_F(SchedTest, NextJobTakesTheEarliestActiveJobStillAhead)
{
    setclock(2026, 7, 4, 14, 0, 0);
    // no list: all zeros
    nextjob();
    EXPECT_EQ(nextjobnow(), (std::vector<uint16_t>{0, 0, 0, 0, 0, 0}));
    // a list without a job ahead: all 65535
    writejobs({job("C:\\PAST.BAT", {2026, 7, 4, 13, 59, 0}), job("C:\\OFF.BAT", {2026, 8, 1, 0, 0, 0}, false)});
    nextjob();
    EXPECT_EQ(nextjobnow(), (std::vector<uint16_t>(6, 65535)));
    // the past one skipped, the inactive one passed over, the earliest ahead taken
    writejobs({job("C:\\PAST.BAT", {2026, 7, 4, 13, 59, 0}), job("C:\\LATE.BAT", {2027, 1, 1, 0, 0, 0}),
               job("C:\\OFF.BAT", {2026, 7, 4, 14, 10, 0}, false), job("C:\\SOON.BAT", {2026, 7, 4, 14, 30, 0}),
               job("C:\\TWIN.BAT", {2026, 7, 4, 14, 30, 0})});
    // The inactive job at 14:10 would win if the flag were ignored, and the one at 13:59 if the
    // clock were. SOON and TWIN share 14:30, and NextJob holds just that time, not which job it
    // belongs to.
    nextjob();
    EXPECT_EQ(nextjobnow(), (std::vector<uint16_t>{2026, 7, 4, 14, 30, 0}));
}

TEST_F(SchedTest, ThePollFindsTheJobDueAtItsSecondAndNotBefore)
{
    writejobs({job("C:\\SOON.BAT", {2026, 7, 4, 14, 30, 0})});
    setclock(2026, 7, 4, 14, 0, 0);
    // Called while the clock is at 14:00, so that NextJob holds 14:30 before the polls compare
    // against it.
    nextjob();
    SchedulerOn = true;
    setclock(2026, 7, 4, 14, 29, 59);
    schedpoll();   // not due: returns
    // A poll that takes a job ends the shell, which here would be the test itself; getting this
    // far is the check.
    SUCCEED();
    SchedulerOn = false;
    setclock(2026, 7, 4, 15, 0, 0);
    schedpoll();   // due, but the scheduler is off
    std::vector<JobRecord> back;
    ASSERT_TRUE(readjobs(back));
    // A job is marked done when it is taken, so a flag still set shows that neither poll took it.
    EXPECT_TRUE(back[0].JobActive) << "nothing ran";
}

// Follows one due job from poll to batch file. Of two jobs at the same second the first in the
// list is taken and the other left active.
TEST_F(SchedTest, ADueJobIsMarkedDoneAndRunThroughTheChainEvenWhenItsProgramIsMissing)
{
    JobRecord first = job("C:\\JOBS\\MISSING.BAT", {2026, 7, 4, 14, 30, 0});
    first.JobParams = "one two";
    writejobs({first, job("C:\\TWIN.BAT", {2026, 7, 4, 14, 30, 0})});
    setclock(2026, 7, 4, 14, 0, 0);
    nextjob();
    SchedulerOn = true;
    RunLogOn = true;
    setclock(2026, 7, 4, 14, 30, 0);
    // Taking the job ends the process, so the poll goes through runchild and its effects are read
    // back from the files it wrote.
    int status = runchild([] { schedpoll(); });
    EXPECT_EQ(status, 0) << "the shell ends to run the job";

    std::vector<JobRecord> back;
    ASSERT_TRUE(readjobs(back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].JobActive) << "marked done although its program is missing";
    EXPECT_TRUE(back[1].JobActive) << "the twin stays, and is skipped from now on";
    std::string temp = readhost(findhost(H.Home, "temp.bat"));
    // The drive is changed on a line of its own because cd does not switch drives; call lets
    // temp.bat go on after the job's batch file ends.
    EXPECT_NE(temp.find("\r\nC:\r\ncd C:\\JOBS\r\ncall C:\\JOBS\\MISSING.BAT one two\r\n"), std::string::npos) << temp;
    EXPECT_EQ(temp.find("pause"), std::string::npos) << "nobody may be there to press a key";
    std::string log = readhost(findhost(H.Home, "runlog.dat"));
    // The search starts at the blank after the time stamp, so the moment of logging does not
    // matter.
    EXPECT_NE(log.find(" Job program not found: C:\\JOBS\\MISSING.BAT\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Running call C:\\JOBS\\MISSING.BAT one two from C:\\JOBS\r\n"), std::string::npos) << log;
    nextjob();
    EXPECT_EQ(nextjobnow(), (std::vector<uint16_t>(6, 65535))) << "the twin's time is no longer ahead";
    RunLogOn = false;
    SchedulerOn = false;
}
