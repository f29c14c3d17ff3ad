// Weak stand-ins for operations other folders are building now, so that the
// shell links meanwhile; the real definitions replace them as they land, and
// this file goes when the last one has.

// The click handlers of the windows (commands/click.h once it is in).
void modeselect(int x, int y);
void clickfour(int x, int y, int button);
void clickone(int x, int y, int button);
void clicktwo(int x, int y, int button);

__attribute__((weak)) void modeselect(int, int) {}
__attribute__((weak)) void clickfour(int, int, int) {}
__attribute__((weak)) void clickone(int, int, int) {}
__attribute__((weak)) void clicktwo(int, int, int) {}
