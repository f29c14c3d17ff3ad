// The password question in front of a guarded place.
#include "gui/passgate.h"

#include "base/password.h"
#include "gui/entry.h"

bool passwordgate(const std::string &stored)
{
    if (stored.empty()) return true;
    return passwordmatches(stored, askpassword("Password..."));
}
