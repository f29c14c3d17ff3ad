// The entries of the Utilities menus, one procedure each, in the files of
// their concern: utilsdos.cpp (DOS programs and states), envmenu.cpp (the
// environment), jobmenu.cpp (the job scheduler and the runtime log),
// speed.cpp.
#pragma once

#include <string>

// utilsmenu.cpp: after an entry, before its menu comes back: the file
// windows of folders that changed read again, and with clock the menubar's
// date and clock drawn as they now are.
void utilsredraw(bool clock);

// utilsdos.cpp
void editdosfile(const std::string &path, const std::string &why);
void doshelpmenu();
void doskeymenu();
void emm386entry();
void fastopenentry();
void formfeedentry();
void graphicsentry();
void interlnkentry(bool server);
void memorymenu();
void memmakerentry();
void modemenu();
void antivirusentry();
void diagnosticsentry();
void setvermenu();
void shareentry();
void shellentry();
void smartdrvmenu();
void undeletemenu();
void undeleteinientry();
void verentry();
void verifymenu();
void vsafeentry();
void dosshellentry();
// A file of the home directory for what name shows, gone again once shown:
// NAME.out, or NAME.o1 ... when a file of the user's has that name.
std::string outputfile(const std::string &name);
// The program's output in the viewer: run in place with its output in a
// file of the home directory, which goes afterwards.  A program that is
// not there is said in one message.
void showoutput(const std::string &title, const std::string &name, const std::string &args);

// envmenu.cpp
void pathentry();
void promptentry();
void environmentmenu();

// jobmenu.cpp
void jobmenu();
void runlogmenu();

// speed.cpp
void speedentry();
