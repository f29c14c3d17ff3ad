/*
 * Gives each test its own host folder tree and maps it as DOS drives. SetUp builds the tree and
 * sets the letters A to Y again, because the mappings live in the DOS layer and not in the
 * fixture; TearDown deletes the tree. The host helpers use plain file calls, so a test can check
 * DOS results against them.
 */
#include "fixture.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

std::string maketempdir()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/dostest.XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void removetree(const std::string &dir)
{
    struct stat st;
    // lstat keeps a link to a folder from being followed: the link is unlinked and its target
    // survives. An empty Root, left by a failed SetUp, ends here too.
    if (lstat(dir.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        // A folder without read or write permission could not be listed or emptied.
        chmod(dir.c_str(), 0755);
        if (DIR *d = opendir(dir.c_str())) {
            while (struct dirent *e = readdir(d)) {
                if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
                removetree(dir + "/" + e->d_name);
            }
            closedir(d);
        }
        rmdir(dir.c_str());
    } else {
        unlink(dir.c_str());
    }
}

void writehost(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readhost(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool hostexists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void DosTest::SetUp()
{
    Root = maketempdir();
    ASSERT_FALSE(Root.empty());
    C = Root + "/c";
    D = Root + "/d";
    A = Root + "/a";
    mkdir(C.c_str(), 0755);
    mkdir(D.c_str(), 0755);
    mkdir(A.c_str(), 0755);
    DriveInfo c{}, d{}, a{}, b{};
    c.Host = C;
    d.Host = D;
    d.ReadOnly = true;
    a.Host = A;
    a.Floppy = b.Floppy = true;
    dosmapdrive('C', c);
    dosmapdrive('D', d);
    dosmapdrive('A', a);
    dosmapdrive('B', b);
    // Clears drives an earlier test mapped, such as E:, and stops before Z:.
    for (char x = 'E'; x < 'Z'; x++) dosmapdrive(x, DriveInfo{});
    // Drives count from 0 here, so 2 is C:.
    dossetdrive(2);
    doschdir("C:\\");
    doschdir("D:\\");
}

void DosTest::TearDown()
{
    dosforgetall();
    removetree(Root);
}

std::vector<std::string> DosTest::list(const char *pattern, int attr)
{
    std::vector<std::string> names;
    SearchRec s;
    for (int r = dosfindfirst(pattern, attr, s); r == 0; r = dosfindnext(s)) names.push_back(s.Name);
    return names;
}
