// The SDL2 window: shows the picture filling the window in its 4:3 shape
// (scaler.cpp), turns window keys, mouse and wheel into BIOS keys and driver
// state, and does no work while nothing on the screen changes.  SDL is loaded
// only here, when the window opens (sdlapi.h).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <linux/futex.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "dos.h"
#include "embed.h"
#include "fonts.h"
#include "machine.h"
#include "sdlapi.h"

static SDL_Window *Win;
static bool Dirty = true;      // look again at the screen
static bool Redraw = true;     // and send all of it (the window was resized or exposed)
// The picture's box in the window (see picturebox), black around it.
static int OffX, OffY, BoxW = SCREEN_W, BoxH = SCREEN_H, BoxSrcH = SCREEN_H;
static int CanvasW, CanvasH;   // the window's size the box was placed for
static Scaler *Scale;          // the tables for the box (large: on the heap)
static SDL_Surface *Shadow;    // a 32-bit canvas when the window's pixels are not
static Picture Shown;          // what the window shows now, to send only changed rows
static uint32_t ShownSeq;
static int ShownMode = -1, ShownPointer = -2, ShownX = -1, ShownY = -1, ShownPhase = -1;
static Picture Frame;

// What the machine says in the title (windowed) or a band over the picture
// (full screen) for a few seconds, such as where F12 saved its snapshot.
enum { NOTICE_MS = 4000 };
static std::string Notice;
static Uint32 NoticeUntil;
static bool NoticeShown;
#define FOREIGN_TEXT "The DOS program runs in DOSBox's own window"
static bool ShownForeign;

// The screen watcher: a thread that sleeps on VideoSeq and wakes the main
// loop with an SDL event when a program has drawn, so the loop itself can
// sleep until something happens.
enum { WATCH_FRAME_MS = 10 };   // at most one wake-up a frame
static std::thread Watcher;
static std::atomic<bool> WatcherStop;
static Uint32 RedrawEvent;
static SharedState *Watched;

// How the watcher wakes the loop.  On X11 the loop sleeps in poll() on the
// X connection and a pipe the watcher writes to; SDL's own way (an event
// pushed from this thread, which SDL turns into a message sent to the
// window over a second connection) can reach a window that is being
// destroyed, and an X error ends the process.  Elsewhere the pushed event.
static int XFd = -1;
static bool DisplayGone;   // the X connection broke: the window is as good as closed
static int WakePipe[2] = {-1, -1};

static void wakeloop()
{
    if (WakePipe[1] >= 0) {
        if (write(WakePipe[1], "w", 1) < 0) {
        }
        return;
    }
    SDL_Event e{};
    e.type = RedrawEvent;
    Sdl.PushEvent(&e);
}

static void watchscreen()
{
    std::atomic_ref<uint32_t> seq(Watched->VideoSeq), watch(Watched->VideoWatch);
    uint32_t seen = seq.load();
    while (!WatcherStop) {
        uint32_t now = seq.load(std::memory_order_acquire);
        if (now != seen) {
            seen = now;
            wakeloop();
            std::this_thread::sleep_for(std::chrono::milliseconds(WATCH_FRAME_MS));
            continue;
        }
        watch.store(1, std::memory_order_release);
        if (seq.load(std::memory_order_acquire) == seen) {
            timespec ts = {0, 250 * 1000000L};
            syscall(SYS_futex, &Watched->VideoSeq, FUTEX_WAIT, seen, &ts, nullptr, 0);
        }
        watch.store(0, std::memory_order_release);
    }
}

// The X connection's descriptor, through the libX11 SDL has loaded.
static int xconnection()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Sdl.GetWindowWMInfo(Win, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    void *x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return -1;
    using ConnectionNumber = int (*)(Display *);
    auto number = reinterpret_cast<ConnectionNumber>(dlsym(x11, "XConnectionNumber"));
    int fd = number ? number(info.info.x11.display) : -1;
    dlclose(x11);
    return fd;
}

