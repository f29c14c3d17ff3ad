/*
 * Turns clicks and menu choices into lines of the macro file and back, through macroappend and
 * macroread. Both kinds of record share one file and the one position MacroStep, so playback must
 * ask for them in the order they were written.
 */
#include "macros/records.h"

#include <string>

#include "base/settings.h"
#include "macros/macrofile.h"

void writeclick(int x, int y, int button)
{
    int32_t record[3] = {x, y, button};
    if (!macroappend(record, 3)) endmacrorecord();
}

int nextmacroclick(int &x, int &y, int &button)
{
    int32_t record[3];
    int read;
    if (macroread(3, record, &read) != MACRO_OK) return CLICK_NONE;
    x = record[0];
    y = record[1];
    button = record[2];
    // The last record is the click on Stop that ended the recording: it
    // is read but never played.
    return macrohasline() ? CLICK_NEXT : CLICK_LAST;
}

bool readclick(int &x, int &y, int &button) { return nextmacroclick(x, y, button) != CLICK_NEXT; }

bool readchoice(int n, int &choice)
{
    int32_t value;
    int read;
    int32_t step = MacroStep;
    if (macroread(1, &value, &read) != MACRO_OK) return false;
    if (value < 1 || value > n) {
        MacroStep = step;
        endmacroplay();
        macronote("Macro stopped: line " + std::to_string(step + 1) + " of " + MacroName +
                  " is no choice of 1.." + std::to_string(n));
        return false;
    }
    choice = value;
    return true;
}

bool writechoice(int choice)
{
    int32_t record = choice;
    if (macroappend(&record, 1)) return true;
    endmacrorecord();
    return false;
}
