// The job scheduler: the job list events.dat in the home directory, the
// time of the next job kept in NextJob, and the poll that runs a due job
// through the command chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { JOB_RECORD = 525 };   // bytes of one record of events.dat

// One record of the job list.  The texts hold at most 255 characters.
struct JobRecord {
    std::string JobProgram;   // with its full path
    std::string JobParams;
    uint16_t When[7];         // 1..6: year, month, day, hour, minute, second
    bool JobActive;           // waiting to run; false once run or switched off
};

// The job list's records in file order; false when there is no list.  A
// record cut short at the end (a crash of an older writer) is left out.
bool readjobs(std::vector<JobRecord> &jobs);
// The whole list written beside events.dat and renamed onto it, so a crash
// leaves either the old list or the new one.
void writejobs(const std::vector<JobRecord> &jobs);
// The record's 525 bytes, field by field, little-endian; and back.
void packjob(const JobRecord &job, uint8_t *rec);
void unpackjob(const uint8_t *rec, JobRecord &job);

// -1, 0 or 1 as time a is earlier, equal or later than time b, both
// indexed 1..6 (year first), compared chronologically.
int comparetimes(const uint16_t *a, const uint16_t *b);
// The present moment in the same form.
void timenow(uint16_t *when);

// NextJob recomputed from the list: the earliest active job later than
// now; all 65535 when there is none, all 0 when there is no list.
void nextjob();
// The poll of the idle wait and the blanker: runs the due job when the
// scheduler is on.
void schedpoll();
// Marks the job of NextJob done, saves and runs it through the chain; does
// not return when it finds the job.
void runjob();