void windowwatch(SharedState *s)
{
    Watched = s;
    RedrawEvent = Sdl.RegisterEvents(1);
    XFd = xconnection();
    if (XFd >= 0 && pipe2(WakePipe, O_CLOEXEC | O_NONBLOCK) != 0) WakePipe[0] = WakePipe[1] = -1;
    Watcher = std::thread(watchscreen);
}

// ---- opening ----

// Whether the display draws with a graphics processor.  Without one, SDL's
// default (an OpenGL texture on a software rasterizer) costs a core's worth
// of threads, memory and start-up for nothing: the window surface (shared
// memory images on X11) is then far cheaper.  X11 draws directly only with
// DRI2 or DRI3 (or NVIDIA's own GLX); Xvfb, VNC servers and most virtual
// machines have neither.  Elsewhere a render node must exist.
static bool hardwareacceleration()
{
    bool rendernode = access("/dev/dri/renderD128", R_OK | W_OK) == 0;
    const char *driver = Sdl.GetCurrentVideoDriver();
    if (!driver || strcmp(driver, "x11") != 0) return rendernode;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Sdl.GetWindowWMInfo(Win, &info) || info.subsystem != SDL_SYSWM_X11) return rendernode;
    // SDL has libX11 loaded already; look at the server's extensions through it
    void *x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return rendernode;
    using QueryExtension = int (*)(Display *, const char *, int *, int *, int *);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    bool dri = false, nvidia = false;
    int op, ev, err;
    if (query) {
        dri = query(info.info.x11.display, "DRI3", &op, &ev, &err) || query(info.info.x11.display, "DRI2", &op, &ev, &err);
        nvidia = query(info.info.x11.display, "NV-GLX", &op, &ev, &err);
    }
    dlclose(x11);
    return (dri && rendernode) || nvidia;
}

// The window's first size: the largest whole scale from 2 up that fits the
// screen beside its title bar, else the largest 4:3 size that does (a
// sharp-bilinear scale); --scale asks for a whole scale, kept to the screen.
static void firstsize(int wanted, int &w, int &h)
{
    SDL_Rect r;
    if (Sdl.GetDisplayUsableBounds(0, &r) != 0) r = {0, 0, SCREEN_W, SCREEN_H + 48};
    int roomw = r.w, roomh = r.h - 48;
    if (roomh < SCREEN_H / 2) roomh = SCREEN_H / 2;
    int whole = roomw / SCREEN_W < roomh / SCREEN_H ? roomw / SCREEN_W : roomh / SCREEN_H;
    if (wanted > 0 && (wanted <= whole || wanted == 1)) {
        w = SCREEN_W * wanted, h = SCREEN_H * wanted;
        return;
    }
    if (wanted > 0)
        fprintf(stderr, "ventrix: --scale %d does not fit the screen (%d x %d); the window fits it instead\n",
                wanted, r.w, r.h);
    if (whole >= 2) {
        w = SCREEN_W * whole, h = SCREEN_H * whole;
        return;
    }
    int outw, outh, offx, offy;
    picturebox(roomw, roomh, SCREEN_H, outw, outh, offx, offy);
    w = outw, h = outh;
}

bool windowopen(const MachineOptions &o, std::string &error)
{
    if (!sdlload(error)) return false;
    if (Sdl.Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the window: ") + Sdl.GetError();
        return false;
    }
    int w, h;
    firstsize(o.Scale, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Win = Sdl.CreateWindow("Ventrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!Win) {
        error = std::string("cannot open the window: ") + Sdl.GetError();
        return false;
    }
    Sdl.SetWindowMinimumSize(Win, SCREEN_W / 4, SCREEN_H / 4);
    // The user's SDL_FRAMEBUFFER_ACCELERATION, when set, wins over this.
    if (!hardwareacceleration()) Sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!Sdl.GetWindowSurface(Win)) {
        error = std::string("cannot open the window: ") + Sdl.GetError();
        return false;
    }
    Scale = new Scaler;
    Sdl.StartTextInput();
    return true;
}

