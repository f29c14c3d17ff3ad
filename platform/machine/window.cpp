// The SDL2 window: shows the picture with square pixels at a whole scale
// (letterboxed when resized), turns window keys and mouse into BIOS keys and
// driver state, and does no work while nothing on the screen changes.
#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <sys/stat.h>

#include "fonts.h"
#include "machine.h"

static SDL_Window *Window;
static SDL_Renderer *Renderer;
static SDL_Texture *Texture;
static bool Dirty = true;
static uint32_t ShownSeq;
static int ShownMode = -1, ShownPointer = -2, ShownX = -1, ShownY = -1, ShownPhase = -1;
static Picture Frame;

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
    if (Window) Renderer = SDL_CreateRenderer(Window, -1, 0);
    if (Renderer)
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_W, SCREEN_H);
    if (!Texture) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void windowclose()
{
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
    if (Window) SDL_DestroyWindow(Window);
    Texture = nullptr, Renderer = nullptr, Window = nullptr;
    SDL_Quit();
}

void windowwait(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

// ---- keys ----

static uint16_t extendedkey(SDL_Keycode k, SDL_Keymod mod)
{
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

static void pointerto(SharedState *s, int x, int y)
{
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
            Dirty = true;
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            SDL_Keymod mod = SDL_Keymod(e.key.keysym.mod);
            if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                Dirty = true;
            } else if (k == SDLK_F12) {
                snapshotkey(s, machinedir);
            } else if (!keypadastext(k, mod)) {
                uint16_t key = extendedkey(k, mod);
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

void windowpresent(SharedState *s)
{
    uint32_t seq = std::atomic_ref<uint32_t>(s->VideoSeq).load(std::memory_order_acquire);
    int mode = int(s->VideoMode);
    int pointer = s->MouseInstalled && s->PointerLevel >= 0;
    int phase = -1;
    if (mode == MODE_TEXT) {   // blink at about 1.9 Hz, the cursor twice as fast
        Uint32 t = SDL_GetTicks();
        phase = int((t / 533) % 2) * 2 + int((t / 267) % 2);
    }
    if (!Dirty && seq == ShownSeq && mode == ShownMode && pointer == ShownPointer &&
        (!pointer || (s->MouseX == ShownX && s->MouseY == ShownY)) && phase == ShownPhase)
        return;
    Dirty = false;
    ShownSeq = seq, ShownMode = mode, ShownPointer = pointer, ShownPhase = phase;
    ShownX = s->MouseX, ShownY = s->MouseY;
    renderscreen(s, phase < 0 || (phase & 2) == 0, phase < 0 || (phase & 1) == 0, Frame);
    drawpointer(s, Frame);
    void *pixels;
    int pitch;
    if (SDL_LockTexture(Texture, nullptr, &pixels, &pitch) != 0) return;
    uint32_t argb[16];
    for (int i = 0; i < 16; i++)
        argb[i] = 0xFF000000u | VgaPalette[i][0] << 16 | VgaPalette[i][1] << 8 | VgaPalette[i][2];
    for (int y = 0; y < Frame.Height; y++) {
        uint32_t *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + y * pitch);
        const uint8_t *in = Frame.Index + y * SCREEN_W;
        for (int x = 0; x < SCREEN_W; x++) row[x] = argb[in[x] & 15];
    }
    SDL_UnlockTexture(Texture);
    SDL_RenderSetLogicalSize(Renderer, SCREEN_W, Frame.Height);
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_Rect src = {0, 0, SCREEN_W, Frame.Height};
    SDL_RenderCopy(Renderer, Texture, &src, nullptr);
    SDL_RenderPresent(Renderer);
}
