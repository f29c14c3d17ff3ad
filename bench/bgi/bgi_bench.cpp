// Speed of the graphics library on the shell's kind of drawing: a full
// redraw of mixed primitives, and the text of a popup in the stroked font.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics.h"
#include "pc.h"

static void startgraphics() {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
}

// 500 primitives in the proportions of a four-window screen: boxes with
// bevels (bars and four-point polygons), frame lines, rows of text.
static void BM_FullRedraw500(benchmark::State &state) {
    startgraphics();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    const char *names[] = {"COMMAND.COM", "AUTOEXEC.BAT", "VTX.EXE", "README.TXT", "Ok"};
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        for (int i = 0; i < 100; i++) {
            int x = (i * 37) % 560, y = (i * 53) % 440;
            setfillstyle(i % 7 == 0 ? INTERLEAVE_FILL : SOLID_FILL, i & 15);
            bar(x, y, x + 60, y + 20);                                  // 100 bars
            int bevel[] = {x - 2, y - 2, x + 62, y - 2, x + 60, y, x, y};
            setcolor(WHITE);
            fillpoly(4, bevel);                                         // 100 polygons
            setlinestyle(i % 5 == 0 ? DOTTED_LINE : SOLID_LINE, 0, NORM_WIDTH);
            line(x, y + 22, x + 60, y + 22);                            // 100 lines
            line(x + 61, y, x + 61, y + 22);                            // 100 lines
            setcolor(i & 15);
            outtextxy(x + 4, y + 6, names[i % 5]);                      // 100 texts
        }
        benchmark::DoNotOptimize(pcshared()->Vram[1000]);
    }
    state.SetItemsProcessed(state.iterations() * 500);
    closegraph();
}
BENCHMARK(BM_FullRedraw500)->Unit(benchmark::kMicrosecond);

// A popup's text: 26 lines of 40 characters in font 2 size 4.
static void BM_PopupText(benchmark::State &state) {
    startgraphics();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    std::string lines[26];
    for (int i = 0; i < 26; i++) {
        lines[i] = "Line " + std::to_string(i) + ": The quick brown fox jumps";
        lines[i].resize(40, 'x');
    }
    for (auto _ : state) {
        for (int i = 0; i < 26; i++)
            outtextxy(100, 20 + i * 17, lines[i].c_str());
        benchmark::DoNotOptimize(pcshared()->Vram[1000]);
    }
    state.SetItemsProcessed(state.iterations() * 26 * 40);
    closegraph();
}
BENCHMARK(BM_PopupText)->Unit(benchmark::kMicrosecond);

// The title screen's zoom: the name drawn 150 times, growing each frame, so
// every frame rasterises the glyphs afresh.
static void BM_TitleZoom(benchmark::State &state) {
    startgraphics();
    for (auto _ : state) {
        for (int i = 1; i <= 150; i++) {
            settextstyle(SMALL_FONT, HORIZ_DIR, 1);
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            setusercharsize(i, 10, i, 10);
            setcolor(i <= 130 ? BLUE : YELLOW);
            outtextxy(345, 95, "Ventrix");
        }
        benchmark::DoNotOptimize(pcshared()->Vram[1000]);
    }
    closegraph();
}
BENCHMARK(BM_TitleZoom)->Unit(benchmark::kMicrosecond);

// Saving and restoring the whole screen as twelve strips, as popups do.
static void BM_ScreenSaveRestore(benchmark::State &state) {
    startgraphics();
    static uint8_t strips[12][4 + 320 * 40];
    for (auto _ : state) {
        for (int i = 0; i < 12; i++)
            getimage(0, i * 40, 639, i * 40 + 39, strips[i]);
        for (int i = 0; i < 12; i++)
            putimage(0, i * 40, strips[i], COPY_PUT);
    }
    closegraph();
}
BENCHMARK(BM_ScreenSaveRestore)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