void windowclose()
{
    if (Watcher.joinable()) {
        WatcherStop = true;
        syscall(SYS_futex, &Watched->VideoSeq, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
        Watcher.join();
    }
    for (int &fd : WakePipe)
        if (fd >= 0) close(fd), fd = -1;
    XFd = -1;
    embedclose();
    if (Shadow) Sdl.FreeSurface(Shadow);
    Shadow = nullptr;
    if (Win) Sdl.DestroyWindow(Win);
    Win = nullptr;
    delete Scale;
    Scale = nullptr;
    Sdl.Quit();
}

void windowbox(int &w, int &h) { w = BoxW, h = BoxH; }

void windowwait(int ms)
{
    if (WakePipe[0] < 0) {
        Sdl.WaitEventTimeout(nullptr, ms);
        return;
    }
    // events Xlib has already read (while presenting, say) are not on the
    // descriptor any more: take them first
    Sdl.PumpEvents();
    if (Sdl.HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    pollfd p[2] = {{XFd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    int n = poll(p, 2, ms);
    if (n > 0 && (p[0].revents & (POLLHUP | POLLERR))) DisplayGone = true;   // the X server went away
    if (n > 0 && (p[1].revents & POLLIN)) {
        char buf[64];
        while (read(WakePipe[0], buf, sizeof buf) > 0) {
        }
    }
}

unsigned long windowxid()
{
    if (!Win) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Sdl.GetWindowWMInfo(Win, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

void windowerror(const std::string &text)
{
    if (isatty(2)) return;
    const char *display = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) return;
    std::string ignored;
    if (!sdlload(ignored)) return;
    if (Sdl.ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ventrix cannot start", text.c_str(), nullptr) != 0)
        fprintf(stderr, "ventrix: cannot show the message window: %s\n", Sdl.GetError());
}

static void notice(const std::string &text)
{
    Notice = text;
    NoticeUntil = Sdl.GetTicks() + NOTICE_MS;
    NoticeShown = false;
    Dirty = true;
}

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
    if (Sdl.GetModState() & (KMOD_ALT | KMOD_CTRL)) return;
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
        if (writesnapshot(path, *p, error)) {
            notice("Snapshot saved to " + path);
        } else {
            fprintf(stderr, "ventrix: %s\n", error.c_str());
            notice(error);
        }
        break;
    }
    delete p;
}

// ---- mouse ----

// Window coordinates to screen pixels; text mode keeps the 640 x 480 range.
static void pointerto(SharedState *s, int x, int y)
{
    int64_t px = int64_t(x - OffX) * SCREEN_W / BoxW;
    int64_t py = int64_t(y - OffY) * BoxSrcH / BoxH;
    if (x < OffX) px = -1;
    if (y < OffY) py = -1;
    if (s->VideoMode == MODE_TEXT) py = py * SCREEN_H / (TEXT_ROWS * 16);
    machinemove(s, int(std::clamp<int64_t>(px, INT_MIN / 2, INT_MAX / 2)),
                int(std::clamp<int64_t>(py, INT_MIN / 2, INT_MAX / 2)));
}

static int buttonbit(Uint8 b)
{
    return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 0;
}

// Ctrl+F12 takes the disk out of A: (with Shift, B:) and puts it back at
// the next press; a file dropped on the window goes into A: (Shift: B:).
static void diskkey(char drive, const std::string &dropped)
{
    static std::string out[2];
    DriveInfo info;
    dosdriveinfo(drive, info);
    std::string path = dropped, why;
    std::string &kept = out[drive - 'A'];
    if (path.empty() && info.Host.empty()) path = kept;   // the ejected disk goes back in
    if (path.empty() && info.Host.empty()) {
        notice(std::string("Drive ") + drive + ": has no disk; drop an image file on the window to insert one");
        return;
    }
    if (path.empty()) kept = info.Host;
    if (machineinsert(drive, path, false, why))
        notice(path.empty() ? std::string("Disk ejected from drive ") + drive + ":"
                            : "Drive " + std::string(1, drive) + ": holds " + path);
    else
        notice(why);
}

// MODE CON RATE and DELAY.  The host repeats a held key at its own pace;
// once MODE has set a rate, a repeat comes no sooner than the rate and the
// delay allow, as the keyboard's own typematic would send it.  A repeat
// that is dropped takes its text event with it.
static Uint32 HeldSince, LastRepeat;
static bool DropText;

static bool repeatkept(const SDL_KeyboardEvent &k)
{
    static const float Rates[32] = {2.0f,  2.1f,  2.3f,  2.5f,  2.7f,  3.0f,  3.3f,  3.7f,  4.0f,  4.3f,  4.6f,
                                    5.0f,  5.5f,  6.0f,  6.7f,  7.5f,  8.0f,  8.6f,  9.2f,  10.0f, 10.9f, 12.0f,
                                    13.3f, 15.0f, 16.0f, 17.1f, 18.5f, 20.0f, 21.8f, 24.0f, 26.7f, 30.0f};
    int rate, delay;
    if (!k.repeat) {
        HeldSince = LastRepeat = k.timestamp;
        return true;
    }
    if (!dosgettypematic(rate, delay)) return true;
    if (k.timestamp - HeldSince < Uint32(250 * delay)) return false;
    if (k.timestamp - LastRepeat < Uint32(1000.0f / Rates[rate - 1])) return false;
    LastRepeat = k.timestamp;
    return true;
}

bool windowevents(SharedState *s, const std::string &machinedir)
{
    if (DisplayGone) return false;
    SDL_Event e;
    while (Sdl.PollEvent(&e)) {
        // keys and mouse that reach this window while DOSBox draws inside it
        // (before it takes them, or around its picture) are not the machine's
        if (embedded() && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) embedfocus();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) embedcentre();
            Dirty = Redraw = true;
            break;
        case SDL_KEYDOWN: {
            DropText = !repeatkept(e.key);
            if (DropText) break;
            SDL_Keycode k = e.key.keysym.sym;
            SDL_Keymod mod = SDL_Keymod(e.key.keysym.mod);
            if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                bool full = Sdl.GetWindowFlags(Win) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                Sdl.SetWindowFullscreen(Win, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                Dirty = Redraw = true;
            } else if (k == SDLK_F12 && (mod & KMOD_CTRL)) {
                diskkey((mod & KMOD_SHIFT) ? 'B' : 'A', "");
            } else if (k == SDLK_F12) {
                snapshotkey(s, machinedir);
            } else if (!keypadastext(k, mod)) {
                uint16_t key = windowkey(k, mod);
                if (key) biosputkey(key);
            }
            break;
        }
        case SDL_DROPFILE:
            if (e.drop.file) {
                diskkey((Sdl.GetModState() & KMOD_SHIFT) ? 'B' : 'A', e.drop.file);
                Sdl.free(e.drop.file);
            }
            break;
        case SDL_TEXTINPUT:
            if (!DropText) textinput(e.text.text);
            DropText = false;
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
        case SDL_MOUSEWHEEL: {
            // SDL counts away from the user as positive; the driver the other way
            int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            machinewheel(s, -y);
            break;
        }
        }
    }
    return true;
}

// ---- presenting ----

int windowblinkms()
{
    Uint32 t = Sdl.GetTicks();
    return int(267 - t % 267);
}

// The canvas the scaler writes: the window's own pixels when they are 32-bit
// with 8-bit channels (nearly always), else a 32-bit surface blitted over.
static bool wordpixels(const SDL_PixelFormat *f)
{
    auto bytemask = [](Uint32 m) { return m == 0xFF || m == 0xFF00 || m == 0xFF0000 || m == 0xFF000000u; };
    return f->BytesPerPixel == 4 && bytemask(f->Rmask) && bytemask(f->Gmask) && bytemask(f->Bmask);
}

static SDL_Surface *canvas(SDL_Surface *surface)
{
    if (wordpixels(surface->format)) return surface;
    if (Shadow && (Shadow->w != surface->w || Shadow->h != surface->h)) {
        Sdl.FreeSurface(Shadow);
        Shadow = nullptr;
    }
    if (!Shadow) Shadow = Sdl.CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
    return Shadow;
}

// Places the picture's box in the window and makes the scaler's tables.
static void placepicture(SDL_Surface *c, int height)
{
    picturebox(c->w, c->h, height, BoxW, BoxH, OffX, OffY);
    CanvasW = c->w, CanvasH = c->h, BoxSrcH = height;
    uint32_t colour[16];
    for (int i = 0; i < 16; i++)
        colour[i] = Sdl.MapRGB(c->format, VgaPalette[i][0], VgaPalette[i][1], VgaPalette[i][2]);
    scalerset(*Scale, height, BoxW, BoxH, colour);
}

// DOSBox asks for a window inside this one before it starts: on X11 it gets
// a child over the picture (embed.cpp), elsewhere it shows its own window.
// True while it draws inside: the machine then shows black around it.
static bool dosboxinside(SharedState *s)
{
    std::atomic_ref<uint32_t> state(s->ForeignWindow);
    uint32_t now = state.load(std::memory_order_acquire);
    if (now == FOREIGN_ASK) {
        unsigned long xid = 0;
        // the box is placed at the first present for a window size: a
        // program started before that (the first command of all) would get
        // the unscaled box of a window that is larger
        SDL_Surface *surface = Sdl.GetWindowSurface(Win);
        if (surface && (surface->w != CanvasW || surface->h != CanvasH))
            picturebox(surface->w, surface->h, BoxSrcH, BoxW, BoxH, OffX, OffY);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (Sdl.GetWindowWMInfo(Win, &info) && info.subsystem == SDL_SYSWM_X11)
            xid = embedopen(info.info.x11.display, info.info.x11.window, OffX, OffY, BoxW, BoxH);
        // the graphics screen's 4:3 box: DOSBox fits its text there as the
        // machine does (the same width) and a 4:3 picture fills it
        s->ForeignW = uint32_t(BoxW), s->ForeignH = uint32_t(BoxW * SCREEN_H / SCREEN_W);
        std::atomic_ref<uint32_t>(s->ForeignXid).store(uint32_t(xid), std::memory_order_release);
        // (DOSBox may have stopped waiting and gone to its own window)
        state.compare_exchange_strong(now, xid ? FOREIGN_INSIDE : FOREIGN_OWN);
        now = state.load(std::memory_order_acquire);
        Dirty = Redraw = true;
    }
    if (now != FOREIGN_INSIDE && embedded()) {
        embedclose();
        Dirty = Redraw = true;
    }
    return now == FOREIGN_INSIDE && embedded();
}

// Only the rows that changed since the last present go to the window, so a
// clock that ticks costs a few rows, not the whole screen.
void windowpresent(SharedState *s)
{
    if (dosboxinside(s)) {
        if (!Dirty && !Redraw) return;
        Dirty = Redraw = false;
        Shown.Height = 0;   // the whole picture again afterwards
        if (SDL_Surface *surface = Sdl.GetWindowSurface(Win)) {
            Sdl.FillRect(surface, nullptr, Sdl.MapRGB(surface->format, 0, 0, 0));
            Sdl.UpdateWindowSurface(Win);
        }
        return;
    }
    uint32_t seq = std::atomic_ref<uint32_t>(s->VideoSeq).load(std::memory_order_acquire);
    int mode = int(s->VideoMode);
    bool held = machinepointerheld(s);
    int pointer = s->MouseInstalled && (s->PointerLevel >= 0 || held);
    int phase = -1;
    Uint32 t = Sdl.GetTicks();
    if (mode == MODE_TEXT)   // blink at about 1.9 Hz, the cursor twice as fast
        phase = int((t / 534) % 2) * 2 + int((t / 267) % 2);
    bool full = Sdl.GetWindowFlags(Win) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool banner = !Notice.empty() && full && int32_t(NoticeUntil - t) > 0;
    // while DOSBox shows a DOS program in its own window, this one says so
    bool foreign = std::atomic_ref<uint32_t>(s->ForeignWindow).load(std::memory_order_acquire) == FOREIGN_OWN;
    if (foreign != ShownForeign) {
        Sdl.SetWindowTitle(Win, foreign ? "Ventrix - " FOREIGN_TEXT : "Ventrix");
        ShownForeign = foreign;
        Dirty = true;
    }
    if (!Notice.empty() && !NoticeShown) {
        Sdl.SetWindowTitle(Win, ("Ventrix - " + Notice).c_str());
        NoticeShown = true;
    }
    if (!Notice.empty() && int32_t(NoticeUntil - t) <= 0) {
        Sdl.SetWindowTitle(Win, ShownForeign ? "Ventrix - " FOREIGN_TEXT : "Ventrix");
        Notice.clear();
        Dirty = true;
    }
    if (!Dirty && seq == ShownSeq && mode == ShownMode && pointer == ShownPointer &&
        (!pointer || (s->MouseX == ShownX && s->MouseY == ShownY)) && phase == ShownPhase && !banner)
        return;
    Dirty = false;
    ShownSeq = seq, ShownMode = mode, ShownPointer = pointer, ShownPhase = phase;
    ShownX = s->MouseX, ShownY = s->MouseY;
    renderscreen(s, phase < 0 || (phase & 2) == 0, phase < 0 || (phase & 1) == 0, Frame);
    drawpointer(s, Frame, held);
    if (banner) drawbanner(Frame, Notice);
    if (foreign) drawbanner(Frame, FOREIGN_TEXT);
    SDL_Surface *surface = Sdl.GetWindowSurface(Win);
    if (!surface) return;
    SDL_Surface *c = canvas(surface);
    if (!c) return;
    bool all = Redraw || Shown.Height != Frame.Height || c->w != CanvasW || c->h != CanvasH;
    Redraw = false;
    int y0 = 0, y1 = Frame.Height - 1;
    if (!all) {
        while (y0 <= y1 && !memcmp(Frame.Index + y0 * SCREEN_W, Shown.Index + y0 * SCREEN_W, SCREEN_W)) y0++;
        while (y1 >= y0 && !memcmp(Frame.Index + y1 * SCREEN_W, Shown.Index + y1 * SCREEN_W, SCREEN_W)) y1--;
        if (y0 > y1) return;
    }
    if (SDL_MUSTLOCK(c)) Sdl.LockSurface(c);
    if (all) {
        placepicture(c, Frame.Height);
        Sdl.FillRect(c, nullptr, Sdl.MapRGB(c->format, 0, 0, 0));
    }
    int oy0 = 0, oy1 = -1;
    uint8_t *box = static_cast<uint8_t *>(c->pixels) + OffY * c->pitch + OffX * 4;
    scalerdraw(*Scale, Frame.Index, y0, y1, box, c->pitch, oy0, oy1);
    if (SDL_MUSTLOCK(c)) Sdl.UnlockSurface(c);
    memcpy(Shown.Index + y0 * SCREEN_W, Frame.Index + y0 * SCREEN_W, size_t(y1 - y0 + 1) * SCREEN_W);
    Shown.Height = Frame.Height;
    SDL_Rect r = {OffX, OffY + oy0, BoxW, oy1 - oy0 + 1};
    if (all) r = {0, 0, c->w, c->h};
    if (c != surface) Sdl.UpperBlit(c, &r, surface, &r);
    if (all) Sdl.UpdateWindowSurface(Win);
    else if (oy1 >= oy0) Sdl.UpdateWindowSurfaceRects(Win, &r, 1);
}
