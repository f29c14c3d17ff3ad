// machineprobe: a small program of ours for the machine's end-to-end tests,
// one behaviour per first argument.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "pc.h"

static void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Text mode: console output, a raw write to the console pipe, a line read
// from the keyboard and echoed, then one key to end.
static int text()
{
    setvideomode(MODE_TEXT);
    textattr(0x1E);
    conputs("Hello\r\n");
    textattr(0x07);
    if (write(1, "pipe\r\n", 6) != 6) return 1;
    sleepms(50);   // let the machine show the pipe's bytes first
    char line[80];
    conreadline(line, sizeof line);
    conputs("got:");
    conputs(line);
    conputs("\r\n");
    readkey();
    return 0;
}

// Never waits for input.
static int busy()
{
    for (;;) sleepms(100);
}

// Reboots once: the first boot leaves the marker file and asks for a warm
// reboot, the second finds it and ends.
static int reboot(const char *marker)
{
    if (access(marker, F_OK) != 0) {
        FILE *f = fopen(marker, "w");
        if (f) fclose(f);
        pcshared()->RebootRequest = 1;
        return busy();
    }
    return 0;
}

static int poweroff()
{
    readkey();
    pcshared()->PowerOff = 1;
    return busy();
}

int main(int argc, char **argv)
{
    pcattach();
    const char *what = argc > 1 ? argv[1] : "";
    if (!strcmp(what, "text")) return text();
    if (!strcmp(what, "busy")) return busy();
    if (!strcmp(what, "reboot") && argc > 2) return reboot(argv[2]);
    if (!strcmp(what, "poweroff")) return poweroff();
    if (!strcmp(what, "exit")) return argc > 2 ? atoi(argv[2]) : 0;
    fprintf(stderr, "machineprobe: text | busy | reboot FILE | poweroff | exit N\n");
    return 2;
}
