// Notes on files and directories, kept the way other file managers keep
// them: one line "NAME text" per entry in the file descript.ion of the
// directory that holds the entry (a directory's note is in its parent's
// descript.ion).  Lines this shell did not write (other programs' notes,
// their extra data after the text) are kept byte for byte.
#pragma once

#include <string>

// The note of the file or directory at path ("C:\DOCS\A.TXT"), "" when
// it has none.  A name is matched without regard to case, as the DOS name
// or as the host's long name.
std::string readnote(const std::string &path);
// Sets the note of path; an empty text removes it, and a descript.ion left
// without notes is deleted.  Returns a DOS result code; a root directory
// (no parent to keep its note) gives DOSE_ACCESSDENIED.
int writenote(const std::string &path, const std::string &text);
// Carries the note of from along a rename or a move to to (either drive);
// nothing when from has none.  Call it after the entry itself has moved.
int movenote(const std::string &from, const std::string &to);
// The note dialog: shows path's note, lets the user edit or remove it.
// more: further entries follow, so a Cancel is offered that stops them;
// returns false when the user chose it.
bool editnote(const std::string &path, bool more = false);
// The note's name of path inside its directory and the directory itself,
// split at the last backslash ("C:\DOCS\A.TXT" -> "C:\DOCS\", "A.TXT").
void notesplit(const std::string &path, std::string &dir, std::string &name);
