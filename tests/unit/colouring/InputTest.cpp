// The child's pointer and keys on the running program: where the page begins and ends, what a
// click does, input made while a fill runs, Clear, and the keys that stand in for buttons.
#include <algorithm>
#include <set>

#include "ProgramFixture.h"
#include "music/MidiManager.h"
#include "state/Settings.h"

using namespace colourtest;
using platform::testing::currentCursor;
using platform::testing::SoundRecord;

namespace {

class InputTest : public ProgramTest {};

// Window points at the page's edges: the cursor over them, and what a click there fills.
struct EdgeCase {
    int x, y;
    bool onPage;
    int filledX, filledY;  // the page point whose box a click fills, when on the page
};

class PageEdges : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PageEdges, TheCursorAndTheClickAgreeOnWhereThePageIs)
{
    const EdgeCase& c = GetParam();
    showTestPage();
    platform::testing::moveMouse(400, 300);
    pump();
    ASSERT_EQ(currentCursor(), hEditCursor);
    platform::testing::moveMouse(c.x, c.y);
    pump();
    EXPECT_EQ(currentCursor(), c.onPage ? hEditCursor : hArrowCursor);

    forget();
    platform::testing::click(c.x, c.y);
    pump();
    if (!c.onPage) {
        EXPECT_TRUE(platform::testing::sounds().empty());
        EXPECT_EQ(std::count(lpDib, lpDib + PAGE_IMAGE_BYTES, BYTE(29)), 0);
        return;
    }
    EXPECT_EQ(pagePixel(c.filledX, c.filledY), 29);
    EXPECT_EQ(std::count(lpDib, lpDib + PAGE_IMAGE_BYTES, BYTE(29)), 100) << "the 10 x 10 box alone";
    EXPECT_EQ(currentCursor(), hEditCursor) << "back after the fill";
}

INSTANTIATE_TEST_SUITE_P(Bounds, PageEdges,
                         ::testing::Values(EdgeCase{69, 75, false, 0, 0}, EdgeCase{75, 69, false, 0, 0},
                                           EdgeCase{70, 70, true, 0, 0}, EdgeCase{729, 529, true, 659, 459},
                                           EdgeCase{730, 525, false, 0, 0}, EdgeCase{725, 530, false, 0, 0}));

TEST_F(InputTest, OnTheIntroScreenMovingThePointerLeavesTheCursorAlone)
{
    const HCURSOR before = currentCursor();
    platform::testing::moveMouse(400, 300);
    platform::testing::moveMouse(10, 10);
    pump();
    EXPECT_EQ(currentCursor(), before);
    EXPECT_EQ(hCurCursor, hArrowCursor);
}

TEST_F(InputTest, AClickOnALineOrOnTheSameColourStartsNothing)
{
    showTestPage();
    platform::testing::click(70 + 300, 70 + 200);
    pump();
    EXPECT_TRUE(platform::testing::sounds().empty());
    EXPECT_EQ(std::count(lpDib, lpDib + PAGE_IMAGE_BYTES, BYTE(29)), 0);

    platform::testing::click(75, 75);
    pump();
    ASSERT_EQ(std::count(lpDib, lpDib + PAGE_IMAGE_BYTES, BYTE(29)), 100);
    forget();
    const int presents = platform::testing::presentCount();
    platform::testing::click(76, 76);
    pump();
    EXPECT_TRUE(platform::testing::sounds().empty());
    EXPECT_EQ(platform::testing::presentCount(), presents) << "no frame drawn";
    EXPECT_EQ(currentCursor(), hEditCursor) << "no hourglass";
}

// Input made while a long fill runs, after a page-screen paint in the middle of it, is lost;
// the cursor is right afterwards for wherever the pointer was left.
struct MeddleCase {
    const char* name;
    int pointerX, pointerY;  // where the meddler leaves the pointer
    bool overPage;
};
class InputDuringAFill : public InputTest, public ::testing::WithParamInterface<MeddleCase> {};

inline const MeddleCase* meddle;
inline HCURSOR cursorDuringFill;

