// Trees and file lists that follow what changed on the drives outside the
// shell: at the DOS prompt, in a program the shell ran, by a host program
// or another user.  The machine watches the drives' folders; the shell
// reads what it saw at its start and in its idle wait, and reads again only
// the parts of its trees and the lists whose folders changed.
#pragma once

// At the start (atstart: before the first drawing, which reads the lists
// anyway) and in the idle wait (then the windows that changed are drawn).
// The first start of a boot also checks each tree's cache against the
// folders' times, for what changed while the machine was off.
void followchanges(bool atstart);
// True when the machine has seen changes the shell has not read.
bool changeswaiting();
