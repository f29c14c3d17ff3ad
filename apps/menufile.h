// The applications menus: the .mnu files in the home directory, each 20
// AppsEntry records of 378 bytes and nothing else, and the one menu the
// shell holds in memory at a time.
#pragma once

#include <cstdint>
#include <string>

enum {
    MENU_SLOTS = 20,
    ENTRY_BYTES = 378,
    MENU_BYTES = MENU_SLOTS * ENTRY_BYTES,   // 7560: a whole menu file
    MENU_NAME = 8,                           // characters of a menu name
};

enum { ENTRY_UNUSED = 0, ENTRY_RUN = 1, ENTRY_SUBMENU = 2 };
enum { PARAM_NONE = 1, PARAM_FIXED = 2, PARAM_PROMPT = 3, PARAM_TAGGED = 4 };

// One entry as the file lays it out.  Each text is a length byte and its
// characters; what lies past the length is carried along but means nothing.
struct AppsEntry {
    uint8_t Program[101];     // EntryType 1: the program's full path; 2: the submenu name
    uint8_t RunFrom[101];     // the directory run from ("C:\" for a root)
    uint8_t ParamText[101];   // the fixed parameters, or the prompt asking for them
    uint8_t MenuText[51];     // the entry's line in its menu
    uint8_t Password[21];     // empty: none; else base/password.h's stored form
    uint8_t PauseOnReturn;    // 0 no, 1 yes
    uint8_t ParamMode;        // PARAM_...
    uint8_t EntryType;        // ENTRY_...
};

extern std::string CurrentMenu;                 // the menu name, up to 8 characters
extern AppsEntry MenuEntries[MENU_SLOTS + 1];   // 1..20
// True when the current menu's file could not be read whole: it is kept as
// it is until the menu is saved, and then a copy of it stays beside it.
extern bool MenuDamaged;

// A text field as a string, and a string into one (cut to its width).
std::string fieldtext(const uint8_t *field);
// The characters past the new length are zeroed, so nothing of an older
// text (a password) is left behind in the file.
void setfieldn(uint8_t *field, size_t width, const std::string &text);
template <size_t N> void setfield(uint8_t (&field)[N], const std::string &text)
{
    setfieldn(field, N - 1, text);
}

// The entry not in use: no texts, no flags.
void clearentry(AppsEntry &e);
// The 378 bytes of an entry as the file holds them, and back.
void encodeentry(const AppsEntry &e, uint8_t *bytes);
void decodeentry(const uint8_t *bytes, AppsEntry &e);

// The file of a menu: the home directory, the name and ".mnu".
std::string menupath(const std::string &name);
// True when name can name a menu file: 1..8 characters, none that would
// make it a path, a pattern or a second extension.
bool ismenuname(const std::string &name);

// Reads the current menu's file.  A file that is short, long or cannot be
// read is reported in one line naming it; its whole records are kept and
// the rest cleared, and MenuDamaged is set.
void loadmenu();
// Writes the current menu whole beside its file and renames it in, so a
// crash leaves the old or the new menu; owner-only, since it may hold
// passwords.  A plain password of an older file is written hashed.  False
// (after a one-line message) when it could not be written: the old file
// and the entries in memory are as they were.
bool savemenu();
// Every slot cleared and the menu saved: a menu opened for the first time.
void newmenu();
// The menu of the first 8 characters of name becomes current: loaded, or
// made empty and saved when it has no file.  False (and a message, the
// current menu kept) when those characters cannot name a menu file.
bool openmenu(const std::string &name);
