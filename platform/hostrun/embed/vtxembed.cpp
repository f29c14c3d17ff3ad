// Loaded into DOSBox (LD_PRELOAD) when it draws inside the machine's window.
//
// DOSBox 0.74's SDL 1.2 draws into the window it is handed in SDL_WINDOWID,
// but asks the X server for none of that window's keys, mouse or exposures,
// so a DOS program there would never see a key.  X sends events to the
// clients that select them on a window; only DOSBox's own connection can
// select them for DOSBox.  This library does so on SDL's connection the
// first time SDL looks for events, and fits the window (a child the machine
// made for DOSBox) to the picture SDL draws, centred in the machine's window
// (DOSBox scales that picture to the box it was told of).
//
// It calls libX11 and nothing of the machine: DOSBox links libX11 already.
#include <X11/Xlib.h>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>

static Display *Selected;   // the connection SDL reads events from

static Window embedded()
{
    const char *id = std::getenv("SDL_WINDOWID");
    return id && *id ? Window(std::strtoul(id, nullptr, 0)) : 0;
}

// A connection of our own for sizing the window: SDL's is not ours to use
// before SDL has made it, nor from inside its calls.
static Display *own()
{
    static Display *d = XOpenDisplay(nullptr);
    return d;
}

// The window centred on its parent at the picture's size, done with before
// SDL sets the mode: OpenGL takes its drawable's size then and may never see
// a later change.
static void fitwindow(Window w, int width, int height)
{
    Display *d = own();
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!d || width <= 0 || height <= 0 || !XQueryTree(d, w, &root, &parent, &kids, &n)) return;
    if (kids) XFree(kids);
    XWindowAttributes pa;
    if (!XGetWindowAttributes(d, parent, &pa)) return;
    XMoveResizeWindow(d, w, (pa.width - width) / 2, (pa.height - height) / 2, unsigned(width), unsigned(height));
    XSync(d, False);
}

// SDL's OpenGL leaves the window without a colormap, which X's screen grabs
// (xwd) refuse; it shares its parent's visual, so it takes the parent's.
static void fixcolormap(Window w)
{
    Display *d = own();
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!d || !XQueryTree(d, w, &root, &parent, &kids, &n)) return;
    if (kids) XFree(kids);
    XWindowAttributes pa, wa;
    if (XGetWindowAttributes(d, parent, &pa) && XGetWindowAttributes(d, w, &wa) && wa.colormap == None &&
        wa.visual == pa.visual)
        XSetWindowColormap(d, w, pa.colormap);
    XSync(d, False);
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
    return real ? real(d, mode) : 0;
}

// SDL 1.2's mode change: the window takes the picture's size first.
extern "C" void *SDL_SetVideoMode(int width, int height, int bpp, uint32_t flags)
{
    using Real = void *(*)(int, int, int, uint32_t);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    Window w = embedded();
    if (w) fitwindow(w, width, height);
    void *surface = real ? real(width, height, bpp, flags) : nullptr;
    if (w && surface) fixcolormap(w);
    return surface;
}
