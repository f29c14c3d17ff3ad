// SDL2, loaded when the machine opens its window and never before: a headless
// machine maps none of the window's and the sound's libraries (SDL pulls in
// about fifty), so it starts faster and the same binary runs where SDL is not
// installed at all.  The code calls SDL through the table `Sdl`, one entry a
// function, named as SDL names it without the prefix (Sdl.Init, Sdl.PollEvent).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <string>

#define SDL_FUNCTIONS(X)                                                                  \
    X(Init) X(InitSubSystem) X(Quit) X(GetError) X(SetHint) X(GetCurrentVideoDriver)      \
    X(GetDisplayUsableBounds) X(GetDesktopDisplayMode) X(CreateWindow) X(DestroyWindow)   \
    X(GetWindowSurface) X(UpdateWindowSurface) X(UpdateWindowSurfaceRects)                \
    X(GetWindowFlags) X(SetWindowFullscreen) X(SetWindowTitle) X(SetWindowMinimumSize)    \
    X(GetWindowSize) X(GetWindowWMInfo) X(GetVersion) X(ShowSimpleMessageBox)             \
    X(StartTextInput) X(PollEvent) X(PumpEvents) X(HasEvents) X(PushEvent) X(WaitEventTimeout) X(RegisterEvents)     \
    X(GetModState) X(GetTicks) X(MapRGB) X(FillRect) X(LockSurface) X(UnlockSurface)      \
    X(CreateRGBSurfaceWithFormat) X(FreeSurface) X(UpperBlit)                             \
    X(OpenAudioDevice) X(PauseAudioDevice) X(CloseAudioDevice) X(free)

struct SdlLibrary {
#define SDL_ENTRY(name) decltype(&SDL_##name) name;
    SDL_FUNCTIONS(SDL_ENTRY)
#undef SDL_ENTRY
};

extern SdlLibrary Sdl;

// Loads libSDL2 and fills the table; false with a message when SDL is not
// there or lacks a function.  Cheap after the first call.
bool sdlload(std::string &error);
