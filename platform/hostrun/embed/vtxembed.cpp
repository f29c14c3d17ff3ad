// Loaded into DOSBox (LD_PRELOAD) when it draws inside the machine's window.
//
// DOSBox 0.74's SDL 1.2 draws into the window it is handed in SDL_WINDOWID,
// but asks the X server for none of that window's keys, mouse or exposures,
// so a DOS program there would never see a key.  X sends events to the
// clients that select them on a window; only DOSBox's own connection can
// select them for DOSBox.  This library does so on SDL's connection the
// first time SDL looks for events, and fits the window (a child the machine
// made for DOSBox) to the picture SDL draws, centred in the machine's window.
//
// It calls libX11 and nothing of the machine: DOSBox links libX11 already.
#include <X11/Xlib.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

static Display *Selected;                 // the connection SDL reads events from
static std::atomic<int> WantW{0}, WantH{0};   // the picture's size, until the window has it

static Window embedded()
{
    const char *id = std::getenv("SDL_WINDOWID");
    return id && *id ? Window(std::strtoul(id, nullptr, 0)) : 0;
}

// The window centred on its parent at the picture's size.
static void fitwindow(Display *d, Window w)
{
    int width = WantW.exchange(0), height = WantH.exchange(0);
    if (width <= 0 || height <= 0) return;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return;
    if (kids) XFree(kids);
    XWindowAttributes pa;
    if (!XGetWindowAttributes(d, parent, &pa)) return;
    XMoveResizeWindow(d, w, (pa.width - width) / 2, (pa.height - height) / 2, unsigned(width), unsigned(height));
}

extern "C" int XEventsQueued(Display *d, int mode)
{
    using Real = int (*)(Display *, int);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XEventsQueued"));
    Window w = embedded();
    if (w && !Selected) {
        Selected = d;
        XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                               PointerMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                               ExposureMask | KeymapStateMask);
    }
    if (w && d == Selected && WantW.load()) fitwindow(d, w);
    return real ? real(d, mode) : 0;
}

// SDL 1.2's mode change: the size is noted here and given to the window on
// SDL's event connection, so both calls come from the thread that owns it.
extern "C" void *SDL_SetVideoMode(int width, int height, int bpp, uint32_t flags)
{
    using Real = void *(*)(int, int, int, uint32_t);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    void *surface = real ? real(width, height, bpp, flags) : nullptr;
    if (surface && embedded()) {
        WantH.store(height);
        WantW.store(width);
    }
    return surface;
}
