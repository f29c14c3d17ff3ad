// A drive box whose Z: holds the file and disk tools as well, and a way to
// ask the host's own tools (getfattr) about the files.
#pragma once

#include "support.h"

// makebox() with every tool of drive Z: linked in.
DosBox maketoolbox();
// The output of a host command line (sh -c), without its last newline.
std::string hostoutput(const std::string &cmd);
