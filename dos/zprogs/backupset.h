// The backup set BACKUP writes and RESTORE reads: CONTROL.001 lists the
// files and BACKUP.001 holds their bytes one after another, both in the
// target's root (or the directory named).  CONTROL.001 is a header and
// then one record a file, every number little-endian at its exact size:
//
//     header  "VTXBACK1" (8 bytes), u32 packed DOS date<<16|time of the backup
//     record  u8 path length, path (DOS path without the drive: "\DIR\A.TXT"),
//             u8 attributes, u32 packed date and time, u32 size,
//             u32 offset of the bytes in BACKUP.001
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BackupRecord {
    std::string Path;
    uint8_t Attr;
    uint32_t Time, Size, Offset;
};

struct BackupSet {
    uint32_t Time = 0;
    std::vector<BackupRecord> Files;
};

static const char BackupMagic[] = "VTXBACK1";   // 8 bytes, no NUL written

// The set's two files in a directory ("D:\" or "D:\SAVE").
std::string controlname(const std::string &dir);
std::string dataname(const std::string &dir);
// The records of a CONTROL.001 text; false when it is none or is cut short.
bool parsecontrol(const std::string &bytes, BackupSet &set);
std::string controlheader(uint32_t time);
std::string controlrecord(const BackupRecord &r);
// The machine's clock as a packed DOS date and time.
uint32_t packednow();
