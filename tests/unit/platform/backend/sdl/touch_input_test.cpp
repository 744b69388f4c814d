// Touch: a tap clicks once where the finger went down, on its release, mapped through the
// letterbox; a drag and a second finger do nothing; the mouse events made of a touch are
// dropped; the pointer hides for touch and comes back with a real mouse.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/sdl/touch_input.h"

namespace platform::sdl {
namespace {

using K = PointerAction::Kind;

// A 1920x1080 display: the screen enlarged to 1440x1080 between bars 240 pixels wide.
const WindowLayout kWide{1920, 1080, 1920, 1080, 240, 0, 1440, 1080};
// An 800x600 window, nothing scaled.
const WindowLayout kPlain{};

// The fraction of the wide window that shows screen point (x, y).
double nx(int x) { return (240 + (x + 0.5) * 1.8) / 1920; }
double ny(int y) { return (y + 0.5) * 1.8 / 1080; }

bool isTapAt(const std::vector<PointerAction>& a, int x, int y) {
    return a.size() == 3 && a[0].kind == K::Move && a[1].kind == K::Down && a[2].kind == K::Up && a[1].x == x &&
           a[1].y == y && a[2].x == x && a[2].y == y;
}

TEST(TouchInputTest, ATapClicksOnceWhereTheFingerWentDownOnItsRelease) {
    TouchInput t;
    std::vector<PointerAction> out;
    t.fingerDown(1, 7, nx(400), ny(300), kWide, 1000);
    t.fingerMotion(1, 7, nx(405), ny(296), kWide, 1040);  // a child's finger wobbles
    EXPECT_TRUE(out.empty()) << "nothing acts while the finger is down";
    t.fingerUp(1, 7, nx(406), ny(297), kWide, 1100, out);
    EXPECT_TRUE(isTapAt(out, 400, 300)) << "one click, where it went down";
}

TEST(TouchInputTest, PositionsAreTakenThroughTheLetterboxAndClampedInTheBars) {
    struct {
        const char* name;
        WindowLayout layout;
        double fx, fy;
        int x, y;
    } cases[] = {
        {"the plain window", kPlain, 100.5 / 800, 500.5 / 600, 100, 500},
        {"the wide display's picture", kWide, nx(12), ny(543), 12, 543},
        {"the left bar", kWide, 0.05, 0.5, 0, 300},
        {"the right bar", kWide, 0.99, 0.5, 799, 300},
        {"a high-density window (pixels twice its units)", {960, 540, 1920, 1080, 240, 0, 1440, 1080}, nx(743), ny(84),
         743, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TouchInput t;
        std::vector<PointerAction> out;
        t.fingerDown(1, 1, c.fx, c.fy, c.layout, 0);
        t.fingerUp(1, 1, c.fx, c.fy, c.layout, 50, out);
        EXPECT_TRUE(isTapAt(out, c.x, c.y)) << (out.empty() ? -1 : out[1].x) << "," << (out.empty() ? -1 : out[1].y);
    }
}

TEST(TouchInputTest, ADragDoesNothingEvenWhenItComesBack) {
    TouchInput t;
    std::vector<PointerAction> out;
    t.fingerDown(1, 1, nx(300), ny(300), kWide, 0);
    t.fingerMotion(1, 1, nx(360), ny(300), kWide, 100);
    t.fingerMotion(1, 1, nx(301), ny(300), kWide, 200);
    t.fingerUp(1, 1, nx(301), ny(300), kWide, 250, out);
    EXPECT_TRUE(out.empty());
    // The next tap is a tap again.
    t.fingerDown(1, 2, nx(50), ny(60), kWide, 400);
    t.fingerUp(1, 2, nx(50), ny(60), kWide, 450, out);
    EXPECT_TRUE(isTapAt(out, 50, 60));
}

TEST(TouchInputTest, OnlyTheFirstFingerCountsWhileItIsDown) {
    TouchInput t;
    std::vector<PointerAction> out;
    t.fingerDown(1, 1, nx(400), ny(300), kWide, 0);
    t.fingerDown(1, 2, nx(100), ny(100), kWide, 10);  // the other hand rests on the screen
    t.fingerMotion(1, 2, nx(200), ny(200), kWide, 20);
    t.fingerUp(1, 2, nx(200), ny(200), kWide, 30, out);
    EXPECT_TRUE(out.empty()) << "the second finger taps nothing";
    t.fingerDown(1, 3, nx(500), ny(500), kWide, 40);
    t.fingerUp(1, 1, nx(400), ny(300), kWide, 50, out);
    EXPECT_TRUE(isTapAt(out, 400, 300)) << "and spoils nothing of the first";
    out.clear();
    t.fingerDown(1, 5, nx(600), ny(200), kWide, 55);
    t.fingerUp(1, 5, nx(600), ny(200), kWide, 58, out);
    EXPECT_TRUE(isTapAt(out, 600, 200)) << "the hand still resting keeps no later finger from tapping";
    out.clear();
    t.fingerUp(1, 3, nx(500), ny(500), kWide, 60, out);
    EXPECT_TRUE(out.empty()) << "a finger that came while the first was down stays nobody's";
    // The same finger number on another touch screen is another finger.
    t.fingerDown(1, 4, nx(10), ny(10), kWide, 100);
    t.fingerDown(2, 4, nx(20), ny(20), kWide, 110);
    t.fingerUp(2, 4, nx(20), ny(20), kWide, 120, out);
    EXPECT_TRUE(out.empty());
    t.fingerUp(1, 4, nx(10), ny(10), kWide, 130, out);
    EXPECT_TRUE(isTapAt(out, 10, 10));
}

TEST(TouchInputTest, TheMouseEventsMadeOfATouchAreDroppedAndARealMouseKeepsWorking) {
    TouchInput t;
    std::vector<PointerAction> out;
    EXPECT_TRUE(t.mouseEvent(false, true, 0)) << "a mouse (or a pen that comes as one) before any touch";
    EXPECT_TRUE(t.mouseEvent(false, false, 0));
    EXPECT_FALSE(t.mouseEvent(true, false, 0)) << "SDL's own, marked as made from a touch";

    t.fingerDown(1, 1, nx(400), ny(300), kWide, 1000);
    EXPECT_TRUE(t.pointerHidden()) << "the pointer hides for touch";
    EXPECT_FALSE(t.mouseEvent(true, true, 1001));
    EXPECT_FALSE(t.mouseEvent(false, false, 1002)) << "the X server's pointer button for the finger";
    EXPECT_FALSE(t.mouseEvent(false, true, 1003)) << "and its motion";
    t.fingerUp(1, 1, nx(400), ny(300), kWide, 1100, out);
    EXPECT_FALSE(t.mouseEvent(false, false, 1100 + TouchInput::kEmulationGuardMs - 1)) << "late, but the finger's";
    EXPECT_TRUE(t.pointerHidden());

    EXPECT_TRUE(t.mouseEvent(false, true, 1100 + TouchInput::kEmulationGuardMs)) << "a real mouse moves";
    EXPECT_FALSE(t.pointerHidden()) << "and the pointer shows again";
    EXPECT_TRUE(t.mouseEvent(false, false, 1100 + TouchInput::kEmulationGuardMs + 5));
    EXPECT_FALSE(t.mouseEvent(true, false, 9999)) << "SDL's touch mouse is never the mouse";

    // A finger whose release was lost keeps the mouse out only for a while.
    t.fingerDown(1, 9, nx(10), ny(10), kWide, 20000);
    EXPECT_FALSE(t.mouseEvent(false, true, 20000 + TouchInput::kStaleTouchMs - 1));
    EXPECT_TRUE(t.mouseEvent(false, true, 20000 + TouchInput::kStaleTouchMs));
}

}  // namespace
}  // namespace platform::sdl
