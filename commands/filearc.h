// The File menus' archive entries and the archive click modes: one call
// point each, filled by the archive commands.
#pragma once

#include <string>

void filearj(int slot);       // the tagged files moved into a self-extracting ARJ archive
void filelha(int slot);       // ... a self-extracting LHA archive
void filezip(int slot);       // ... a ZIP archive, its name asked
void fileunzip(int slot);     // every tagged file unzipped
void fileviewarj(int slot);   // every tagged file viewed as an ARJ archive
void fileviewlha(int slot);
void fileviewzip(int slot);
// LHA, Zip and ARJ mode on a file: view it as such an archive.
void lhamode(int slot, int k, const std::string &path);
void zipmode(int slot, int k, const std::string &path);
void arjmode(int slot, int k, const std::string &path);
