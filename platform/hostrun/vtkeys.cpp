// Keys from the BIOS keyboard buffer typed into the terminal as an xterm
// sends them.  A BIOS key is a scan code and a character; keys without a
// character (arrows, function keys, Alt combinations) carry only the scan
// code, and Ctrl or Alt with a grey key has a scan code of its own.  libvterm
// then writes the bytes, so the cursor keys follow the mode the program set.
#include <vterm.h>

#include "fonts.h"
#include "hostrun.h"

VTerm *vtterm();

struct ExtendedKey {
    uint8_t Scan;
    int Key;          // a VTermKey
    int Mod;          // VTermModifier
};

static const ExtendedKey ExtendedKeys[] = {
    {0x47, VTERM_KEY_HOME, 0}, {0x48, VTERM_KEY_UP, 0}, {0x49, VTERM_KEY_PAGEUP, 0},
    {0x4B, VTERM_KEY_LEFT, 0}, {0x4D, VTERM_KEY_RIGHT, 0}, {0x4F, VTERM_KEY_END, 0},
    {0x50, VTERM_KEY_DOWN, 0}, {0x51, VTERM_KEY_PAGEDOWN, 0}, {0x52, VTERM_KEY_INS, 0},
    {0x53, VTERM_KEY_DEL, 0},
    {0x77, VTERM_KEY_HOME, VTERM_MOD_CTRL}, {0x8D, VTERM_KEY_UP, VTERM_MOD_CTRL},
    {0x84, VTERM_KEY_PAGEUP, VTERM_MOD_CTRL}, {0x73, VTERM_KEY_LEFT, VTERM_MOD_CTRL},
    {0x74, VTERM_KEY_RIGHT, VTERM_MOD_CTRL}, {0x75, VTERM_KEY_END, VTERM_MOD_CTRL},
    {0x91, VTERM_KEY_DOWN, VTERM_MOD_CTRL}, {0x76, VTERM_KEY_PAGEDOWN, VTERM_MOD_CTRL},
    {0x92, VTERM_KEY_INS, VTERM_MOD_CTRL}, {0x93, VTERM_KEY_DEL, VTERM_MOD_CTRL},
    {0x97, VTERM_KEY_HOME, VTERM_MOD_ALT}, {0x98, VTERM_KEY_UP, VTERM_MOD_ALT},
    {0x99, VTERM_KEY_PAGEUP, VTERM_MOD_ALT}, {0x9B, VTERM_KEY_LEFT, VTERM_MOD_ALT},
    {0x9D, VTERM_KEY_RIGHT, VTERM_MOD_ALT}, {0x9F, VTERM_KEY_END, VTERM_MOD_ALT},
    {0xA0, VTERM_KEY_DOWN, VTERM_MOD_ALT}, {0xA1, VTERM_KEY_PAGEDOWN, VTERM_MOD_ALT},
    {0xA2, VTERM_KEY_INS, VTERM_MOD_ALT}, {0xA3, VTERM_KEY_DEL, VTERM_MOD_ALT},
    {0x0F, VTERM_KEY_TAB, VTERM_MOD_SHIFT}, {0x94, VTERM_KEY_TAB, VTERM_MOD_CTRL},
    {0xA5, VTERM_KEY_TAB, VTERM_MOD_ALT}, {0x0E, VTERM_KEY_BACKSPACE, VTERM_MOD_ALT},
    {0x1C, VTERM_KEY_ENTER, VTERM_MOD_ALT}, {0x01, VTERM_KEY_ESCAPE, VTERM_MOD_ALT},
};

// The function keys: plain, Shift, Ctrl and Alt each have their own run of
// scan codes for F1..F10, and F11 and F12 have theirs apart.
static bool functionkey(uint8_t scan, int &n, int &mod)
{
    static const struct {
        uint8_t F1, F11;
        int Mod;
    } Runs[] = {
        {0x3B, 0x85, 0}, {0x54, 0x87, VTERM_MOD_SHIFT}, {0x5E, 0x89, VTERM_MOD_CTRL},
        {0x68, 0x8B, VTERM_MOD_ALT},
    };
    for (const auto &run : Runs) {
        if (scan >= run.F1 && scan < run.F1 + 10) {
            n = scan - run.F1 + 1;
            mod = run.Mod;
            return true;
        }
        if (scan == run.F11 || scan == run.F11 + 1) {
            n = scan - run.F11 + 11;
            mod = run.Mod;
            return true;
        }
    }
    return false;
}

// The character of the key an Alt combination was made with (US layout).
static int altcharacter(uint8_t scan)
{
    static const char Rows[] = "\0\0" "1234567890-=\0\0" "qwertyuiop[]\0\0" "asdfghjkl;'`\0\\"
                               "zxcvbnm,./";
    if (scan >= 0x78 && scan <= 0x83) return "1234567890-="[scan - 0x78];
    if (scan < sizeof Rows - 1 && scan >= 0x10 && Rows[scan]) return Rows[scan];
    return 0;
}

static void typeextended(VTerm *vt, uint8_t scan)
{
    int n, mod;
    if (functionkey(scan, n, mod)) {
        vterm_keyboard_key(vt, VTermKey(VTERM_KEY_FUNCTION(n)), VTermModifier(mod));
        return;
    }
    for (const auto &k : ExtendedKeys) {
        if (k.Scan == scan) {
            vterm_keyboard_key(vt, VTermKey(k.Key), VTermModifier(k.Mod));
            return;
        }
    }
    if (scan == 0x00) {   // Ctrl-Break interrupts, as Ctrl-C does
        vterm_keyboard_unichar(vt, 0x03, VTERM_MOD_NONE);
        return;
    }
    if (scan == 0x03) {   // Ctrl-2 is the NUL character
        vterm_keyboard_unichar(vt, 0x00, VTERM_MOD_NONE);
        return;
    }
    int c = altcharacter(scan);
    if (c) vterm_keyboard_unichar(vt, uint32_t(c), VTERM_MOD_ALT);
}

void vtkey(uint16_t key)
{
    VTerm *vt = vtterm();
    if (!vt) return;
    uint8_t ch = uint8_t(key & 0xFF), scan = uint8_t(key >> 8);
    if (ch == 0 || (ch == 0xE0 && scan != 0)) {
        typeextended(vt, scan);
        return;
    }
    // The few keys whose character a terminal sends differently.
    if (ch == 0x08 && scan == 0x0E) {
        vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE);
    } else if (ch == 0x7F && scan == 0x0E) {   // Ctrl-Backspace
        vterm_keyboard_unichar(vt, 0x08, VTERM_MOD_NONE);
    } else if (ch == 0x0D) {
        vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE);
    } else if (ch >= 0x80) {
        vterm_keyboard_unichar(vt, cp437tounicode(ch), VTERM_MOD_NONE);
    } else {
        vterm_keyboard_unichar(vt, ch, VTERM_MOD_NONE);
    }
}
