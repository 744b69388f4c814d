// See the header. Xlib is reached through the copy SDL loaded itself (SDL opens libX11 at run
// time), so the handlers act on SDL's connection and the program needs no X11 link of its own.
#include "platform/backend/sdl/sdl_lost_display.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform::sdl {
namespace {

SDL_Window* gSdlWindow = nullptr;
std::atomic<LostDisplayEnd> gEnd{nullptr};
// Every X window a BadWindow or BadDrawable named lately; whether it was ours is decided later,
// on the UI thread, against the window SDL holds then.
std::atomic<unsigned long> gErrorWindow{0};

// The X window behind our SDL window now. SDL may replace it (in SDL 2.26 the first window
// surface on a GPU texture framebuffer recreates the window), so it is read each time, never kept.
unsigned long currentXWindow() {
    if (!gSdlWindow) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(gSdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Runs inside Xlib, possibly in the middle of SDL replacing the window: it only notes the id.
int onProtocolError(Display*, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) gErrorWindow.store(e->resourceid);
    return 0;
}

// Xlib ends the process when this returns; it does not.
int onConnectionLost(Display*) {
    if (auto end = gEnd.load()) end("the display connection was lost");
    _exit(1);  // no handler given: leave at once all the same, never back into Xlib
}
#endif

}  // namespace

void endOnLostConnection(LostDisplayEnd end) { gEnd.store(end); }

void watchX11(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    gSdlWindow = window;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using ErrorHandler = int (*)(Display*, XErrorEvent*);
    using IOErrorHandler = int (*)(Display*);
    auto setError = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<IOErrorHandler (*)(IOErrorHandler)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setError) setError(onProtocolError);
    if (setIOError) setIOError(onConnectionLost);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
#endif
}

bool isOurWindowDestroyed(const SDL_Event& e) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    // The window SDL destroyed itself when it made a new one is not ours any more.
    return x.type == DestroyNotify && x.xdestroywindow.window == currentXWindow();
#else
    (void)e;
    return false;
#endif
}

bool windowGone() {
    const unsigned long named = gErrorWindow.load();
    return named != 0 && named == currentXWindow();
}

unsigned long xWindow() { return currentXWindow(); }

}  // namespace platform::sdl
