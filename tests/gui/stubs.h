// The pieces of the rest of the shell that the toolkit calls, kept small
// here so the toolkit is tested on its own: the settings it reads and
// counters of the calls it makes.
#pragma once

extern int SaveSettingsCalls;
extern int DrawMainbarCalls;
// Fills the toolkit's hooks (gui/hooks.h) as the shell does, the main
// menubar's being the counter above.
void connectstubs();
