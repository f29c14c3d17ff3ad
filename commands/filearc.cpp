// Placeholders of the archive entries until the archive commands fill
// them: each says so instead of doing nothing.
#include "commands/filearc.h"

#include "commands/dosprog.h"

static void notyet(const std::string &what)
{
    cannothere(what, "Archives are not part of this shell yet.", "");
}

void filearj(int slot) { notyet("ARJ"); }
void filelha(int slot) { notyet("LHA"); }
void filezip(int slot) { notyet("Zip"); }
void fileunzip(int slot) { notyet("Unzip"); }
void fileviewarj(int slot) { notyet("View ARJ"); }
void fileviewlha(int slot) { notyet("View LHA"); }
void fileviewzip(int slot) { notyet("View Zip"); }
void lhamode(int slot, int k, const std::string &path) { notyet("LHA"); }
void zipmode(int slot, int k, const std::string &path) { notyet("Zip"); }
void arjmode(int slot, int k, const std::string &path) { notyet("ARJ"); }
