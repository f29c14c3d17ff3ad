// The main menubar, the macro state button and the clock boxes.
#include "windows/mainbar.h"

#include "base/settings.h"
#include "gui/draw.h"

// Paints the strip across the top of the screen from fixed positions: six menu buttons from x 0,
// the macro state at 600, then the day, date and time. drawdate ends by calling drawclock, so one
// call refreshes all three boxes. Both keep the reading they drew in ClockTime and ClockDate. The
// text functions touch no shared state, and the file rows use two of them for their date and time
// stamps.
PcTime ClockTime;
PcDate ClockDate;

struct MenuButton {
    const char *Label;
    bool Fixed;          // Help and Quit keep their colours whatever the setup says
    int Text, Face;      // the fixed colours
};
static const MenuButton MainButtons[6] = {
    {"Apps", false, 0, 0},  {"Utils", false, 0, 0}, {"Macros", false, 0, 0},
    {"Setup", false, 0, 0}, {"Help", true, 15, 2},  {"Quit", true, 15, 4},
};

void drawmainbar()
{
    for (int b = 0; b < 6; b++) {
        const MenuButton &m = MainButtons[b];
        int text = m.Fixed ? m.Text : Colors[CS_MAINMENUTEXT];
        int face = m.Fixed ? m.Face : Colors[CS_MAINMENUBUTTONS];
        button100(100 * b, 0, text, face, m.Label, false);
    }
    // Editing wins over playing and playing over recording. With none of them set the place is
    // cleared, so an old label does not stay.
    const char *state = MacroEditing ? "Edit" : MacroPlaying ? "Play" : MacroRecording ? "Stop" : nullptr;
    if (state)
        button50(600, 0, 15, 2, state, false);
    else
        clearback(600, 0, 650, 50);
}

static std::string twodigits(int n)
{
    // The tens are reduced modulo 10 too, so 123 gives "23".
    return std::string(1, (char)('0' + n / 10 % 10)) + (char)('0' + n % 10);
}

std::string clocktext(const PcTime &t)
{
    // Hours 0 and 12 both read as 12: hour 0 gives 12 AM, hour 13 gives 1 PM.
    int h12 = t.Hour % 12 == 0 ? 12 : t.Hour % 12;
    return std::to_string(h12) + ":" + twodigits(t.Minute) + ":" + twodigits(t.Second) +
           (t.Hour < 12 ? " AM" : " PM");
}

std::string datebox(const PcDate &d)
{
    return std::to_string(d.Month) + "/" + twodigits(d.Day) + "/" + twodigits(d.Year % 100);
}

std::string dayname(int dayofweek)
{
    static const char *const names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    // A number outside 0 to 6 gives an empty text instead of reading past the table.
    return (dayofweek >= 0 && dayofweek < 7) ? names[dayofweek] : "";
}

void drawclock()
{
    ClockTime = gettime();
    button150(850, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], clocktext(ClockTime), true);
}

void drawdate()
{
    ClockDate = getdate();
    button100(650, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], dayname(ClockDate.DayOfWeek), true);
    button100(750, 0, Colors[CS_MAINMENUTEXT], Colors[CS_MAINMENUBUTTONS], datebox(ClockDate), true);
    drawclock();
}
