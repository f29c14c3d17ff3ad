// Shared set-up of the shell-control tests: a temporary folder mapped as
// drive C: with the home directory C:\VENTRIX\, host files read and written
// byte for byte, and a child process sharing the machine block with the
// test, for the code paths that end the process or wait for input.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct HomeFixture {
    std::string Root;   // host folder of drive C:
    std::string Home;   // host folder of C:\VENTRIX
};
// Makes the folder, maps C: to it, creates VENTRIX and makes C:\VENTRIX the
// current directory; HomeDir = "C:\VENTRIX\".  The extra paths are made
// under the root ("DOS/" a directory, "DOS/FORMAT.COM" a file).
HomeFixture makehome(const std::vector<std::string> &paths = {});
void removehome(HomeFixture &h);

std::string readhost(const std::string &path);
void writehost(const std::string &path, const std::string &bytes);
bool hostexists(const std::string &path);
// The host path of name in folder dir, whatever case the entry has there
// (dir + "/" + name when there is none).
std::string findhost(const std::string &dir, const std::string &name);

// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string> &lines);

// Maps a drive (options "ro", "floppy", "unformatted"); empty host unmaps.
void mapdrive(char letter, const std::string &host, const std::string &options = "");

// The 66 lines of a first run on a machine with C:\DOS\FORMAT.COM, the ZIP
// and ARJ questions answered empty and LHA with c:\lha.
extern const std::vector<std::string> FirstRunLines;
// The settings those lines give, but without an LHA directory.
void firstrundefaults();

// Runs body in a child process that shares the machine block with the
// test; watch runs in the test meanwhile (it may read the screen and push
// keys or clicks).  Returns the child's exit status (128 + signal when
// killed, -1 when it did not end within timeoutms).
int runchild(const std::function<void()> &body, const std::function<void()> &watch = {},
             int timeoutms = 10000);
// Output of the child's standard output when captured: runchild with
// capture gives it here.
int runchildcapture(const std::function<void()> &body, std::string &out, int timeoutms = 10000);

// The shared block is MAP_SHARED for the whole test program, so children see
// and change the same screen, keyboard and mouse as the test.
void useshareblock();

// Text screen row (0..24) as characters, trailing blanks removed.
std::string textrow(int row);
// Waits (up to ms) until some text row contains text.
bool waittext(const std::string &text, int ms = 5000);
// Waits until the child polls for input with everything seen.
bool waitidle(int ms = 5000);
// Waits until the child is idle with the pointer shown (waiting for a
// click) or hidden (after it).
bool waitpointer(bool shown, int ms = 5000);
void pushkey(int ch);
void setmousebuttons(int x, int y, int buttons);
