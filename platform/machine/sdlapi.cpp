// Loading SDL2 at run time (see sdlapi.h).
#include <dlfcn.h>

#include "sdlapi.h"

SdlLibrary Sdl;
static void *Library;

bool sdlload(std::string &error)
{
    // Library is set only once the whole table is filled, so a failed load is tried again at the
    // next call.
    if (Library) return true;
    void *lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        error = std::string("cannot load SDL2 (install libsdl2-2.0-0): ") + dlerror();
        return false;
    }
#define SDL_LOOKUP(name)                                                              \
    Sdl.name = reinterpret_cast<decltype(Sdl.name)>(dlsym(lib, "SDL_" #name));        \
    if (!Sdl.name) {                                                                  \
        error = "the installed SDL2 has no SDL_" #name;                               \
        dlclose(lib);                                                                 \
        return false;                                                                 \
    }
    // Looks up each function by its SDL_ name; the first one not found makes the return inside the
    // macro leave sdlload itself.
    SDL_FUNCTIONS(SDL_LOOKUP)
#undef SDL_LOOKUP
    Library = lib;
    return true;
}
