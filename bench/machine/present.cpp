// machine_present: how long the window takes to show a changed screen, on an
// Xvfb of its own (1920 x 1080), through the machine's own windowpresent:
// the picture scaled into the window surface and sent to the X server.
//
//   whole frame changed at 1280 x 960 (scale 2), 896 x 672 (a 1366 x 768
//   screen's window) and 1920 x 1080 full screen (box 1440 x 1080); a clock
//   update (16 rows) at 1280 x 960.
//
// Beside each figure, in the same run, the per-pixel loop the window used
// before (a division for every window pixel, whole scales only) on the same
// frame, in memory, and the scaler alone in memory; interleaved repetitions,
// min / median / max.
#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "machine.h"
#include "xvfb.h"

enum { REPS = 200 };

static double nowus()
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The machine's own processor time: the present without the X server's copy.
static double cpuus()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1000;
}

struct Figures {
    std::vector<double> Us;
    void add(double v) { Us.push_back(v); }
    double at(double q)
    {
        std::sort(Us.begin(), Us.end());
        return Us[size_t(q * double(Us.size() - 1))];
    }
};

static void pattern(SharedState *s, int frame, int y0, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = 0; x < SCREEN_W; x++) s->Vram[y * SCREEN_W + x] = uint8_t((x / 3 + y / 2 + frame) & 15);
    s->VideoSeq++;
}

// The loop the window used before: a division for each window pixel.
static void oldloop(const uint8_t *in, int scale, uint32_t *out, const uint32_t *colour)
{
    int w = SCREEN_W * scale;
    for (int y = 0; y < SCREEN_H; y++)
        for (int r = 0; r < scale; r++) {
            uint32_t *row = out + size_t(y * scale + r) * size_t(w);
            for (int x = 0; x < w; x++) row[x] = colour[in[y * SCREEN_W + x / scale] & 15];
        }
}

static void report(const char *what, Figures &f, Figures *ref, const char *refname)
{
    printf("%-44s min %7.3f  median %7.3f  max %7.3f ms", what, f.at(0) / 1000, f.at(0.5) / 1000, f.at(1) / 1000);
    if (ref)
        printf("   | %s median %7.3f ms, ratio %.2f", refname, ref->at(0.5) / 1000, f.at(0.5) / ref->at(0.5));
    printf("\n");
}

static bool run(const char *name, int screenw, int screenh, int scale, bool fullscreen, int rows)
{
    Xserver x;
    if (!xvfbstart(x, screenw, screenh)) {
        fprintf(stderr, "machine_present: cannot start Xvfb\n");
        return false;
    }
    setenv("DISPLAY", x.Display.c_str(), 1);
    MachineOptions o;
    o.Scale = scale;
    o.Fullscreen = fullscreen;
    std::string error;
    if (!windowopen(o, error)) {
        fprintf(stderr, "machine_present: %s\n", error.c_str());
        return false;
    }
    SharedState *s = pcshared();
    s->VideoMode = MODE_VGAHI;
    pattern(s, 0, 0, SCREEN_H - 1);
    for (int i = 0; i < 20; i++) {   // let the window map and settle at its size
        windowevents(s, "/tmp");
        windowpresent(s);
        windowwait(10);
    }
    // the scaler alone and the old loop, in memory, at the box the window has
    int outw, outh;
    windowbox(outw, outh);
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) colour[i] = uint32_t(VgaPalette[i][0] << 16 | VgaPalette[i][1] << 8 | VgaPalette[i][2]);
    Scaler *sc = new Scaler;
    scalerset(*sc, SCREEN_H, outw, outh, colour);
    int wholescale = std::max(1, outw / SCREEN_W);
    std::vector<uint32_t> mem(size_t(std::max(outw, SCREEN_W * wholescale)) * size_t(std::max(outh, SCREEN_H * wholescale)));
    Figures present, presentcpu, scaler, old;
    for (int i = 0; i < REPS; i++) {
        int y0 = rows == SCREEN_H ? 0 : 440, y1 = y0 + rows - 1;
        pattern(s, i + 1, y0, y1);
        double c0 = cpuus(), t0 = nowus();
        windowpresent(s);
        double t1 = nowus(), c1 = cpuus();
        presentcpu.add(c1 - c0);
        int oy0, oy1;
        scalerdraw(*sc, s->Vram, y0, y1, reinterpret_cast<uint8_t *>(mem.data()), outw * 4, oy0, oy1);
        double t2 = nowus();
        if (rows == SCREEN_H) oldloop(s->Vram, wholescale, mem.data(), colour);
        double t3 = nowus();
        present.add(t1 - t0);
        scaler.add(t2 - t1);
        old.add(t3 - t2);
        windowevents(s, "/tmp");
    }
    char line[128];
    snprintf(line, sizeof line, "%s (box %d x %d)", name, outw, outh);
    report(line, present, rows == SCREEN_H ? &old : nullptr, "old loop in memory");
    report("  the machine's processor time of it", presentcpu, rows == SCREEN_H ? &old : nullptr,
           "old loop in memory");
    snprintf(line, sizeof line, "  scaler alone, in memory");
    report(line, scaler, rows == SCREEN_H ? &old : nullptr, "old loop in memory");
    delete sc;
    windowclose();
    xvfbstop(x);
    return true;
}

int main()
{
    pcattach();
    printf("machine_present: %d presents each on Xvfb (24-bit), window surface\n", REPS);
    bool ok = run("whole frame, --scale 2 window", 1920, 1080, 2, false, SCREEN_H) &&
              run("whole frame, window on a 1366 x 768 screen", 1366, 768, 0, false, SCREEN_H) &&
              run("whole frame, 1920 x 1080 full screen", 1920, 1080, 0, true, SCREEN_H) &&
              run("clock line (16 rows), --scale 2 window", 1920, 1080, 2, false, 16);
    return ok ? 0 : 1;
}
