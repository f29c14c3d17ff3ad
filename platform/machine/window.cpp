// The SDL2 window: shows the picture with square pixels at a whole scale
// (letterboxed when resized), turns window keys and mouse into BIOS keys and
// driver state, and does no work while nothing on the screen changes.
#include <SDL.h>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <linux/futex.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "fonts.h"
#include "machine.h"

static SDL_Window *Window;
static bool Dirty = true;      // look again at the screen
static bool Redraw = true;     // and send all of it (the window was resized or exposed)
// The picture sits in the window at a whole scale, centred, black around it.
static int Scale = 1, OffX, OffY;
static Picture Shown;   // what the window shows now, to send only changed rows
static uint32_t ShownSeq;
static int ShownMode = -1, ShownPointer = -2, ShownX = -1, ShownY = -1, ShownPhase = -1;
static Picture Frame;

// The screen watcher: a thread that sleeps on VideoSeq and wakes the main
// loop with an SDL event when a program has drawn, so the loop itself can
// sleep until something happens.
enum { WATCH_FRAME_MS = 10 };   // at most one wake-up a frame
static SDL_Thread *Watcher;
static std::atomic<bool> WatcherStop;
static Uint32 RedrawEvent;
static SharedState *Watched;

static int watchscreen(void *)
{
    std::atomic_ref<uint32_t> seq(Watched->VideoSeq), watch(Watched->VideoWatch);
    uint32_t seen = seq.load();
    while (!WatcherStop) {
        uint32_t now = seq.load(std::memory_order_acquire);
        if (now != seen) {
            seen = now;
            SDL_Event e{};
            e.type = RedrawEvent;
            SDL_PushEvent(&e);
            SDL_Delay(WATCH_FRAME_MS);
            continue;
        }
        watch.store(1, std::memory_order_release);
        if (seq.load(std::memory_order_acquire) == seen) {
            timespec ts = {0, 250 * 1000000L};
            syscall(SYS_futex, &Watched->VideoSeq, FUTEX_WAIT, seen, &ts, nullptr, 0);
        }
        watch.store(0, std::memory_order_release);
    }
    return 0;
}

void windowwatch(SharedState *s)
{
    Watched = s;
    RedrawEvent = SDL_RegisterEvents(1);
    Watcher = SDL_CreateThread(watchscreen, "screen watcher", nullptr);
}

static int fittingscale()
{
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return 1;
    int sx = r.w / SCREEN_W, sy = (r.h - 48) / SCREEN_H;   // room for the title bar
    int s = sx < sy ? sx : sy;
    return s < 1 ? 1 : s;
}

