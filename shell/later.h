// Operations whose Parts come with later work.  later.cpp keeps them
// running meanwhile: the menubar buttons run their press animation and
// nothing more and the scheduler does nothing.  Each moves to its own folder when it is built.
#pragma once

// Menus of the main menubar.
void utilsmenu();

// The job scheduler's poll: runs a due job (and then does not return).
void schedpoll();
