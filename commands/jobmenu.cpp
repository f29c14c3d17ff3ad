// The Job scheduler and Runtime log entries: the job list edited record by
// record (base/sched.h keeps its format and the next job's time), and the
// log switched, shown and cleared.
#include <cstdio>

#include "base/paths.h"
#include "base/sched.h"
#include "base/settings.h"
#include "commands/utilsentries.h"
#include "commands/utilsmenu.h"
#include "dos.h"
#include "gui/entry.h"
#include "gui/popup.h"
#include "viewer/shofil.h"

// ---- texts ----

static std::string whentext(const uint16_t *w)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%02d/%04d %02d:%02d:%02d", w[2], w[3], w[1], w[4], w[5], w[6]);
    return buf;
}

static std::string datepart(const uint16_t *w) { return utilsdatetext({w[1], w[2], w[3], 0}); }

static std::string timepart(const uint16_t *w)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", w[4], w[5], w[6]);
    return buf;
}

static std::string nextjobtext()
{
    bool none = true, nolist = true;
    for (int i = 1; i <= 6; i++) {
        none = none && NextJob[i] == 65535;
        nolist = nolist && NextJob[i] == 0;
    }
    if (nolist || none) return "Next job: none";
    return "Next job: " + whentext(NextJob);
}

// ---- one job ----

static bool fileexists(const std::string &path)
{
    int attr;
    return dosgetattr(path.c_str(), &attr) == DOSE_OK && !(attr & FA_DIRECTORY);
}

static void tell(const std::string &title, const std::string &line)
{
    Lines[0] = title;
    Lines[1] = line;
    message(1);
}

// A job's program: a full path to a program file that is there.
static bool goodprogram(const std::string &p)
{
    if (p.size() < 4 || p[1] != ':' || p[2] != '\\') {
        tell("Not a full path: " + p, "Give the drive and directory, as C:\\DOS\\BACKUP.EXE.");
        return false;
    }
    if (!fileexists(p)) {
        tell(p + " not found", "The job's program must be there when the job is made.");
        return false;
    }
    return true;
}

// The job's values in a menu shown again after every change until Ok or
// Cancel; false for Cancel.
static bool editjob(JobRecord &job, const std::string &title)
{
    JobRecord j = job;
    for (;;) {
        Lines[0] = title;
        Lines[1] = "Program: " + j.JobProgram;
        Lines[2] = "Parameters: " + j.JobParams;
        Lines[3] = "Date: " + datepart(j.When);
        Lines[4] = "Time: " + timepart(j.When);
        Lines[5] = j.JobActive ? "Active: Yes" : "Active: No";
        Lines[6] = "Ok";
        Lines[7] = "Cancel";
        int menucolour = Colors[CS_MENUTEXT], face = Colors[CS_MENUS];
        switch (menu(7)) {
        case 1: {
            std::string p = upcase(trim(editline(j.JobProgram, "Program: ", menucolour, face, face, menucolour)));
            if (!p.empty() && goodprogram(p)) j.JobProgram = p;
            break;
        }
        case 2: {
            std::string p = editline(j.JobParams, "Parameters: ", menucolour, face, face, menucolour);
            if (p.size() > 255) p.resize(255);
            // Esc gives an empty text too: a job's parameters are cleared
            // by editing them away, which leaves the blank ones
            j.JobParams = trim(p);
            break;
        }
        case 3: {
            // the field starts from the job's date, so a day is changed, not typed again
            std::string t = editline(datepart(j.When), "Date (m/d/yy): ", menucolour, face, face, menucolour);
            PcDate d;
            if (trim(t).empty()) break;
            if (!parsedatetext(t, d)) {
                tell("Invalid date", "Give month/day/year, as 7/04/93.");
                break;
            }
            j.When[1] = uint16_t(d.Year);
            j.When[2] = uint16_t(d.Month);
            j.When[3] = uint16_t(d.Day);
            break;
        }
        case 4: {
            std::string t = editline(timepart(j.When), "Time (h:mm:ss, 24-hour or a/p): ", menucolour, face, face,
                                     menucolour);
            PcTime tm;
            if (trim(t).empty()) break;
            if (!parsetimetext(t, tm)) {
                tell("Invalid time", "Give hours:minutes[:seconds], as 14:30 or 2:30p.");
                break;
            }
            j.When[4] = uint16_t(tm.Hour);
            j.When[5] = uint16_t(tm.Minute);
            j.When[6] = uint16_t(tm.Second);
            break;
        }
        case 5: j.JobActive = !j.JobActive; break;
        case 6: {
            if (j.JobProgram.empty()) {
                tell("No program", "Choose the job's program first.");
                break;
            }
            uint16_t now[7];
            timenow(now);
            if (j.JobActive && comparetimes(j.When, now) <= 0) {
                tell("That time has passed", "An active job must lie ahead, or it never runs.");
                break;
            }
            job = j;
            return true;
        }
        default: return false;
        }
    }
}

