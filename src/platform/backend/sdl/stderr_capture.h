// What the libraries under SDL print to stderr while it looks for a display (Xlib's "No
// protocol specified", libwayland's complaints), held back so that a display that cannot be
// had is told on one line of our own, with their words in it.
//
// Implements: fd 2 pointed at an anonymous memory file for the lifetime of the capture, and the
// text read back. Does not: capture other threads' writes selectively (use it before the
// program has threads that print).
#pragma once
#include <string>

namespace platform::sdl {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();  // gives stderr back, replaying what was held if take() was not called
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives stderr back and returns what was written meanwhile, as one line (line breaks and
    // control characters become spaces, runs of them one).
    std::string take();

private:
    std::string restore();
    int saved_ = -1;
    int file_ = -1;
};

}  // namespace platform::sdl
