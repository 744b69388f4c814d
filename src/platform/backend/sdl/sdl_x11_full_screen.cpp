// See the header. Xlib is called on SDL's own connection to the display.
#include "platform/backend/sdl/sdl_x11_full_screen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace platform::sdl {

// Moves and sizes the window over its display first when turning full screen on; turning it off
// changes only the state. The state then goes out by one of two routes, chosen by whether SDL
// reports the window as shown. True means the requests were sent, not that a window manager acted
// on them.
bool setX11FullScreen(SDL_Window* window, bool on) {
    SDL_SysWMinfo info;
    // SDL compares this version before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const bool shown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
    if (on) {
        SDL_Rect bounds{0, 0, 800, 600};
        // A failed display lookup gives a negative index, which becomes display 0.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) return false;
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (!shown) {
        // Replaces or deletes the whole state list, not just this one atom.
        if (on)
            XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&fullscreen), 1);
        else
            XDeleteProperty(display, xwindow, state);
    } else {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xwindow;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD / _REMOVE
        e.xclient.data.l[1] = long(fullscreen);
        e.xclient.data.l[3] = 1;  // from a normal application
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    }
    // Xlib buffers requests; this pushes them out without waiting for a reply.
    XFlush(display);
    return true;
}

}  // namespace platform::sdl
