// The Drv button: a slot moves to another drive, at that drive's current
// DOS directory.
#pragma once

void changedrive(int slot);