bool windowopen(const MachineOptions &o, std::string &error)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    int scale = o.Scale > 0 ? o.Scale : fittingscale();
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Window = SDL_CreateWindow("Ventrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SCREEN_W * scale, SCREEN_H * scale, flags);
    if (!Window || !SDL_GetWindowSurface(Window)) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void windowclose()
{
    if (Watcher) {
        WatcherStop = true;
        syscall(SYS_futex, &Watched->VideoSeq, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
        SDL_WaitThread(Watcher, nullptr);
        Watcher = nullptr;
    }
    if (Window) SDL_DestroyWindow(Window);
    Window = nullptr;
    SDL_Quit();
}

void windowwait(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

// ---- keys ----

uint16_t windowkey(int keycode, int modifiers)
{
    SDL_Keycode k = keycode;
    SDL_Keymod mod = SDL_Keymod(modifiers);
    bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_ALT;
    if (k >= SDLK_F1 && k <= SDLK_F10) {
        int n = int(k - SDLK_F1);
        int base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : SC_F1;
        return uint16_t((base + n) << 8);
    }
    switch (k) {
    case SDLK_F11: return uint16_t((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : SC_F11) << 8);
    case SDLK_UP: case SDLK_KP_8: return SC_UP << 8;
    case SDLK_DOWN: case SDLK_KP_2: return SC_DOWN << 8;
    case SDLK_LEFT: case SDLK_KP_4: return uint16_t((ctrl ? 0x73 : SC_LEFT) << 8);
    case SDLK_RIGHT: case SDLK_KP_6: return uint16_t((ctrl ? 0x74 : SC_RIGHT) << 8);
    case SDLK_HOME: case SDLK_KP_7: return uint16_t((ctrl ? 0x77 : SC_HOME) << 8);
    case SDLK_END: case SDLK_KP_1: return uint16_t((ctrl ? 0x75 : SC_END) << 8);
    case SDLK_PAGEUP: case SDLK_KP_9: return uint16_t((ctrl ? 0x84 : SC_PGUP) << 8);
    case SDLK_PAGEDOWN: case SDLK_KP_3: return uint16_t((ctrl ? 0x76 : SC_PGDN) << 8);
    case SDLK_INSERT: case SDLK_KP_0: return SC_INS << 8;
    case SDLK_DELETE: case SDLK_KP_PERIOD: return SC_DEL << 8;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x1C0D;
    case SDLK_ESCAPE: return 0x011B;
    case SDLK_BACKSPACE: return 0x0E08;
    case SDLK_TAB: return shift ? 0x0F00 : 0x0F09;
    }
    if ((alt || ctrl) && k >= SDLK_a && k <= SDLK_z) {
        uint16_t plain = keyforchar(uint8_t(k));
        return alt ? uint16_t(plain & 0xFF00) : uint16_t((plain & 0xFF00) | (k - SDLK_a + 1));
    }
    if (alt && k >= SDLK_1 && k <= SDLK_9) return uint16_t((0x78 + k - SDLK_1) << 8);
    if (alt && k == SDLK_0) return 0x8100;
    return 0;
}

// Keypad keys give digits through text input while Num Lock is on.
static bool keypadastext(SDL_Keycode k, SDL_Keymod mod)
{
    return (mod & KMOD_NUM) && k >= SDLK_KP_1 && k <= SDLK_KP_PERIOD && k != SDLK_KP_ENTER;
}

static void textinput(const char *utf8)
{
    if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) return;
    for (const unsigned char *p = (const unsigned char *)utf8; *p;) {
        uint32_t cp = *p++;
        int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (more) cp &= 0x3F >> more;
        for (; more > 0 && (*p & 0xC0) == 0x80; more--) cp = cp << 6 | (*p++ & 0x3F);
        int c = cp < 0x80 ? int(cp) : cp437fromunicode(cp);
        if (c > 0) biosputkey(keyforchar(uint8_t(c)));
    }
}

static void snapshotkey(SharedState *s, const std::string &machinedir)
{
    Picture *p = new Picture;
    renderscreen(s, true, true, *p);
    for (int n = 1; n < 10000; n++) {
        char name[32];
        snprintf(name, sizeof name, "/snapshot%04d.png", n);
        std::string path = machinedir + name;
        struct stat st;
        if (stat(path.c_str(), &st) == 0) continue;
        std::string error;
        if (!writesnapshot(path, *p, error)) fprintf(stderr, "ventrix: %s\n", error.c_str());
        break;
    }
    delete p;
}

// ---- mouse ----

// Window coordinates to screen pixels; text mode keeps the 640 x 480 range.
static void pointerto(SharedState *s, int x, int y)
{
    x = (x - OffX) / Scale;
    y = (y - OffY) / Scale;
    if (s->VideoMode == MODE_TEXT) y = y * SCREEN_H / (TEXT_ROWS * 16);
    machinemove(s, x, y);
}

static int buttonbit(Uint8 b)
{
    return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 0;
}

bool windowevents(SharedState *s, const std::string &machinedir)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            Dirty = Redraw = true;
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            SDL_Keymod mod = SDL_Keymod(e.key.keysym.mod);
            if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                Dirty = Redraw = true;
            } else if (k == SDLK_F12) {
                snapshotkey(s, machinedir);
            } else if (!keypadastext(k, mod)) {
                uint16_t key = windowkey(k, mod);
                if (key) biosputkey(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            textinput(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            pointerto(s, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointerto(s, e.button.x, e.button.y);
            if (buttonbit(e.button.button)) machinepress(s, buttonbit(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            pointerto(s, e.button.x, e.button.y);
            if (buttonbit(e.button.button)) machinerelease(s, buttonbit(e.button.button));
            break;
        }
    }
    return true;
}

// ---- presenting ----

int windowblinkms()
{
    Uint32 t = SDL_GetTicks();
    return int(267 - t % 267);
}

// Places the picture at the largest whole scale that fits the window.
static void placepicture(SDL_Surface *surface, int height)
{
    int sx = surface->w / SCREEN_W, sy = surface->h / height;
    Scale = sx < sy ? sx : sy;
    if (Scale < 1) Scale = 1;
    OffX = (surface->w - SCREEN_W * Scale) / 2;
    OffY = (surface->h - height * Scale) / 2;
    if (OffX < 0) OffX = 0;
    if (OffY < 0) OffY = 0;
}

// Writes picture rows y0..y1 into the window surface at the scale.
static void drawrows(SDL_Surface *surface, int y0, int y1)
{
    uint32_t colour[16];
    for (int i = 0; i < 16; i++)
        colour[i] = SDL_MapRGB(surface->format, VgaPalette[i][0], VgaPalette[i][1], VgaPalette[i][2]);
    int bpp = surface->format->BytesPerPixel;
    int w = SCREEN_W * Scale;
    if (OffX + w > surface->w) w = surface->w - OffX;
    for (int y = y0; y <= y1; y++) {
        const uint8_t *in = Frame.Index + y * SCREEN_W;
        for (int r = 0; r < Scale; r++) {
            int sy = OffY + y * Scale + r;
            if (sy >= surface->h) return;
            uint8_t *row = static_cast<uint8_t *>(surface->pixels) + sy * surface->pitch + OffX * bpp;
            if (bpp == 4) {
                uint32_t *out = reinterpret_cast<uint32_t *>(row);
                for (int x = 0; x < w; x++) out[x] = colour[in[x / Scale] & 15];
            } else {
                for (int x = 0; x < w; x++) memcpy(row + x * bpp, &colour[in[x / Scale] & 15], size_t(bpp));
            }
        }
    }
}

// Only the rows that changed since the last present go to the window, so a
// clock that ticks costs a few rows, not the whole screen.
void windowpresent(SharedState *s)
{
    uint32_t seq = std::atomic_ref<uint32_t>(s->VideoSeq).load(std::memory_order_acquire);
    int mode = int(s->VideoMode);
    int pointer = s->MouseInstalled && s->PointerLevel >= 0;
    int phase = -1;
    if (mode == MODE_TEXT) {   // blink at about 1.9 Hz, the cursor twice as fast
        Uint32 t = SDL_GetTicks();
        phase = int((t / 534) % 2) * 2 + int((t / 267) % 2);
    }
    if (!Dirty && seq == ShownSeq && mode == ShownMode && pointer == ShownPointer &&
        (!pointer || (s->MouseX == ShownX && s->MouseY == ShownY)) && phase == ShownPhase)
        return;
    Dirty = false;
    ShownSeq = seq, ShownMode = mode, ShownPointer = pointer, ShownPhase = phase;
    ShownX = s->MouseX, ShownY = s->MouseY;
    renderscreen(s, phase < 0 || (phase & 2) == 0, phase < 0 || (phase & 1) == 0, Frame);
    drawpointer(s, Frame);
    SDL_Surface *surface = SDL_GetWindowSurface(Window);
    if (!surface) return;
    bool full = Redraw || Shown.Height != Frame.Height;
    Redraw = false;
    int y0 = 0, y1 = Frame.Height - 1;
    if (!full) {
        while (y0 <= y1 && !memcmp(Frame.Index + y0 * SCREEN_W, Shown.Index + y0 * SCREEN_W, SCREEN_W)) y0++;
        while (y1 >= y0 && !memcmp(Frame.Index + y1 * SCREEN_W, Shown.Index + y1 * SCREEN_W, SCREEN_W)) y1--;
        if (y0 > y1) return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (full) {
        placepicture(surface, Frame.Height);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    drawrows(surface, y0, y1);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    memcpy(Shown.Index + y0 * SCREEN_W, Frame.Index + y0 * SCREEN_W, size_t(y1 - y0 + 1) * SCREEN_W);
    Shown.Height = Frame.Height;
    if (full) {
        SDL_UpdateWindowSurface(Window);
    } else {
        SDL_Rect r = {OffX, OffY + y0 * Scale, SCREEN_W * Scale, (y1 - y0 + 1) * Scale};
        SDL_UpdateWindowSurfaceRects(Window, &r, 1);
    }
}
