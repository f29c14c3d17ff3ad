// browseprobe: one tree browser dialog on the machine's screen, its result
// written to a host file, for the browsers' end-to-end tests.
//
//     browseprobe OUT tree LETTER [fixed]        gtfrtr
//     browseprobe OUT file INITIAL [programs]    gtfrt2
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics.h"
#include "gui/mouse.h"
#include "pc.h"
#include "windows/browse.h"

int main(int argc, char **argv)
{
    pcattach();
    if (argc < 4)
        return 2;
    int driver = VGA, mode = VGAHI;
    initgraph(&driver, &mode, "");
    mousereset(true);
    fillscreen(0, 1);
    bool option = argc > 4;
    std::string result;
    if (std::strcmp(argv[2], "tree") == 0)
        result = gtfrtr("Run from...", 15, 1, argv[3][0], !option, true);
    else
        result = gtfrt2("Program to run...", argv[3], 15, 1, option, true, true);
    closegraph();
    FILE *f = std::fopen(argv[1], "w");
    if (!f)
        return 1;
    std::fprintf(f, "%s\n", result.c_str());
    std::fclose(f);
    return 0;
}