// The list changed: written whole, NextJob taken from it and saved.
static void savejobs(const std::vector<JobRecord> &jobs)
{
    writejobs(jobs);
    nextjob();
    savesettings();
}

// A job chosen from the list, in pages of 20; -1 for Cancel.
static int pickjob(const std::vector<JobRecord> &jobs, const std::string &title)
{
    if (jobs.empty()) {
        tell(title, "The job list is empty.");
        return -1;
    }
    size_t first = 0;
    for (;;) {
        Lines[0] = title;
        int n = 0;
        for (size_t i = first; i < jobs.size() && n < 20; i++) {
            const JobRecord &j = jobs[i];
            Lines[++n] = whentext(j.When) + (j.JobActive ? "  " : " done ") + j.JobProgram;
        }
        bool more = jobs.size() > 20;
        if (more) Lines[++n] = "Next page";
        Lines[++n] = "Cancel";
        int c = menu(n);
        if (c == n) return -1;
        if (more && c == n - 1) {
            first = first + 20 < jobs.size() ? first + 20 : 0;
            continue;
        }
        return int(first) + c - 1;
    }
}

static void addjob()
{
    std::vector<JobRecord> jobs;
    readjobs(jobs);
    JobRecord j;
    j.JobActive = true;
    // a minute ahead, on the minute: the usual start of a new job
    uint16_t now[7];
    timenow(now);
    PcDate d;
    PcTime t;
    pcsplittime(pcclockms() + 60000 - now[6] * 1000, d, t);
    uint16_t when[7] = {0, uint16_t(d.Year), uint16_t(d.Month), uint16_t(d.Day), uint16_t(t.Hour),
                        uint16_t(t.Minute), 0};
    for (int i = 0; i < 7; i++) j.When[i] = when[i];
    if (!editjob(j, "Add job...")) return;
    jobs.push_back(j);
    savejobs(jobs);
}

static void changejob(bool remove)
{
    std::vector<JobRecord> jobs;
    readjobs(jobs);
    int k = pickjob(jobs, remove ? "Delete job..." : "Edit job...");
    if (k < 0) return;
    if (remove) {
        const JobRecord &j = jobs[size_t(k)];
        Lines[0] = "Delete the job " + whentext(j.When) + " " + j.JobProgram + "?";
        Lines[1] = "Yes";
        Lines[2] = "No";
        if (menu(2) != 1) return;
        jobs.erase(jobs.begin() + k);
    } else if (!editjob(jobs[size_t(k)], "Edit job...")) {
        return;
    }
    savejobs(jobs);
}

void jobmenu()
{
    for (;;) {
        Lines[0] = "Job scheduler...";
        Lines[1] = SchedulerOn ? "Scheduler: ON" : "Scheduler: OFF";
        Lines[2] = "Add job";
        Lines[3] = "Edit job";
        Lines[4] = "Delete job";
        Lines[5] = nextjobtext();
        Lines[6] = "Done";
        int c = menu(6);
        switch (c) {
        case 1:
            SchedulerOn = !SchedulerOn;
            nextjob();   // jobs that fell due while it was off are passed over
            savesettings();
            break;
        case 2: addjob(); break;
        case 3: changejob(false); break;
        case 4: changejob(true); break;
        case 5:
            nextjob();
            tell("Next job", nextjobtext().substr(10) + (SchedulerOn ? "" : " (the scheduler is off)"));
            break;
        default: return;
        }
        utilsredraw(false);   // the job list and vtx.ini in the home directory's window
    }
}

// ---- the runtime log ----

void runlogmenu()
{
    std::string log = HomeDir + "runlog.dat";
    for (;;) {
        Lines[0] = "Runtime log...";
        Lines[1] = RunLogOn ? "Runtime log: ON" : "Runtime log: OFF";
        Lines[2] = "Show log";
        Lines[3] = "Clear log";
        Lines[4] = "Done";
        int c = menu(4);
        switch (c) {
        case 1:
            RunLogOn = !RunLogOn;
            savesettings();
            break;
        case 2:
            if (fileexists(log)) viewfile(log, false);
            else tell("Runtime log", "The log is empty.");
            break;
        case 3:
            Lines[0] = "Clear the runtime log?";
            Lines[1] = "Yes";
            Lines[2] = "No";
            if (menu(2) == 1 && fileexists(log) && dosdelete(log.c_str()) != DOSE_OK)
                tell("Cannot clear the log", log + " is read-only.");
            break;
        default: return;
        }
        utilsredraw(false);   // a cleared log goes from the home directory's window
    }
}
