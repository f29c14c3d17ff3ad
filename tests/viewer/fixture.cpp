/*
 * Gives each test a new host folder mapped as drive C:, lets it write, read and look for files
 * there directly on the host, and deletes the folder afterwards.
 */
#include "fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "dos.h"

void ViewerFiles::SetUp()
{
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/vtxviewXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Dir = pattern;
    DriveInfo info;
    info.Mapped = true;
    info.ReadOnly = false;
    info.Floppy = false;
    info.Unformatted = false;
    info.Host = Dir;
    dosmapdrive('C', info);
    // Drives count from 0 for A:, so 2 is C:.
    dossetdrive(2);
}

void ViewerFiles::TearDown() { std::system(("rm -rf '" + Dir + "'").c_str()); }

void ViewerFiles::put(const std::string &name, const std::string &bytes) const
{
    std::ofstream(host(name), std::ios::binary) << bytes;
}

std::string ViewerFiles::get(const std::string &name) const
{
    std::ifstream in(host(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ViewerFiles::exists(const std::string &name) const { return access(host(name).c_str(), F_OK) == 0; }

std::string numbered(int n, const std::string &ending)
{
    std::string s;
    for (int i = 1; i <= n; i++) s += "line " + std::to_string(i) + ending;
    return s;
}
