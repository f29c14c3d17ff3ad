// The file and disk tools of drive Z: (ATTRIB, FC, FIND, SORT, TREE ...) and
// what they share: walking the files a pattern names, reading whole files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dos.h"
#include "zprogs.h"

int progappend(const std::string &tail);
int progattrib(const Words &w);
int progbackup(const Words &w);
int progcomp(const Words &w);
int progdebug(const Words &w);
int progdiskuse(const Words &w);
int progedlin(const Words &w);
int progfc(const Words &w);
int progfind(const std::string &tail);
int progfree(const Words &w);
int progmore(const Words &w);
int progreplace(const Words &w);
int progrestore(const Words &w);
int progsetver(const Words &w);
int progsort(const Words &w);
int progsubst(const Words &w);
int progtree(const Words &w);
int progundelete(const Words &w);

extern const char AppendHelp[], AttribHelp[], BackupHelp[], CompHelp[], DebugHelp[], DiskuseHelp[],
    EdlinHelp[], FcHelp[], FindHelp[], FreeHelp[], MoreHelp[], ReplaceHelp[], RestoreHelp[],
    SetverHelp[], SortHelp[], SubstHelp[], TreeHelp[], UndeleteHelp[];

// Calls visit for every entry that pattern ("C:\DIR\*.TXT", "FILE", a
// directory meaning every file in it) finds with the attributes attr, in
// the directory's order; with subdirs the same name in every directory below
// as well, never entering a link.  Returns how many it visited.
int walkfiles(const std::string &pattern, int attr, bool subdirs,
              const std::function<void(const std::string &path, const SearchRec &s)> &visit);
// listdir in name order.
std::vector<Entry> sortedlistdir(const std::string &dir);
// A pattern's directory and name part: "C:\DIR\*.TXT" -> "C:\DIR\", "*.TXT";
// a directory alone means every file in it.
void splitpattern(const std::string &pattern, std::string &dir, std::string &name);
// The whole of a file; false (and the DOS result in *rc) when it cannot be read.
bool readwhole(const std::string &path, std::string &bytes, int *rc = nullptr);
// Writes a file whole (created or replaced); the DOS result.
int writewhole(const std::string &path, const std::string &bytes);
// The lines of a text (LF or CR LF endings; a Ctrl-Z ends it unless stopatz
// is false).
std::vector<std::string> textlines(const std::string &bytes, bool stopatz = true);
// Standard input, all of it (a pipe, a file, or the keyboard up to Ctrl-Z).
std::string readstdin();