LRESULT CALLBACK meddlerProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COUNTED) {
        InvalidateRect(hWndMain, nullptr, FALSE);
        UpdateWindow(hWndMain);  // a page-screen paint while the fill runs
        cursorDuringFill = currentCursor();
        platform::testing::click(75, 75);  // the closed box in the top-left
        platform::testing::typeChar('c');
        platform::testing::pressKey(VK_NEXT);
        platform::testing::click(FamilyTabs[5].x + 20, FamilyTabs[5].y + 20);
        platform::testing::moveMouse(meddle->pointerX, meddle->pointerY);
    }
    return DefWindowProcA(h, m, w, l);
}

TEST_P(InputDuringAFill, IsDiscardedAndTheCursorIsRightAfterwards)
{
    meddle = &GetParam();
    showTestPage();
    WNDCLASSA wc{};
    wc.lpfnWndProc = meddlerProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "Meddler";
    RegisterClassA(&wc);
    HWND meddler = CreateWindowExA(0, "Meddler", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, hInst, NULL);

    platform::testing::click(400, 300);
    PostMessageA(meddler, WM_COUNTED, 0, 0);
    pump();

    EXPECT_EQ(cursorDuringFill, hWaitCursor);
    EXPECT_EQ(pagePixel(400 - 70, 300 - 70), 29);
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK) << "the click during the fill filled nothing";
    EXPECT_EQ(iPage, 0);
    EXPECT_EQ(iFamily, 1);
    for (const auto& h : heard())
        if (h.kind != SoundRecord::Kind::Stop) {
            EXPECT_TRUE(h.id >= SND_FILL_FIRST && h.id <= SND_LONG_FILL) << "played effect " << h.id;
        }
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(currentCursor(), meddle->overPage ? hEditCursor : hArrowCursor);
    DestroyWindow(meddler);
}

