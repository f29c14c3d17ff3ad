// The .mnu files: reading and writing the 20 records, field by field at
// their offsets, and the menu held in memory.
#include "apps/menufile.h"

#include <cstring>

#include "base/fatal.h"
#include "base/password.h"
#include "base/paths.h"
#include "base/settings.h"
#include "gui/popup.h"
#include "dos.h"

std::string CurrentMenu;
AppsEntry MenuEntries[MENU_SLOTS + 1];
bool MenuDamaged = false;

std::string fieldtext(const uint8_t *field) { return std::string((const char *)field + 1, field[0]); }

void setfieldn(uint8_t *field, size_t width, const std::string &text)
{
    size_t n = text.size() < width ? text.size() : width;
    field[0] = uint8_t(n);
    memcpy(field + 1, text.data(), n);
    memset(field + 1 + n, 0, width - n);
}

// The spare bytes of a cleared entry are left as they were, except the
// password's: they may still hold a plain password of an older file.
void clearentry(AppsEntry &e)
{
    e.Program[0] = e.RunFrom[0] = e.ParamText[0] = e.MenuText[0] = 0;
    memset(e.Password, 0, sizeof e.Password);
    e.PauseOnReturn = e.ParamMode = e.EntryType = 0;
}

// Offsets of the fields within the 378-byte record.
enum { AT_PROGRAM = 0, AT_RUNFROM = 101, AT_PARAMTEXT = 202, AT_MENUTEXT = 303, AT_PASSWORD = 354,
       AT_PAUSE = 375, AT_PARAMMODE = 376, AT_TYPE = 377 };

void encodeentry(const AppsEntry &e, uint8_t *b)
{
    memcpy(b + AT_PROGRAM, e.Program, sizeof e.Program);
    memcpy(b + AT_RUNFROM, e.RunFrom, sizeof e.RunFrom);
    memcpy(b + AT_PARAMTEXT, e.ParamText, sizeof e.ParamText);
    memcpy(b + AT_MENUTEXT, e.MenuText, sizeof e.MenuText);
    memcpy(b + AT_PASSWORD, e.Password, sizeof e.Password);
    b[AT_PAUSE] = e.PauseOnReturn;
    b[AT_PARAMMODE] = e.ParamMode;
    b[AT_TYPE] = e.EntryType;
}

// A length byte past its field's width (a foreign or damaged file) is cut
// to the width, so no text ever reads past its field.
static void readfield(uint8_t *field, size_t size, const uint8_t *from)
{
    memcpy(field, from, size);
    if (field[0] > size - 1) field[0] = uint8_t(size - 1);
}

void decodeentry(const uint8_t *b, AppsEntry &e)
{
    readfield(e.Program, sizeof e.Program, b + AT_PROGRAM);
    readfield(e.RunFrom, sizeof e.RunFrom, b + AT_RUNFROM);
    readfield(e.ParamText, sizeof e.ParamText, b + AT_PARAMTEXT);
    readfield(e.MenuText, sizeof e.MenuText, b + AT_MENUTEXT);
    readfield(e.Password, sizeof e.Password, b + AT_PASSWORD);
    e.PauseOnReturn = b[AT_PAUSE];
    e.ParamMode = b[AT_PARAMMODE];
    e.EntryType = b[AT_TYPE];
}

std::string menupath(const std::string &name) { return HomeDir + name + ".mnu"; }

bool ismenuname(const std::string &name)
{
    if (name.empty() || name.size() > MENU_NAME) return false;
    for (unsigned char c : name)
        if (c <= ' ' || strchr("\\/:.*?\"<>|+=;,[]", c)) return false;
    return true;
}

static void say(const std::string &line)
{
    Lines[0] = line;
    message(0);
}

void loadmenu()
{
    memset(MenuEntries, 0, sizeof MenuEntries);   // what a short file lacks is not in use
    MenuDamaged = false;
    std::string path = menupath(CurrentMenu);
    static uint8_t block[MENU_BYTES];
    uint32_t got = 0, size = 0;
    DosFile f;
    int r = dosopen(f, path.c_str(), OPEN_READ);
    if (r == DOSE_OK) {
        r = dosfilesize(f, &size);
        if (r == DOSE_OK) r = dosread(f, block, MENU_BYTES, &got);
        dosclose(f);
    }
    for (uint32_t s = 1; s <= got / ENTRY_BYTES; s++) decodeentry(block + (s - 1) * ENTRY_BYTES, MenuEntries[s]);
    if (r == DOSE_OK && size == MENU_BYTES && got == MENU_BYTES) return;
    MenuDamaged = true;
    if (r != DOSE_OK) say("Menu file " + path + " cannot be read");
    else say("Menu file " + path + " is damaged: " + inttostr(long(size)) + " bytes, not 7560");
}

// What the user's save puts over a damaged file: the damaged file itself
// first goes to NAME.bad beside it, so nothing of it is lost.
static bool keepdamaged(const std::string &path)
{
    std::string copy = HomeDir + CurrentMenu + ".bad";
    if (!pathexists(path)) return true;
    if (doscopyfile(path.c_str(), copy.c_str(), DOSCOPY_NOWTIME) == DOSE_OK) return true;
    say("Menu file " + path + " is damaged and no copy of it could be kept: not saved");
    return false;
}

bool savemenu()
{
    std::string path = menupath(CurrentMenu);
    if (MenuDamaged && !keepdamaged(path)) return false;
    static uint8_t block[MENU_BYTES];
    for (int s = 1; s <= MENU_SLOTS; s++) {
        AppsEntry &e = MenuEntries[s];
        std::string pw = fieldtext(e.Password);
        if (!pw.empty() && !ishashedpassword(pw)) setfield(e.Password, sealedpassword(pw));
        encodeentry(e, block + (s - 1) * ENTRY_BYTES);
    }
    DosFile f;
    int r = doscreatewhole(f, path.c_str(), DOSNEW_PRIVATE);
    if (r == DOSE_OK) {
        r = doswrite(f, block, MENU_BYTES);
        if (r != DOSE_OK) dosabandon(f);
        else r = dosclose(f);
    }
    if (r != DOSE_OK) {
        say("Menu file " + path + " could not be written: the old one is kept");
        return false;
    }
    MenuDamaged = false;
    return true;
}

// A new menu starts from zeros, not from the spare bytes of the menu held
// before it: nothing of another file's texts ends up in this one.
void newmenu()
{
    memset(MenuEntries, 0, sizeof MenuEntries);
    MenuDamaged = false;
    savemenu();
}

bool openmenu(const std::string &name)
{
    std::string menu = name.substr(0, MENU_NAME);
    if (!ismenuname(menu)) {
        say("Not a menu name: \"" + menu + "\"");
        return false;
    }
    CurrentMenu = menu;
    if (pathexists(menupath(menu))) loadmenu();
    else newmenu();
    return true;
}
