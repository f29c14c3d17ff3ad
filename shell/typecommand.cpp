// The keyboard command line of the main screen.
#include "shell/typecommand.h"

#include "base/chain.h"
#include "base/settings.h"
#include "base/winstate.h"
#include "gui/entry.h"
#include "gui/mouse.h"
#include "pc.h"

// The keys already typed start the line, so nothing typed is lost.  Keys
// without a character of their own (arrows, function keys) and control
// keys have no place in the starting text and are left out.
static std::string typedahead()
{
    std::string text;
    while (keyinbuffer()) {
        uint8_t c = uint8_t(biosreadkey() & 0xFF);
        if (c >= 32) text += char(c);
    }
    return text;
}

void typecommand()
{
    std::string text = typedahead();
    // Slot 1's directory lives in its file record while the shell runs.
    const std::string &dir = Windows[filerec(1)].Dir;
    std::string command = editline(text, dir + ">", Colors[CS_MENUTEXT], Colors[CS_MENUS], 15, 0);
    if (!command.empty()) runcommand(true, dir, command);
}
