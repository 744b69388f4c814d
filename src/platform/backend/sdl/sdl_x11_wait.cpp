// The X11 wait: SDL's and Xlib's queues looked at once, then poll() on the connection and on
// the wake eventfd.
#include "platform/backend/sdl/sdl_x11_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform::sdl {

X11Wait::~X11Wait() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool X11Wait::attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (wakeFd_ < 0) wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) return false;
    display_ = info.info.x11.display;
    return true;
}

bool X11Wait::wait(int ms) {
    auto* display = static_cast<Display*>(display_.load());
    if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    // Sends what we asked of the server, and takes in what it has already sent: an event read
    // with a reply (a present waits for one) sits in Xlib's queue, where poll() cannot see it.
    if (XEventsQueued(display, QueuedAfterFlush) > 0) return true;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    int n;
    do n = ::poll(fds, 2, ms);
    while (n < 0 && errno == EINTR);
    if (fds[1].revents & POLLIN) {
        uint64_t count;
        [[maybe_unused]] ssize_t got = ::read(wakeFd_, &count, sizeof count);
    }
    return n != 0;
}

void X11Wait::wake() {
    if (wakeFd_ < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t put = ::write(wakeFd_, &one, sizeof one);
}

}  // namespace platform::sdl
