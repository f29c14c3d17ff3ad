// A drive layout in a temporary folder and a way to run COMMAND.COM or a Z:
// program on it without a machine: drives come from VENTRIX_DRIVES, standard
// input from a text, standard output is captured.
#pragma once

#include <string>
#include <vector>

struct DosBox {
    std::string Root;   // the temporary folder
    std::string C;      // drive C:
    std::string Z;      // drive Z: (read-only): COMMAND.COM, the programs, PROBE.EXE
    std::string Extra;  // more drives for VENTRIX_DRIVES, ";X=path,options"
    bool Bounded = false;   // run without root's power to read and enter anything,
                            // so a folder of mode 000 is unreadable even for root
};

struct RunResult {
    int Status = -1;
    std::string Out;    // standard output with CR LF turned into LF
};

DosBox makebox();
void removebox(const DosBox &b);
// Runs the program with the arguments in folder C:, PATH=Z:\, stdin text.
RunResult runin(const DosBox &b, const std::string &program, const std::vector<std::string> &args,
                const std::string &input = "");
RunResult runcommand(const DosBox &b, const std::vector<std::string> &args, const std::string &input = "");

// Host files; readfile and exists find a name in any case, as DOS does.
void writefile(const std::string &path, const std::string &text);
std::string readfile(const std::string &path);
bool exists(const std::string &path);
bool isdir(const std::string &path);
// The host path of a file whose parts may differ in case from the ones given.
std::string anycase(const std::string &path);
void makedirs(const std::string &path);
