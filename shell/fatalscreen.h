// The fatal-error screen of a running shell (see base/fatal.h for the exit
// chain it ends).
#pragma once

#include <cstdint>

// Installs fatalexit as the exit procedure (remembering the previous one)
// and routes heap exhaustion and arithmetic faults to runerror.
void installfatal();
// The exit procedure itself: the text screen or the red box, then the heap
// blocks, then the previous procedure.
void fatalexit(int code, uint16_t seg, uint16_t ofs);
