// Messages about what the windows could not show (a directory or a tree cut
// short).  They wait until the redraw that found them is finished, so the
// user reads them over a whole screen, and a message that several windows
// find in the same redraw is said once.
#pragma once

#include <string>

// Queues a message of up to three lines (empty lines at its end are not
// shown); one already waiting with the same text is
// not queued again.
void postnotice(const std::string &line0, const std::string &line1, const std::string &line2);
// Shows the waiting messages one after another and empties the queue.
void tellnotices();
// Forgets the waiting messages unsaid (a fresh start of the windows).
void dropnotices();
// Around a redraw: the outermost end tells what the redraw found.
void beginredraw();
void endredraw();
