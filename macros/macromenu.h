// The Macros button of the main menubar: Record, Playback, Edit.
#pragma once

void macrosmenu();
