// Dwell clicking on the test clock: a resting pointer's ring fills and then it clicks once;
// wandering a little keeps the rest, moving on cancels it; the child's own click counts as the
// click; dialogs' buttons are clicked the same way; a change of what is shown under the pointer
// starts the rest afresh, and a pointer that has never moved never clicks.
#include "ProgramFixture.h"
#include "colouring/Dwell.h"
#include "colouring/Input.h"
#include "colouring/Selection.h"
#include "dialog_support.h"
#include "page/PageList.h"
#include "state/Screen.h"
#include "state/Settings.h"

using namespace colourtest;

namespace {

class DwellTest : public ProgramTest {
protected:
    // Onto the test page with dwelling on, the pointer already used once.
    void startDwell(int ms = 1000)
    {
        showTestPage();
        platform::testing::moveMouse(1, 599);
        pump();
        iDwellTime = ms;
        StartDwell();
        pump();
    }
    static void wait(int ms)
    {
        for (; ms > 0; ms -= 50) {
            platform::clock::advanceMicros(uint64_t(ms < 50 ? ms : 50) * 1000);
            pump();
        }
    }
    static void rest(int x, int y, int ms)
    {
        platform::testing::moveMouse(x, y);
        pump();
        wait(ms);
    }
    // The ring's yellow on the screen round (x, y).
    static int ringYellow(int x, int y)
    {
        const platform::Surface& s = platform::testing::screen();
        int n = 0;
        for (int j = y - 24; j < y + 24; j++)
            for (int i = x - 24; i < x + 24; i++) n += (s.at(i, j) & 0xFFFFFF) == 0xFFDC00u;
        return n;
    }
};

TEST_F(DwellTest, ARestingPointersRingFillsAndThenItClicksThereOnce)
{
    startDwell();
    const int iFirst = iColor;
    rest(400, 300, 500);
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK) << "not yet";
    ASSERT_TRUE(hWndDwellRing) << "the ring shows";
    EXPECT_NEAR(iDwellRingFill, 500, 80);
    const int nHalf = ringYellow(400, 300);
    EXPECT_GT(nHalf, 150);
    wait(200);
    EXPECT_GT(ringYellow(400, 300), nHalf) << "and fills on";
    wait(400);
    EXPECT_EQ(pagePixel(330, 230), iFirst) << "a fill where it rested";
    EXPECT_FALSE(hWndDwellRing);
    EXPECT_EQ(ringYellow(400, 300), 0) << "the ring gone with the click";

    // Still resting there, with another colour chosen: no second click.
    StepColour(1);
    rest(401, 301, 3000);
    EXPECT_EQ(pagePixel(330, 230), iFirst);
    EXPECT_FALSE(hWndDwellRing);
    // Moved away and back: it clicks again.
    rest(500, 300, 100);
    rest(400, 300, 1100);
    EXPECT_EQ(pagePixel(330, 230), iColor);
}

TEST_F(DwellTest, WanderingALittleKeepsTheRestAndMovingOnCancelsIt)
{
    struct {
        const char* name;
        int dx, dy;
        bool filled;
    } cases[] = {{"a head pointer's tremble", 4, -5, true}, {"moved on", 40, 0, false}, {"moved on slowly", 7, 0, false}};
    startDwell();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drawTestPage();
        rest(100, 450, 200);  // somewhere else first
        rest(400, 300, 600);
        rest(400 + c.dx, 300 + c.dy, 500);
        EXPECT_EQ(pagePixel(330 + c.dx, 230 + c.dy) != PIXEL_BLANK, c.filled);
        if (!c.filled) {
            EXPECT_LT(iDwellRingFill, 600) << "the ring began again";
        }
    }
}

TEST_F(DwellTest, NothingTakesAClickOnALineOrOnTheFrameAndOffItDoesNothing)
{
    startDwell();
    rest(70 + 300, 70 + 200, 2000);  // the test page's one line pixel
    EXPECT_FALSE(hWndDwellRing);
    rest(35, 70, 2000);  // the frame between Quit and the first swatch
    EXPECT_FALSE(hWndDwellRing);
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK);

    iDwellTime = 0;
    rest(400, 300, 3000);
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK);
    EXPECT_FALSE(hWndDwellRing);
}

