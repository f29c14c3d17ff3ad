// The password question in front of a guarded place (Setup, Apps setup,
// the blanked screen).
#pragma once

#include <string>

// True when there is no password (stored is empty) or the user types the
// one stored (base/password.h: hashed, or plain from an older file).  The
// answer is asked with askpassword("Password...") and never kept.
bool passwordgate(const std::string &stored);
