// What the toolkit needs from the layers above it.  The toolkit never
// includes a header from above (the build refuses it); the top hands these
// procedures in at start-up (connectlayers in shell/startup.cpp) and a test
// puts its own stand-ins here.  An empty place is skipped: no main menubar
// to redraw, no macro file to read a choice from or write one to.
#pragma once

struct ToolkitHooks {
    // Redraws the main menubar after the macro state button changed
    // (windows/mainbar.h: drawmainbar).
    void (*DrawMainbar)();
    // The choice records of the macro file (macros/records.h): the next
    // choice of a macro being played for a menu of n entries (false when
    // the macro has none: playback ends), and appending one while
    // recording (which stops the recording itself when it fails).
    bool (*ReadChoice)(int n, int &choice);
    bool (*WriteChoice)(int choice);
    // The job scheduler's poll, which the blanker keeps running: a due job
    // ends the shell from inside it.
    void (*SchedPoll)();
    // The format dialog (commands/formatdlg.h: formatdialog), the "Format"
    // choice of the check of an unformatted floppy.
    void (*FormatDialog)();
};
extern ToolkitHooks GuiHooks;
