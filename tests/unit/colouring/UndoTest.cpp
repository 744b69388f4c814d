// Undo and redo on the running program, driven by the keys a parent would press: sequences of
// fills, clears, undos, redos and page turns, each ending on a page that must equal one of the
// states the sequence went through; the sounds; the keys refused while a fill runs; the bound on
// memory across pages.
#include <map>

#include "ProgramFixture.h"

using namespace colourtest;

namespace {

using Page = std::vector<BYTE>;
Page pageNow() { return Page(lpDib, lpDib + PAGE_IMAGE_BYTES); }

class UndoTest : public ProgramTest {
protected:
    // One step of a sequence:
    //   'a' fill the top-left box, 'b' fill the big area, each time in a colour not used yet
    //   'c' Clear,  'u' Ctrl+Z,  'U' Backspace,  'r' Ctrl+Y,  'R' Ctrl+Shift+Z
    //   't' turn to the next page and back
    // The page after each fill and clear is kept, numbered from 1; 0 is the page before any.
    void run(const std::string& steps)
    {
        states.assign(1, pageNow());
        for (char s : steps) {
            switch (s) {
            case 'a':
            case 'b':
                iColor = nextColour++;
                platform::testing::click(s == 'a' ? 75 : 400, s == 'a' ? 75 : 300);
                break;
            case 'c': platform::testing::typeChar('c'); break;
            case 'u': platform::testing::pressKeyWith({VK_CONTROL}, 'Z'); break;
            case 'U': platform::testing::pressKey(VK_BACK); break;
            case 'r': platform::testing::pressKeyWith({VK_CONTROL}, 'Y'); break;
            case 'R': platform::testing::pressKeyWith({VK_CONTROL, VK_SHIFT}, 'Z'); break;
            case 't':
                PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
                pump();
                PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0);
                break;
            }
            pump();
            if (s == 'a' || s == 'b' || s == 'c')
                states.push_back(pageNow());
        }
    }
    int stateNow() const
    {
        Page now = pageNow();
        for (size_t i = states.size(); i-- > 0;)
            if (states[i] == now)
                return int(i);
        return -1;
    }
    std::vector<Page> states;
    int nextColour = 30;
};

struct Sequence {
    const char* steps;
    int state;  // the page at the end equals states[state]
    const char* why;
};

class UndoSequences : public UndoTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(UndoSequences, EndOnTheRightPage)
{
    showTestPage();
    run(GetParam().steps);
    EXPECT_EQ(stateNow(), GetParam().state) << GetParam().steps << ": " << GetParam().why;
    EXPECT_EQ(iPage, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UndoSequences,
    ::testing::Values(Sequence{"ab", 2, "two fills"}, Sequence{"abu", 1, "the last fill undone"},
                      Sequence{"abuu", 0, "both undone"}, Sequence{"abuuu", 0, "nothing more to undo"},
                      Sequence{"abuur", 1, "the first redone"}, Sequence{"abuurr", 2, "both redone"},
                      Sequence{"abuurrr", 2, "nothing more to redo"}, Sequence{"abUU", 0, "Backspace undoes too"},
                      Sequence{"abuuR", 1, "Ctrl+Shift+Z redoes"}, Sequence{"abuar", 3, "a new fill drops the redo"},
                      Sequence{"abc", 3, "the clear"}, Sequence{"abcu", 2, "the clear undone: the colours are back"},
                      Sequence{"abcuur", 2, "and redone"}, Sequence{"abcur", 3, "the clear redone"},
                      Sequence{"abtu", 1, "a turn of the page keeps the history"},
                      Sequence{"abuutrr", 2, "and the steps to redo"}, Sequence{"abtc", 3, "a clear after the turn"},
                      Sequence{"abtcuu", 1, "undone across the turn"}),
    [](const auto& info) { return std::string(info.param.steps); });

TEST_F(UndoTest, UndoAndRedoSoundAndDrawAtOnceAndClearWorksAgain)
{
    showTestPage();
    run("ac");
    ASSERT_EQ(bPageClear, 1);
    forget();
    const int presents = platform::testing::presentCount();
    platform::testing::pressKeyWith({VK_CONTROL}, 'Z');
    pump();
    ASSERT_EQ(stateNow(), 1);
    EXPECT_GT(platform::testing::presentCount(), presents) << "the page drawn again";
    const PALETTEENTRY& c = LogPalette[30];
    EXPECT_EQ(platform::testing::screen().at(75, 75), uint32_t(c.peRed) << 16 | uint32_t(c.peGreen) << 8 | c.peBlue)
        << "the first fill's colour on screen again";
    EXPECT_EQ(bPageClear, 0) << "the colours are back, so Clear can wipe them";
    platform::testing::pressKeyWith({VK_CONTROL}, 'Y');
    pump();
    auto h = heard();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].id, SND_UNDO);
    EXPECT_EQ(h[1].id, SND_REDO);
    EXPECT_EQ(h[1].kind, platform::testing::SoundRecord::Kind::Play);
    EXPECT_EQ(bPageClear, 1) << "a clear redone";

    forget();
    run("");
    platform::testing::pressKeyWith({VK_CONTROL}, 'Y');
    pump();
    EXPECT_TRUE(heard().empty()) << "nothing to redo: silence";
}

