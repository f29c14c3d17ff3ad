// The window inside the machine's window that DOSBox draws in.  The machine
// makes it a child, so SDL's own window keeps its input (X lets one client
// only take a window's button presses) and DOSBox's connection can take the
// child's; the keyboard goes to the child while DOSBox runs and back after.
// The child selects no input of ours: its events belong to DOSBox.
//
// X errors end the process under SDL, so every call is made only where it
// cannot fail: focus only to a window that is viewable.
#include "embed.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

// The few libX11 calls, from the library SDL has loaded.
static struct {
    void *Lib;
    decltype(&XCreateSimpleWindow) CreateSimpleWindow;
    decltype(&XMapWindow) MapWindow;
    decltype(&XDestroyWindow) DestroyWindow;
    decltype(&XSetInputFocus) SetInputFocus;
    decltype(&XGetWindowAttributes) GetWindowAttributes;
    decltype(&XMoveWindow) MoveWindow;
    decltype(&XSync) Sync;
} X;

static Display *Dpy;
static Window Parent, Child;

static bool loadx()
{
    if (X.Lib) return true;
    void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
#define XFN(name) X.name = reinterpret_cast<decltype(X.name)>(dlsym(lib, "X" #name))
    XFN(CreateSimpleWindow);
    XFN(MapWindow);
    XFN(DestroyWindow);
    XFN(SetInputFocus);
    XFN(GetWindowAttributes);
    XFN(MoveWindow);
    XFN(Sync);
#undef XFN
    if (!X.CreateSimpleWindow || !X.MapWindow || !X.DestroyWindow || !X.SetInputFocus ||
        !X.GetWindowAttributes || !X.MoveWindow || !X.Sync) {
        dlclose(lib);
        return false;
    }
    X.Lib = lib;
    return true;
}

static bool viewable(Window w)
{
    XWindowAttributes a;
    return X.GetWindowAttributes(Dpy, w, &a) && a.map_state == IsViewable;
}

unsigned long embedopen(void *display, unsigned long parent, int x, int y, int w, int h)
{
    if (Child) embedclose();
    if (!display || !parent || w <= 0 || h <= 0 || !loadx()) return 0;
    Dpy = static_cast<Display *>(display);
    Parent = parent;
    Child = X.CreateSimpleWindow(Dpy, Parent, x, y, unsigned(w), unsigned(h), 0, 0, 0);
    if (!Child) return 0;
    X.MapWindow(Dpy, Child);
    X.Sync(Dpy, False);   // there before DOSBox looks for it
    embedfocus();
    X.Sync(Dpy, False);
    return Child;
}

bool embedded() { return Child != 0; }

void embedfocus()
{
    if (Child && viewable(Child)) X.SetInputFocus(Dpy, Child, RevertToParent, CurrentTime);
}

void embedcentre()
{
    XWindowAttributes p, c;
    if (!Child || !X.GetWindowAttributes(Dpy, Parent, &p) || !X.GetWindowAttributes(Dpy, Child, &c)) return;
    X.MoveWindow(Dpy, Child, (p.width - c.width) / 2, (p.height - c.height) / 2);
}

void embedclose()
{
    if (!Child) return;
    X.DestroyWindow(Dpy, Child);
    Child = 0;
    if (viewable(Parent)) X.SetInputFocus(Dpy, Parent, RevertToParent, CurrentTime);
    X.Sync(Dpy, False);
}
