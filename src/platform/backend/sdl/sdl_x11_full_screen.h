// Full screen on X11 without SDL's switch: the window covers its display and carries the window
// manager's _NET_WM_STATE_FULLSCREEN from the start, as a client may ask before mapping. SDL's
// own switch on a shown window waits about 100 ms for an answer, and with no window manager
// at all the whole wait passes with no answer; a borderless window covering the display is
// then full screen all the same.
// Does not: anything on drivers other than X11 (the backend uses SDL's switch there).
#pragma once
#include <SDL.h>

namespace platform::sdl {

// Sets (on) or clears the full-screen state: on the hidden window's property, read by the
// window manager when it maps the window, or, once shown, with the standard client message.
// With 'on' the window is also sized to its display. False where the window is not an X11 one.
bool setX11FullScreen(SDL_Window* window, bool on);

}  // namespace platform::sdl
