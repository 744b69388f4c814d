// Touch screens: a finger's tap as one click on the 800x600 screen, and the mouse events that
// come of a touch kept from acting a second time. Plain C++, no SDL types, so that the rules
// can be tried without a touch screen (there is none under Xvfb).
//
// Implements:
//  - a tap (a finger down and up again without travelling) clicks where the finger went down,
//    on its release: a move there, the left button down and up;
//  - a drag does nothing, and only the first finger counts while it is down (a small child's
//    other hand resting on the screen neither clicks nor spoils the first finger's tap);
//  - the mouse events SDL makes from touches are dropped, and so are the pointer events the X
//    server makes of them (they look like a real mouse's) while a finger is down and for a
//    moment after the last one went up;
//  - the pointer is hidden while touch is used and shown again when a real mouse moves;
//  - a pen that arrives as a mouse is a mouse.
// Does not: read SDL's events (sdl_backend.cpp hands in what they say), or know the window
// (its size and the letterbox come in a WindowLayout).
#pragma once
#include <cstdint>
#include <vector>

namespace platform::sdl {

// Where the 800x600 screen lies in the window: the window's size in its own coordinates and
// in pixels (they differ on high-density displays), and the picture's rectangle in pixels.
struct WindowLayout {
    int windowW = 800, windowH = 600;
    int pixelW = 800, pixelH = 600;
    int pictureX = 0, pictureY = 0, pictureW = 800, pictureH = 600;
};

// A window point (window coordinates) on the 800x600 screen, clamped to it: positions in the
// black bars are taken to the nearest edge of the picture.
void screenPoint(const WindowLayout& layout, double wx, double wy, int& x, int& y);

struct PointerAction {
    enum class Kind { Move, Down, Up };
    Kind kind = Kind::Move;
    int x = 0, y = 0;  // on the 800x600 screen
};

class TouchInput {
public:
    // How far a finger may travel (in the 800x600 screen's pixels) and still tap.
    static constexpr int kTapTravel = 16;
    // How long after the last finger went up the X server's pointer events for it may still come.
    static constexpr uint64_t kEmulationGuardMs = 500;
    // Fingers heard nothing of for this long are taken to be gone (their release was lost).
    static constexpr uint64_t kStaleTouchMs = 5000;

    // A finger's events, its position (nx, ny) as a fraction of the window (0..1) as SDL gives
    // it. Only a finger's release makes anything for the platform: a tap, appended to 'out'.
    void fingerDown(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout, uint64_t nowMs);
    void fingerMotion(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout,
                      uint64_t nowMs);
    void fingerUp(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout, uint64_t nowMs,
                  std::vector<PointerAction>& out);

    // A mouse event (motion or a button): true when it is passed on as the mouse's.
    // 'madeFromTouch' is SDL's own mark of the events it makes from touches.
    bool mouseEvent(bool madeFromTouch, bool motion, uint64_t nowMs);

    // Whether the pointer is to be hidden now.
    bool pointerHidden() const { return hidden_; }

private:
    bool down_ = false;             // the first finger is down
    bool spoiled_ = false;          // it travelled: its release taps nothing
    int64_t device_ = 0, finger_ = 0;
    int downX_ = 0, downY_ = 0;     // where it went down, on the screen
    struct Finger {
        int64_t device, finger;
    };
    std::vector<Finger> fingers_;   // every finger down, the first among them
    uint64_t lastTouchMs_ = 0;      // when a finger last went up or down
    bool touchedOnce_ = false;
    bool hidden_ = false;
};

}  // namespace platform::sdl