INSTANTIATE_TEST_SUITE_P(Pointer, InputDuringAFill,
                         ::testing::Values(MeddleCase{"LeftOverThePage", 500, 400, true},
                                           MeddleCase{"LeftOnTheBorder", 62, 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

int clearsHeard()
{
    int n = 0;
    for (const auto& h : heard())
        n += h.kind == SoundRecord::Kind::Play && h.id == SND_CLEAR;
    return n;
}

TEST_F(InputTest, ASecondClearInARowDoesNothingUntilAFillOrAnotherPage)
{
    showTestPage();
    platform::testing::typeChar('c');
    pump();
    EXPECT_EQ(clearsHeard(), 1);
    EXPECT_EQ(bPageClear, 1);
    EXPECT_EQ(currentCursor(), hArrowCursor) << "the pointer never came over the page";

    platform::testing::typeChar('C');
    pump();
    EXPECT_EQ(clearsHeard(), 1) << "the second Clear in a row";

    platform::testing::click(75, 75);
    pump();
    platform::testing::typeChar('c');
    pump();
    EXPECT_EQ(clearsHeard(), 2) << "after a fill";
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK);

    platform::testing::pressKey(VK_NEXT);
    pump();
    ASSERT_EQ(iPage, 1);
    platform::testing::typeChar('c');
    pump();
    EXPECT_EQ(clearsHeard(), 3) << "on the next page";
}

// Letters in either case and the virtual keys act only on their own screen: on it they flash
// their button (drawn pressed, then released) and post its command.
struct KeyCase {
    const char* name;
    char ch;   // a character typed, or 0
    int vk;    // else a virtual key pressed
    bool onIntro;
    int command;
};
class Keys : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

void hit(const KeyCase& k)
{
    if (k.ch)
        platform::testing::typeChar(k.ch);
    else
        platform::testing::pressKey(k.vk);
    platform::testing::pumpMessages();
}

TEST_P(Keys, ActOnlyOnTheirScreen)
{
    const KeyCase& k = GetParam();
    swallowCommands = true;
    hit(k);
    std::vector<int> ids;
    for (const auto& c : commands)
        ids.push_back(c.id);
    EXPECT_EQ(ids, k.onIntro ? std::vector<int>{k.command} : std::vector<int>{}) << "on the intro";

    swallowCommands = false;
    showTestPage();
    swallowCommands = true;
    hit(k);
    ids.clear();
    for (const auto& c : commands)
        ids.push_back(c.id);
    EXPECT_EQ(ids, k.onIntro ? std::vector<int>{} : std::vector<int>{k.command}) << "on the page";
    if (!k.onIntro) {
        std::vector<std::pair<int, bool>> flashes;
        for (const auto& d : drawn)
            flashes.push_back({d.id, d.selected});
        const std::vector<std::pair<int, bool>> expected{{k.command, true}, {k.command, false}};
        EXPECT_EQ(flashes, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    ::testing::Values(KeyCase{"c", 'c', 0, false, IDC_CLEAR}, KeyCase{"C", 'C', 0, false, IDC_CLEAR},
                      KeyCase{"i", 'i', 0, false, IDC_INFO}, KeyCase{"I", 'I', 0, false, IDC_INFO},
                      KeyCase{"p", 'p', 0, false, IDC_PRINT}, KeyCase{"P", 'P', 0, false, IDC_PRINT},
                      KeyCase{"q", 'q', 0, false, IDC_QUIT}, KeyCase{"Q", 'Q', 0, false, IDC_QUIT},
                      KeyCase{"Enter", 0, VK_RETURN, true, IDC_OK}, KeyCase{"Space", 0, VK_SPACE, true, IDC_OK},
                      KeyCase{"PageUp", 0, VK_PRIOR, false, IDC_UP}, KeyCase{"Up", 0, VK_UP, false, IDC_UP},
                      KeyCase{"PageDown", 0, VK_NEXT, false, IDC_DOWN},
                      KeyCase{"Down", 0, VK_DOWN, false, IDC_DOWN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, OtherKeysDoNothing)
{
    showTestPage();
    swallowCommands = true;
    for (char ch : {'x', '1', 'o'})
        platform::testing::typeChar(ch);
    for (int vk : {VK_ESCAPE, VK_HOME, VK_END})
        platform::testing::pressKey(vk);
    pump();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(drawn.empty());
}

// M switches the music on either screen, once per press: a key the keyboard repeats while it is
// held does not switch it back and forth.
TEST_F(InputTest, MSwitchesTheMusicOncePerPressOnEitherScreen)
{
    MidiManager.bInitialized = 0;
    bMusicOn = 1;
    platform::testing::typeChar('m');
    pump();
    EXPECT_EQ(bMusicOn, 0) << "on the intro";
    const LPARAM repeated = 1 | (LPARAM('m') << 16) | (LPARAM(1) << 30);
    for (int i = 0; i < 5; i++)
        PostMessageA(hWndMain, WM_CHAR, 'm', repeated);
    pump();
    EXPECT_EQ(bMusicOn, 0) << "held down";
    showTestPage();
    platform::testing::typeChar('M');
    pump();
    EXPECT_EQ(bMusicOn, 1) << "on the page";
    bMusicOn = 0;
    ASSERT_EQ(ReadSettings(), 1);
    EXPECT_EQ(bMusicOn, 1) << "kept in the data folder";
    EXPECT_TRUE(commands.empty()) << "no button stands for it";
}

// The button is held down 125 ms; Quit then waits another 125 ms before its command is posted.
TEST_F(InputTest, QuitPausesAgainAfterTheFlashOthersPostAtOnce)
{
    showTestPage();
    swallowCommands = true;
    for (char ch : {'q', 'c'}) {
        forget();
        platform::testing::typeChar(ch);
        pump();
        ASSERT_EQ(drawn.size(), 2u);
        ASSERT_EQ(commands.size(), 1u);
        const uint64_t held = drawn[1].at - drawn[0].at;
        const uint64_t after = commands[0].at - drawn[1].at;
        EXPECT_GE(held, 125000u) << ch;
        EXPECT_LE(held, 125000u + tickStart(1)) << ch;
        if (ch == 'q') {
            EXPECT_GE(after, 125000u);
            EXPECT_LE(after, 125000u + tickStart(1));
        } else {
            EXPECT_EQ(after, 0u);
        }
    }
}

}  // namespace