TEST_F(UndoTest, NothingIsUndoneWhileAFillRunsNorByZAlone)
{
    showTestPage();
    {
        // The big area takes many frames; the keys come while it runs, and Ctrl is let go then.
        AtFirstPump during([] {
            platform::testing::pressKeyWith({VK_CONTROL}, 'Z');
            platform::testing::pressKey(VK_BACK);
        });
        run("b");
    }
    EXPECT_EQ(stateNow(), 1) << "the fill stands";
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0) << "Ctrl was let go during the fill";
    platform::testing::pressKey('Z');
    platform::testing::pressKey('Y');
    pump();
    EXPECT_EQ(stateNow(), 1) << "Z and Y without Ctrl";
    ASSERT_NE(pagePixel(330, 230), PIXEL_BLANK);
    run("u");
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK) << "the fill was kept as one step";
}

TEST_F(UndoTest, TheMemoryBoundDropsTheOldestStepsOfAllPages)
{
    showTestPage();
    run("a");
    const SIZE_T oneBox = dwUndoBytes;
    ASSERT_GT(oneBox, 0u);
    ASSERT_LT(oneBox, 400u) << "a 10 x 10 box is ten runs";
    // Room for three boxes: the fourth fill pushes out the oldest, which is on page 0.
    dwUndoLimit = 3 * oneBox;
    PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    pump();
    ASSERT_EQ(iPage, 1);
    drawTestPage();
    run("aaa");
    EXPECT_LE(dwUndoBytes, dwUndoLimit);
    run("uuu");
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK) << "page 1 back to before its first fill";
    run("r");
    forget();
    PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0);
    pump();
    ASSERT_EQ(iPage, 0);
    ASSERT_NE(pagePixel(5, 5), PIXEL_BLANK) << "page 0 as it was left";
    run("u");
    EXPECT_TRUE(heard().empty()) << "page 0's step was the oldest";
    EXPECT_NE(pagePixel(5, 5), PIXEL_BLANK);

    // A step larger than the whole bound is not kept at all.
    dwUndoLimit = oneBox / 2;
    run("a");
    EXPECT_EQ(dwUndoBytes, 0u);
    forget();
    run("u");
    EXPECT_TRUE(heard().empty());
}

TEST_F(UndoTest, AHistoryThatNoLongerMatchesThePageIsDropped)
{
    showTestPage();
    run("a");
    // As when the page could not be saved on leaving and comes back as it was on disk.
    lpDib[size_t(PAGE_HEIGHT - 1 - 5) * PAGE_WIDTH + 5] = PIXEL_BLANK;
    forget();
    run("u");
    EXPECT_TRUE(heard().empty());
}

}  // namespace
