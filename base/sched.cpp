// The job scheduler and its job list, events.dat: fixed records of 525
// bytes, no header, read and written field by field.
#include "base/sched.h"

#include <cstring>

#include "base/chain.h"
#include "base/fatal.h"
#include "base/paths.h"
#include "base/runlog.h"
#include "base/settings.h"
#include "dos.h"
#include "pc.h"

enum { IOFILE = FILE_SCHED };

static std::string listname() { return HomeDir + "events.dat"; }

// ---- the record ----

static void putstr(uint8_t *at, const std::string &s)
{
    size_t n = s.size() > 255 ? 255 : s.size();
    std::memset(at, 0, 256);   // the bytes past the text are zero
    at[0] = uint8_t(n);
    std::memcpy(at + 1, s.data(), n);
}

static std::string getstr(const uint8_t *at) { return std::string(reinterpret_cast<const char *>(at + 1), at[0]); }

void packjob(const JobRecord &job, uint8_t *rec)
{
    putstr(rec, job.JobProgram);
    putstr(rec + 256, job.JobParams);
    for (int i = 1; i <= 6; i++) {
        rec[512 + 2 * (i - 1)] = uint8_t(job.When[i] & 0xFF);
        rec[513 + 2 * (i - 1)] = uint8_t(job.When[i] >> 8);
    }
    rec[524] = job.JobActive ? 1 : 0;
}

void unpackjob(const uint8_t *rec, JobRecord &job)
{
    job.JobProgram = getstr(rec);
    job.JobParams = getstr(rec + 256);
    job.When[0] = 0;
    for (int i = 1; i <= 6; i++) job.When[i] = uint16_t(rec[512 + 2 * (i - 1)] | rec[513 + 2 * (i - 1)] << 8);
    job.JobActive = rec[524] == 1;
}

// ---- the list ----

bool readjobs(std::vector<JobRecord> &jobs)
{
    jobs.clear();
    DosFile f;
    int rc = dosopen(f, listname().c_str(), OPEN_READ);
    if (rc == DOSE_FILENOTFOUND || rc == DOSE_PATHNOTFOUND) return false;
    IOCHECK(rc);
    uint8_t rec[JOB_RECORD];
    for (;;) {
        uint32_t got = 0;
        IOCHECK(dosread(f, rec, JOB_RECORD, &got));
        if (got < JOB_RECORD) break;
        JobRecord job;
        unpackjob(rec, job);
        jobs.push_back(job);
    }
    IOCHECK(dosclose(f));
    return true;
}

void writejobs(const std::vector<JobRecord> &jobs)
{
    DosFile f;
    IOCHECK(doscreatewhole(f, listname().c_str(), DOSNEW_PRIVATE));   // unattended commands are private
    uint8_t rec[JOB_RECORD];
    for (const JobRecord &job : jobs) {
        packjob(job, rec);
        IOCHECK(doswrite(f, rec, JOB_RECORD));
    }
    IOCHECK(dosclose(f));
}

// ---- times ----

int comparetimes(const uint16_t *a, const uint16_t *b)
{
    for (int i = 1; i <= 6; i++)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

void timenow(uint16_t *when)
{
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms(), d, t);   // one reading: date and time agree
    when[0] = 0;
    when[1] = uint16_t(d.Year);
    when[2] = uint16_t(d.Month);
    when[3] = uint16_t(d.Day);
    when[4] = uint16_t(t.Hour);
    when[5] = uint16_t(t.Minute);
    when[6] = uint16_t(t.Second);
}

// ---- the scheduler ----

void nextjob()
{
    std::vector<JobRecord> jobs;
    if (!readjobs(jobs)) {
        for (int i = 1; i <= 6; i++) NextJob[i] = 0;
        return;
    }
    for (int i = 1; i <= 6; i++) NextJob[i] = 65535;
    uint16_t now[7];
    timenow(now);
    for (const JobRecord &job : jobs)
        if (job.JobActive && comparetimes(job.When, now) > 0 && comparetimes(job.When, NextJob) < 0)
            for (int i = 1; i <= 6; i++) NextJob[i] = job.When[i];
}

void schedpoll()
{
    if (!SchedulerOn) return;
    uint16_t now[7];
    timenow(now);
    if (comparetimes(now, NextJob) >= 0) runjob();
}

// A program named without an extension is found as DOS would find it.
static bool programthere(const std::string &program)
{
    int attr;
    size_t slash = program.find_last_of("\\:");
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    if (name.find('.') != std::string::npos)
        return dosgetattr(program.c_str(), &attr) == DOSE_OK && !(attr & FA_DIRECTORY);
    for (const char *ext : {".COM", ".EXE", ".BAT"})
        if (dosgetattr((program + ext).c_str(), &attr) == DOSE_OK && !(attr & FA_DIRECTORY)) return true;
    return false;
}

// The directory the job runs from: its program's, without the trailing
// backslash unless it is a root; a program named without one runs from
// the home directory.
static std::string jobdir(const std::string &program)
{
    size_t slash = program.find_last_of('\\');
    if (slash == std::string::npos) {
        if (program.size() >= 2 && program[1] == ':') return program.substr(0, 2) + "\\";
        return dropbackslash(HomeDir);
    }
    return dropbackslash(program.substr(0, slash + 1));
}

void runjob()
{
    std::vector<JobRecord> jobs;
    if (!readjobs(jobs)) return;
    size_t at = 0;
    while (at < jobs.size() && comparetimes(jobs[at].When, NextJob) != 0) at++;
    if (at == jobs.size()) {
        // no record holds that time any more (the list was edited by hand):
        // look again, so the poll does not find the same moment due for ever
        nextjob();
        savesettings();
        return;
    }
    JobRecord job = jobs[at];
    jobs[at].JobActive = false;
    writejobs(jobs);
    nextjob();
    savesettings();
    // marked done all the same: DOS says what is missing inside the chain,
    // and the log keeps it for whoever was not at the machine
    if (!programthere(job.JobProgram)) logevent("Job program not found: " + job.JobProgram);
    std::string command = job.JobParams.empty() ? job.JobProgram : job.JobProgram + " " + job.JobParams;
    // a batch file named on its own would take temp.bat's place, and the
    // chain would never start the shell again
    std::string up = upcase(job.JobProgram);
    if (up.size() > 4 && up.substr(up.size() - 4) == ".BAT") command = "call " + command;
    runcommand(false, jobdir(job.JobProgram), command);
}