TEST_F(DwellTest, ButtonsAreClickedOnceAndTheChildsOwnClickCountsAsTheClick)
{
    startDwell();
    const BUTTON_SLOT& down = ToolButtons[5];
    ASSERT_EQ(down.id, IDC_DOWN);
    const int iPageBefore = iPage;
    rest(down.x + 20, down.y + 20, 5000);
    EXPECT_EQ(iPage, (iPageBefore + 1) % PAGE_COUNT) << "one page on, however long it rests";

    rest(SwatchButtons[5].x + 20, SwatchButtons[5].y + 20, 1100);
    EXPECT_EQ(iSwatch, 5);

    // A child who can click: the click is the click, and the rest after it clicks nothing.
    showTestPage();
    rest(400, 300, 100);
    platform::testing::click(400, 300);
    pump();
    const int iClicked = pagePixel(330, 230);
    EXPECT_EQ(iClicked, iColor);
    StepColour(1);
    wait(3000);
    EXPECT_EQ(pagePixel(330, 230), iClicked);
}

TEST_F(DwellTest, APointerThatHasNeverMovedNeverClicks)
{
    // A child at the keyboard: the window comes up under a pointer lying there, which reports
    // itself only after the watch has begun.
    showTestPage();
    iDwellTime = 1000;
    StartDwell();
    pump();
    platform::testing::moveMouse(400, 300);
    pump();
    wait(3000);
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK);
    EXPECT_FALSE(hWndDwellRing);
    // Once it has moved it clicks like any other.
    rest(420, 300, 1100);
    EXPECT_EQ(pagePixel(350, 230), iColor);
}

TEST_F(DwellTest, AChangeUnderTheRestingPointerStartsTheRestAfresh)
{
    // The sky of the pages from disk and the test page's blank both take a click there.
    const int X = 700, Y = 120, PX = X - PAGE_LEFT, PY = Y - PAGE_TOP;
    auto expectAFullRestAfter = [&](const char* lpszChange) {
        SCOPED_TRACE(lpszChange);
        ASSERT_EQ(iScreenState, SCREEN_PAGE);
        const int iBefore = pagePixel(PX, PY);
        ASSERT_NE(iBefore, PIXEL_LINE);
        ASSERT_NE(iBefore, iColor);
        wait(750);
        EXPECT_EQ(pagePixel(PX, PY), iBefore) << "clicked before a full rest on what is shown now";
        wait(350);
        EXPECT_EQ(pagePixel(PX, PY), iColor) << "and clicked after it";
    };

    // Left on the title screen with Return; the page took a while to come.
    platform::testing::moveMouse(1, 599);
    pump();
    iDwellTime = 1000;
    StartDwell();
    rest(X, Y, 600);
    PostMessageA(hWndMain, WM_COMMAND, IDC_OK, 0);
    platform::clock::advanceMicros(600000);
    pump();
    expectAFullRestAfter("the title to the page");

    showTestPage();
    rest(X + 20, Y, 50);
    rest(X, Y, 600);
    SendMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    expectAFullRestAfter("a page turn");

    showTestPage();
    rest(X + 20, Y, 50);
    rest(X, Y, 600);
    FillPageAt(5, 5);  // the closed-off box in the corner, from the keyboard
    ASSERT_EQ(pagePixel(5, 5), iColor);
    expectAFullRestAfter("a fill elsewhere");
}

TEST_F(DwellTest, ADialogsButtonIsClickedByResting)
{
    startDwell();
    const BUTTON_SLOT& info = ToolButtons[3];
    ASSERT_EQ(info.id, IDC_INFO);
    bool opened = false;
    DialogScript script{[&](HWND dlg) {
        opened = true;
        RECT rc = windowRect(GetDlgItem(dlg, IDOK));
        platform::testing::moveMouse((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }};
    // The dialog's loop waits on the test clock a tick at a time while the pointer rests.
    for (int i = 0; i < 40; i++) script.add([](HWND) { platform::clock::advanceMicros(50000); });
    rest(info.x + 20, info.y + 20, 1100);
    EXPECT_TRUE(opened) << "Info opened by resting on it";
    EXPECT_EQ(bBusy, 0) << "and closed by resting on its Done";
    EXPECT_FALSE(script.finished()) << "within the time the steps gave";
}

}  // namespace
