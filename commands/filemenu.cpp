// The two File menus of a window showing its files.  Both pairs come from
// one table per menu: an entry that needs the other window's directory is
// only in the full pair, and Qbasic moves to the first menu of the short
// pair, where the second has room for nothing else.
#include "commands/filemenu.h"

#include "base/settings.h"
#include "base/winstate.h"
#include "commands/copy.h"
#include "commands/crypt.h"
#include "commands/delete.h"
#include "commands/fileattr.h"
#include "commands/filearc.h"
#include "commands/filedos.h"
#include "commands/filemove.h"
#include "commands/findfile.h"
#include "commands/split.h"
#include "commands/textops.h"
#include "commands/undelete.h"
#include "commands/wipe.h"
#include "gui/popup.h"

// Row order is menu order, and filemenulines numbers the rows that the chosen pair keeps. The last
// two rows must stay More... and then Cancel, both in both pairs, because filemenu recognises them
// by position and not by text. Of the 22 rows the full pair shows 21 and the short pair 18.
const FileMenuEntry FileMenu1[] = {
    {"Append", true, true, appendtagged},
    {"ARJ", true, true, filearj},
    {"Compare", true, false, comparetagged},
    {"Copy", true, false, copytagged},
    {"Copy as", true, false, copyastagged},
    {"Debug", true, true, debugtagged},
    {"Decrypt", true, true, decrypttagged},
    {"Delete", true, true, deletetagged},
    {"Edit", true, true, edittagged},
    {"Edit.exe", true, true, editexetagged},
    {"Edlin", true, true, edlintagged},
    {"Encrypt", true, true, encrypttagged},
    {"Fastprint", true, true, fastprinttagged},
    {"Find file", true, true, findfile},
    {"Find text", true, true, findtext},
    {"LHA", true, true, filelha},
    {"Move", true, false, movetagged},
    {"Notes", true, true, notestagged},
    {"Print", true, true, printtagged},
    {"Qbasic", false, true, qbasictagged},
    {"More...", true, true, nullptr},
    {"Cancel", true, true, nullptr},
};
const int FileMenu1Count = sizeof FileMenu1 / sizeof FileMenu1[0];

// Cancel must stay last and in both pairs, since filemenu takes the highest number for it. Qbasic
// carries the opposite flags to its row in the first table, so each pair offers it once.
const FileMenuEntry FileMenu2[] = {
    {"Qbasic", true, false, qbasictagged},
    {"Rename", true, true, renametagged},
    {"Replace", true, false, replacetagged},
    {"Set attributes", true, true, setattributes},
    {"Set date/time", true, true, setdatetime},
    {"Setver", true, true, setvertagged},
    {"Sort", true, true, sorttagged},
    {"Splice", true, true, splicefirst},
    {"Split", true, true, splitfirst},
    {"Undelete", true, true, undeletehere},
    {"Unzip", true, true, fileunzip},
    {"View", true, true, viewtagged},
    {"View ARJ", true, true, fileviewarj},
    {"View LHA", true, true, fileviewlha},
    {"View Zip", true, true, fileviewzip},
    {"Wipe out", true, true, wipetagged},
    {"Xcopy", true, false, xcopytagged},
    {"Zip", true, true, filezip},
    {"Cancel", true, true, nullptr},
};
const int FileMenu2Count = sizeof FileMenu2 / sizeof FileMenu2[0];

// A single window fails both tests and gets the short pair.
bool filemenufull(int slot)
{
    return ViewLayout == LAYOUT_FOUR || (ViewLayout == LAYOUT_TWO && DisplayKind[otherslot(slot)] != SHOW_CONTENTS);
}

// procs needs room up to the index returned, and any which other than 1 selects the second table.
int filemenulines(bool full, int which, FileMenuProc *procs)
{
    const FileMenuEntry *t = which == 1 ? FileMenu1 : FileMenu2;
    int count = which == 1 ? FileMenu1Count : FileMenu2Count;
    Lines[0] = "File...";
    int n = 0;
    // A skipped row uses up no number, so Lines and procs stay in step: in the short pair Append
    // is 1 and ARJ 2, then Compare, Copy and Copy as drop out and Debug is 3.
    for (int i = 0; i < count; i++)
        if (full ? t[i].Full : t[i].Short) {
            Lines[++n] = t[i].Text;
            procs[n] = t[i].Run;
        }
    return n;
}

void filemenu(int slot)
{
    // Zeroed because filemenulines never writes procs[0]; a choice of 0 then finds nullptr and
    // runs nothing.
    FileMenuProc procs[LINES] = {};
    bool full = filemenufull(slot);
    int n = filemenulines(full, 1, procs);
    int choice = menu(n);
    if (choice == n)
        return;                      // Cancel
    if (choice == n - 1) {           // More...
        // The second menu overwrites Lines and procs, so n has to be renewed before Cancel is
        // tested again.
        n = filemenulines(full, 2, procs);
        choice = menu(n);
        if (choice == n)
            return;
    }
    if (procs[choice])
        procs[choice](slot);
}
