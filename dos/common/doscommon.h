// What COMMAND.COM and the programs of drive Z: share: writing to standard
// output (the text screen when it is the machine's console, plain bytes when
// it is redirected), reading answers from standard input the same way,
// splitting command tails, and small helpers for DOS paths and numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dos.h"

// ---- output ----

// Writes text to standard output; every "\n" goes out as CR LF, as DOS
// programs write their lines.
void say(const std::string &text);
void sayline(const std::string &text);        // text and a line end
// Writes bytes unchanged (TYPE, copying to a device); false when the output
// took less than all of them (a redirection to a full disk).
bool sayraw(const char *bytes, size_t n);
// A line to the standard error descriptor (the screen when it is the
// console): for the message that the standard output itself failed.
void saytoerror(const std::string &text);

// ---- input ----

// True when descriptor fd is the machine's console (keyboard and screen).
bool isconsole(int fd);
// Reads one line from standard input without its line end: from the
// keyboard with echo when it is the console, else bytes up to LF.  False at
// the end of the input.
// keepctrlz: a Ctrl-Z is a character of the line (a line editor's end mark).
bool readanswerline(std::string &line, bool keepctrlz = false);
// Reads one character from standard input: a key from the keyboard when it
// is the console, else the next byte.  -1 at the end of the input.
int readanswerkey();
// Asks question (already written by the caller) until the answer starts
// with one of the letters in choices (upper case); returns that letter, or
// 0 at the end of the input.  Keyboard answers take one key, echoed; a
// redirected input is read line by line.
char askchoice(const std::string &choices);
// Writes question and reads a whole line for the answer, as DOS does for
// the questions that want Enter after the letter (DEL *.*, DELTREE,
// FORMAT): the Enter belongs to the answer and is not left for the next
// reader.  A blank or wrong answer on the keyboard asks again.  Returns the
// letter, or 0 at the end of a redirected input.
char askline(const std::string &question, const std::string &choices);

// ---- arguments ----

// Splits a command tail into words at blanks, tabs, commas, semicolons and
// "=" (DOS's delimiters); a "/" starts a new word, so "dir/w/p" and "b/v"
// split as DOS splits them.
std::vector<std::string> splitargs(const std::string &tail);
bool isswitch(const std::string &word);          // starts with "/"
// Case and blanks (upcase, trim, trimleft) are the DOS layer's (dos.h).
// Takes LOADHIGH's region switches ("/L:region", "/S") off the front of a
// tail, leaving the program and its own switches in rest; false with the
// first other switch (upper case) in bad.
bool takeloadhighswitches(std::string &rest, std::string &bad);

// ---- DOS paths ----

// The name part of a path (after the last "\" or ":").
std::string pathname(const std::string &path);
// The directory part including its last "\" (or "X:"), empty when none.
std::string pathdir(const std::string &path);
// dir and name joined with one backslash.
std::string joinpath(const std::string &dir, const std::string &name);
bool haswildcards(const std::string &path);
// True when path names an existing directory (a root counts).
bool isdosdir(const std::string &path);
// True when a search with every attribute finds the path (a file or a dir).
bool dosexists(const std::string &path);
// True when the DOS path is a symbolic link on the host.
bool isdoslink(const std::string &path);
// The drive letter a path refers to (upper case), the current one when none.
char pathdrive(const std::string &path);
// The full DOS path of a path, or the path in upper case when it has none.
std::string fullof(const std::string &path);
// The files (not directories) a pattern finds with the attributes DOS's file
// commands search for, each with the pattern's directory in front.
std::vector<std::string> matchingfiles(const std::string &pattern);

// ---- numbers and messages ----

std::string commas(int64_t n);                   // 1234567 -> "1,234,567"
std::string padleft(const std::string &s, size_t width);
std::string padright(const std::string &s, size_t width);
// DOS's wording of an I/O result code for a message line.
std::string doserrortext(int code, char drive);
// A volume label holds 11 characters: what FORMAT and LABEL say of a longer
// one instead of cutting it.
extern const char LabelTooLong[];
bool labeltoolong(const std::string &label);
// The same for a result met writing to path: a device is named as DOS names
// it ("Not ready error writing device AUX"), a file by its drive.
std::string doserroron(int code, const std::string &path);
// The line for a copy's source that could not be read, naming it: "File not
// found - NAME" (it went away) or "Access denied - NAME".
std::string copysourcetext(int code, const std::string &path);

// The lines DIR and VOL head a disk with: " Volume in drive A is NAME" (or
// "has no label") and, when the disk has one, " Volume Serial Number is
// 1A2B-3C4D".
std::vector<std::string> volumeheader(char drive);

// ---- help texts ----

// COMMAND.COM's internal commands and what "/?" after each prints (HELP of
// drive Z: shows the same); the other names of a command share its text.
struct CommandHelp {
    const char *Name;
    const char *Text;
};
extern const CommandHelp InternalHelp[];
extern const int InternalHelpCount;
const char *internalhelp(const std::string &name);   // nullptr when none
