// A program of ours for the DOS layer's tests: appends what it was given to
// PROBE.OUT in the current directory and exits with the number of its
// last parameter.
#include <cstdlib>
#include <string>

#include "dos.h"
#include "pc.h"

int main(int argc, char **argv)
{
    pcattach();
    DosFile f;
    if (dosappend(f, "PROBE.OUT") != DOSE_OK && doscreate(f, "PROBE.OUT") != DOSE_OK) return 99;
    std::string dir;
    dosgetdir(0, dir);
    doswriteln(f, "path=" + dosprogrampath());
    doswriteln(f, "tail=" + doscommandtail());
    doswriteln(f, "count=" + std::to_string(dosparamcount()));
    for (int i = 1; i <= dosparamcount(); i++) doswriteln(f, "param=" + dosparamstr(i));
    doswriteln(f, "argc=" + std::to_string(argc) + " argv0=" + argv[0]);
    doswriteln(f, "foo=" + dosgetenv("foo"));
    doswriteln(f, "comspec=" + dosgetenv("COMSPEC"));
    doswriteln(f, "dir=" + dir);
    dosclose(f);
    dossetenv("FOO", "changed by the child");
    int n = dosparamcount();
    return n ? std::atoi(dosparamstr(n).c_str()) : 0;
}
