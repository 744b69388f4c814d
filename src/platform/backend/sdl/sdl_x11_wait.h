// Waiting for the window system on X11 with one sleep and no looks around it.
//
// SDL's own wait reads the X connection twice before it sleeps and again after, a handful of
// system calls each time; a program whose timer ticks twenty times a second while it sits in the
// background pays that at every tick. This wait checks SDL's and Xlib's queues (one read, and a
// flush of what we have asked the server), then sleeps in poll() on the X connection and on an
// eventfd that wake() writes, until either has something or the time runs out.
//
// Does not: see SDL events that other threads push (SDL's own device notices); they are read at
// the next wake, which a program timer or the one-second limit brings.
#pragma once
#include <SDL.h>

#include <atomic>

namespace platform::sdl {

class X11Wait {
public:
    X11Wait() = default;
    X11Wait(const X11Wait&) = delete;
    X11Wait& operator=(const X11Wait&) = delete;
    ~X11Wait();

    // False (and the wait unused) where the window is not an X11 one or no eventfd is to be had.
    bool attach(SDL_Window* window);
    // Before the connection closes. The eventfd stays until the end: wake() may still come.
    void detach() { display_ = nullptr; }
    bool attached() const { return display_ != nullptr; }
    // Up to `ms` milliseconds. False when the time ran out and nothing arrived.
    bool wait(int ms);
    // Any thread: ends a wait early (or the next one at once).
    void wake();

private:
    std::atomic<void*> display_{nullptr};  // Display*
    int wakeFd_ = -1;
};

}  // namespace platform::sdl
