// The keyboard command line of the main screen: keys typed while the shell
// waits open a one-line editor with a DOS-like prompt; Enter runs the line
// through the command chain and pauses after it, Esc goes back to waiting.
#pragma once

void typecommand();
