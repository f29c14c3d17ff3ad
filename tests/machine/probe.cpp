// machineprobe: a small program of ours for the machine's end-to-end tests,
// one behaviour per first argument.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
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
        pcwakemachine();
        return busy();
    }
    return 0;
}

static int poweroff()
{
    readkey();
    pcshared()->PowerOff = 1;
    pcwakemachine();
    return busy();
}

static void writenumber(const char *file, const char *text)
{
    FILE *f = fopen(file, "w");
    if (f) {
        fputs(text, f);
        fclose(f);
    }
}

static MouseRegs mouse(uint16_t ax)
{
    MouseRegs r{ax, 0, 0, 0};
    mouseint(r);
    return r;
}

// The wheel through the driver: asks for it (0011h), then adds up what each
// position call reports and writes the total to the file at every change;
// a key ends it.
static int wheel(const char *file)
{
    mouse(0);
    if (mouse(0x0011).ax != 0x574D) return 3;
    int total = 0;
    writenumber(file, "0");
    while (!keypressed()) {
        int n = mousewheel(mouse(3));
        if (n == 0) continue;
        total += n;
        writenumber(file, std::to_string(total).c_str());
    }
    readkey();
    return 0;
}

// Graphics mode on a blue screen with the pointer shown; while a button is
// down the pointer is hidden, as a program does while it follows a drag,
// and the file says "down" (then "up" after the release); a key ends it.
static int hold(const char *file)
{
    setvideomode(MODE_VGAHI);
    SharedState *s = pcshared();
    memset(s->Vram, 1, sizeof s->Vram);
    videochanged();
    mouse(0);
    mouse(1);
    bool down = false;
    writenumber(file, "up");
    while (!keypressed()) {
        bool now = (mouse(3).bx & 7) != 0;
        if (now == down) continue;
        down = now;
        mouse(down ? 2 : 1);
        writenumber(file, down ? "down" : "up");
    }
    readkey();
    return 0;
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
    if (!strcmp(what, "wheel") && argc > 2) return wheel(argv[2]);
    if (!strcmp(what, "hold") && argc > 2) return hold(argv[2]);
    fprintf(stderr, "machineprobe: text | busy | reboot FILE | poweroff | exit N | wheel FILE | hold FILE\n");
    return 2;
}
