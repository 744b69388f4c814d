// See the header.
#include "platform/backend/sdl/touch_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::sdl {

namespace {
constexpr int kWidth = 800, kHeight = 600;
}

void screenPoint(const WindowLayout& l, double wx, double wy, int& x, int& y) {
    double px = wx * l.pixelW / std::max(l.windowW, 1), py = wy * l.pixelH / std::max(l.windowH, 1);
    int sx = l.pictureW > 0 ? int(std::floor((px - l.pictureX) * kWidth / l.pictureW)) : int(wx);
    int sy = l.pictureH > 0 ? int(std::floor((py - l.pictureY) * kHeight / l.pictureH)) : int(wy);
    x = std::clamp(sx, 0, kWidth - 1);
    y = std::clamp(sy, 0, kHeight - 1);
}

namespace {
void fingerPoint(const WindowLayout& l, double nx, double ny, int& x, int& y) {
    screenPoint(l, nx * l.windowW, ny * l.windowH, x, y);
}
}  // namespace

void TouchInput::fingerDown(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout,
                            uint64_t nowMs) {
    lastTouchMs_ = nowMs;
    touchedOnce_ = true;
    hidden_ = true;
    fingers_.push_back({device, finger});
    // A hand left resting on the screen does not keep the next finger from tapping.
    if (down_) return;
    down_ = true;
    spoiled_ = false;
    device_ = device;
    finger_ = finger;
    fingerPoint(layout, nx, ny, downX_, downY_);
}

void TouchInput::fingerMotion(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout,
                              uint64_t nowMs) {
    lastTouchMs_ = nowMs;
    if (!down_ || device != device_ || finger != finger_) return;
    int x, y;
    fingerPoint(layout, nx, ny, x, y);
    if (std::abs(x - downX_) > kTapTravel || std::abs(y - downY_) > kTapTravel) spoiled_ = true;
}

void TouchInput::fingerUp(int64_t device, int64_t finger, double nx, double ny, const WindowLayout& layout,
                          uint64_t nowMs, std::vector<PointerAction>& out) {
    lastTouchMs_ = nowMs;
    std::erase_if(fingers_, [&](const Finger& f) { return f.device == device && f.finger == finger; });
    if (!down_ || device != device_ || finger != finger_) return;
    down_ = false;
    int x, y;
    fingerPoint(layout, nx, ny, x, y);
    if (spoiled_ || std::abs(x - downX_) > kTapTravel || std::abs(y - downY_) > kTapTravel) return;
    using K = PointerAction::Kind;
    out.push_back({K::Move, downX_, downY_});
    out.push_back({K::Down, downX_, downY_});
    out.push_back({K::Up, downX_, downY_});
}

bool TouchInput::mouseEvent(bool madeFromTouch, bool motion, uint64_t nowMs) {
    if (madeFromTouch) return false;
    // A finger whose release never came (the window lost it) must not keep the mouse out.
    if (!fingers_.empty() && nowMs - lastTouchMs_ >= kStaleTouchMs) {
        fingers_.clear();
        down_ = false;
    }
    // The X server's own pointer events for a touch carry no mark: they are known by coming
    // while fingers are down, or just after.
    if (!fingers_.empty() || (touchedOnce_ && nowMs - lastTouchMs_ < kEmulationGuardMs)) return false;
    if (motion) hidden_ = false;
    return true;
}

}  // namespace platform::sdl
