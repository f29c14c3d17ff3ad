// Helpers for end-to-end tests: boot the machine with a script, look at what
// it left behind.  Link e2esupport; VENTRIX_BIN_DIR is the build's bin folder.
//
//     std::string dir = e2emakedir();
//     E2eRun run = e2eventrix({"--headless", "--machine", dir + "/m", "-c", "EXIT"},
//                             "snap " + dir + "/s.png\n");
//     ASSERT_EQ(run.Status, 0) << run.Output;
//     E2eImage img = e2ereadpng(dir + "/s.png");
//     EXPECT_EQ(e2epixel(img, 10, 10), 1);
//     e2eremovedir(dir);
//
// Tests never depend on the user's home: always pass --machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh temporary folder (mkdtemp under $TMPDIR or /tmp); empty on failure.
std::string e2emakedir();
// Removes a folder and everything in it (links are removed, not followed).
void e2eremovedir(const std::string &dir);

struct E2eRun {
    int Status = -1;      // exit status; 128 + signal when killed; -1 on timeout
    bool TimedOut = false;
    std::string Output;   // stdout and stderr together
};

// Runs a program with arguments (program path first), standard input from
// /dev/null, and waits at most timeoutms; on timeout its process group is
// killed.
E2eRun e2erunprogram(const std::vector<std::string> &argv, int timeoutms = 60000,
                     const std::vector<std::string> &env = {});
// Runs VENTRIX_BIN_DIR/ventrix with the arguments; a non-empty script text is
// written to a temporary file and passed with --script.
E2eRun e2eventrix(const std::vector<std::string> &args, const std::string &script = "",
                  int timeoutms = 60000, const std::vector<std::string> &env = {});
// The path of a binary of the build.
std::string e2ebin(const std::string &name);

struct E2eImage {
    bool Ok = false;
    std::string Error;
    int Width = 0, Height = 0;
    bool Indexed = false;
    std::vector<uint8_t> Index;     // Width * Height palette indices (indexed PNGs)
    std::vector<uint8_t> Rgb;       // Width * Height * 3, for every PNG
    std::vector<uint8_t> Palette;   // 3 bytes an entry (indexed PNGs)
};
E2eImage e2ereadpng(const std::string &path);
// Palette index at (x, y); -1 outside the image or for a PNG without palette.
int e2epixel(const E2eImage &img, int x, int y);

// The whole file; empty when it cannot be read.
std::string e2ereadfile(const std::string &path);
bool e2ewritefile(const std::string &path, const std::string &text);
// A host shell command (mtools, fsck ...): its exit status, -1 when it did
// not run or end by itself; its output and errors together in *out.
int e2ehostshell(const std::string &cmd, std::string *out = nullptr);
