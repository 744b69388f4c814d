// Colouring without a mouse: the page's areas in reading order, the highlight that shows one
// on the screen only, Enter and Space filling it as a click would, and Left and Right stepping
// the colour across the families.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ProgramFixture.h"
#include "colouring/Highlight.h"
#include "colouring/PageAreas.h"
#include "music/Waves.h"

using namespace colourtest;

namespace {

// Each test gets a freshly reset program from the fixture, so the keys start with no highlight and
// with the first colour, 29 (family 1, slot 0).
class KeyboardTest : public ProgramTest {};

// The page is stored bottom row first, so y counted from the top is turned round: on a page 460
// high, (0, 0) lies at the start of row 459. A reference comes back, so tests can draw through it.
inline BYTE& pageAt(int x, int y) { return lpDib[size_t(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; }

// A closed box of lines w x h with its top-left corner at (x, y).
void box(int x, int y, int w, int h)
{
    // The lines lie inside w x h, so the blank paper within is (w - 2) x (h - 2) and its first
    // pixel is (x + 1, y + 1): box(100, 50, 20, 20) gives an area starting at (101, 51).
    for (int i = 0; i < w; i++) pageAt(x + i, y) = pageAt(x + i, y + h - 1) = PIXEL_LINE;
    for (int i = 0; i < h; i++) pageAt(x, y + i) = pageAt(x + w - 1, y + i) = PIXEL_LINE;
}

struct Pt {
    int x, y;
    // Needed to compare whole vectors of points in one expectation.
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

struct OrderCase {
    const char* name;
    void (*draw)();
    // Must not be empty, as the first entry is used again for the step that wraps round.
    std::vector<Pt> firstPixels;  // of the areas, in the order Tab visits them
};

TEST_F(KeyboardTest, AreasComeInReadingOrderByTheirFirstPixelAndTinyOnesAreSkipped)
{
    showTestPage();
    const OrderCase cases[] = {
        {"the corner boxes and the paper round them", drawTestPage, {{0, 0}, {11, 0}, {650, 450}}},
        {"a box higher up comes first even when it stands to the right",
         [] {
             std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
             box(100, 50, 20, 20);
             box(20, 60, 20, 20);
         },
         {{0, 0}, {101, 51}, {21, 61}}},
        {"on one row the left box first; a box of 2 x 2 inside is passed over",
         [] {
             std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
             // Drawn after the box to its right, so the order found can't come from the order of
             // drawing.
             box(300, 100, 30, 30);
             box(200, 100, 30, 30);
             box(400, 300, 4, 4);
             box(500, 300, 5, 5);  // 3 x 3 inside: small, but a click reaches it
         },
         {{0, 0}, {201, 101}, {301, 101}, {501, 301}}},
        {"areas touching only at a corner are two, as the fill sees them",
         [] {
             std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
             // The two full lines cut the page into quarters. Their first pixels share row 0 and
             // row 231 in pairs, so the order must go left to right within a row before going
             // down.
             for (int y = 0; y < PAGE_HEIGHT; y++) pageAt(330, y) = PIXEL_LINE;
             for (int x = 0; x < PAGE_WIDTH; x++) pageAt(x, 230) = PIXEL_LINE;
         },
         {{0, 0}, {331, 0}, {0, 231}, {331, 231}}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw();
        std::vector<Pt> seen;
        // One press more than there are areas: an area too many would turn up where the first is
        // expected again, and one too few would wrap early.
        for (size_t i = 0; i < c.firstPixels.size() + 1; i++) {
            platform::testing::pressKey(VK_TAB);
            pump();
            ASSERT_EQ(nHighlightAreas, 1);
            seen.push_back({lpPageAreas[iHighlightFirst].x, lpPageAreas[iHighlightFirst].y});
        }
        std::vector<Pt> want = c.firstPixels;
        want.push_back(c.firstPixels[0]);  // and round again
        EXPECT_EQ(seen, want);
        // The next case expects its first Tab to land on its own first area, so no highlight may
        // carry over.
        EndHighlight();
    }
}

TEST_F(KeyboardTest, TheHighlightIsOnTheScreenOnlyAndEnterFillsItAsAClickWould)
{
    showTestPage();
    std::vector<BYTE> before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    platform::testing::pressKey(VK_TAB);
    platform::testing::pressKey(VK_TAB);
    pump();
    ASSERT_EQ(iHighlightFirst, 1) << "the paper round the boxes";
    EXPECT_TRUE(std::equal(before.begin(), before.end(), lpDib)) << "the page itself is untouched";
    const platform::Surface& s = platform::testing::screen();
    // The page's (0, 0) is shown at screen (70, 70), so this is page pixel (12, 0), on the top row
    // just right of the corner box's line. The mask leaves out the top byte.
    EXPECT_EQ(s.at(70 + 12, 70 + 0) & 0xFFFFFF, 0xFFDC00u) << "striped in yellow along its edge";
    int nStriped = 0;
    // These bounds are the whole 660 x 460 page as it lies on the screen.
    for (int y = 70; y < 530; y++)
        for (int x = 70; x < 730; x++) nStriped += s.at(x, y) == 0xFFDC00u;
    EXPECT_GT(nStriped, 1000);

    // Drops the sounds made so far, so that the first one heard below comes from Enter.
    forget();
    platform::testing::pressKey(VK_RETURN);
    pump();
    EXPECT_EQ(pagePixel(400, 300), 29);
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK) << "the box in the corner keeps its paper";
    auto h = heard();
    ASSERT_FALSE(h.empty());
    EXPECT_LE(h[0].id, 34) << "a fill's opening sound";
    EXPECT_EQ(bPageClear, 0);

    // Taken back as a clicked fill is.
    platform::testing::pressKey(VK_BACK);
    pump();
    EXPECT_EQ(pagePixel(400, 300), PIXEL_BLANK);

    // Shift+Tab goes backwards; Space fills as Enter does.
    platform::testing::pressKeyWith({VK_SHIFT}, VK_TAB);
    pump();
    // The highlight stayed on area 1 through the fill and the undo, so one step back reaches the
    // corner box.
    ASSERT_EQ(iHighlightFirst, 0);
    platform::testing::pressKey(VK_SPACE);
    pump();
    EXPECT_EQ(pagePixel(5, 5), 29);
    EXPECT_EQ(pagePixel(400, 300), PIXEL_BLANK);
}

// Yellow stripe pixels on the screen inside the page rectangle given in page points.
int yellowIn(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive. Only the yellow of the stripes is counted, not their dark
    // part.
    const platform::Surface& s = platform::testing::screen();
    int n = 0;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++) n += (s.at(70 + x, 70 + y) & 0xFFFFFF) == 0xFFDC00u;
    return n;
}

TEST_F(KeyboardTest, AfterAFillFromTheKeysTheAreaShowsItsColourUntilTheNextStep)
{
    showTestPage();
    std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
    box(200, 100, 60, 40);  // a leaf's size
    // Writing to the page's memory doesn't redraw it; the screen needs this to show the new
    // drawing.
    InvalidateRect(hWndMain, NULL, FALSE);
    platform::testing::pressKey(VK_TAB);
    platform::testing::pressKey(VK_TAB);
    pump();
    ASSERT_EQ(lpPageAreas[iHighlightFirst].x, 201);
    // Exactly the 58 x 38 pixels inside the box's lines.
    const int nBefore = yellowIn(201, 101, 259, 139);
    platform::testing::pressKey(VK_RETURN);
    pump();
    ASSERT_EQ(pagePixel(230, 120), 29);
    const int nAfter = yellowIn(201, 101, 259, 139);
    EXPECT_GT(nAfter, 0) << "its edge still says where the keys are";
    EXPECT_LT(nAfter * 3, nBefore) << "the stripes thin to its edge";
    // One pixel less on each side than the counts above, so any yellow left must lie in the
    // outermost ring of the area.
    EXPECT_EQ(yellowIn(202, 102, 258, 138), 0) << "inside the edge, all of it shows its colour";
    // The next step stripes as before; back on the filled one, its stripes are whole again.
    platform::testing::pressKey(VK_TAB);
    // There are two areas, so Tab wraps from the box to the paper and Shift+Tab comes back to the
    // box.
    platform::testing::pressKeyWith({VK_SHIFT}, VK_TAB);
    pump();
    EXPECT_EQ(yellowIn(201, 101, 259, 139), nBefore);
}

TEST_F(KeyboardTest, AnAreaThatClosesInManyOthersIsStripedAlongItsOuterEdgeOnly)
{
    // Two boxes are still striped round and three no longer are, which pins down where the change
    // comes; six checks that it stays so.
    struct {
        int nBoxes;
        bool roundTheBoxes;
    } cases[] = {{2, true}, {3, false}, {6, false}};
    showTestPage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBoxes);
        std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
        for (int i = 0; i < c.nBoxes; i++) box(60 + 90 * i, 200, 40, 40);  // houses in the sky
        InvalidateRect(hWndMain, NULL, FALSE);
        platform::testing::pressKey(VK_TAB);
        pump();
        ASSERT_EQ(iHighlightFirst, 0) << "the sky comes first";
        EXPECT_GT(yellowIn(0, 0, 660, 4), 300) << "striped along the page's edge";
        // The 48 x 48 square less the 40 x 40 box leaves a ring 4 pixels wide round the first box,
        // which belongs to the sky.
        const int nRound = yellowIn(56, 196, 104, 244) - yellowIn(60, 200, 100, 240);
        if (c.roundTheBoxes)
            EXPECT_GT(nRound, 100);
        else
            EXPECT_EQ(nRound, 0) << "nothing round the houses: they are not what is highlighted";
        EndHighlight();
    }
}

TEST_F(KeyboardTest, ANarrowAreaKeepsItsColourShowingInsideItsStripes)
{
    showTestPage();
    std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
    box(300, 100, 12, 12);  // 10 x 10 inside: the size of a flower's petal
    for (int y = 101; y < 111; y++)
        for (int x = 301; x < 311; x++) pageAt(x, y) = 29;
    InvalidateRect(hWndMain, NULL, FALSE);
    pump();
    // The screen holds colours, not the page's index 29, so what the petal looks like is taken
    // before the highlight covers it.
    std::vector<uint32_t> coloured;
    for (int y = 101; y < 111; y++)
        for (int x = 301; x < 311; x++) coloured.push_back(platform::testing::screen().at(70 + x, 70 + y));
    platform::testing::pressKey(VK_TAB);
    platform::testing::pressKey(VK_TAB);
    pump();
    ASSERT_EQ(lpPageAreas[iHighlightFirst].x, 301);
    const platform::Surface& s = platform::testing::screen();
    int nShowing = 0, nStriped = 0;
    // i runs in the same row order as the capture above, so each pixel is compared with itself.
    for (int y = 101, i = 0; y < 111; y++)
        for (int x = 301; x < 311; x++, i++) {
            nShowing += s.at(70 + x, 70 + y) == coloured[size_t(i)];
            nStriped += (s.at(70 + x, 70 + y) & 0xFFFFFF) == 0xFFDC00u;
        }
    EXPECT_GE(nShowing, 30) << "a third of it still shows the colour it was given";
    EXPECT_GT(nStriped, 10) << "and it is plainly the one highlighted";
}

TEST_F(KeyboardTest, AClickEndsTheHighlightAndANewPageHasNone)
{
    showTestPage();
    platform::testing::pressKey(VK_TAB);
    pump();
    ASSERT_EQ(nHighlightAreas, 1);
    // Screen (400, 300) is page (330, 230), in the paper, while the highlight was on the corner
    // box.
    platform::testing::click(400, 300);
    pump();
    EXPECT_EQ(nHighlightAreas, 0);
    EXPECT_EQ(pagePixel(330, 230), 29) << "the click filled where it was";
    platform::testing::pressKey(VK_RETURN);
    pump();
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK) << "Enter with nothing shown fills nothing";

    // Highlights an area again, so that turning the page has something to end.
    platform::testing::pressKey(VK_TAB);
    pump();
    platform::testing::pressKey(VK_NEXT);
    pump();
    EXPECT_EQ(nHighlightAreas, 0);
}

struct StepCase {
    int family, swatch, key;
    int wantFamily, wantSwatch;
};

TEST_F(KeyboardTest, LeftAndRightStepTheColourAcrossTheFamiliesWithTheClick)
{
    showTestPage();
    // Besides plain steps, these cross a family's end both ways and wrap round the whole palette:
    // right from family 7, slot 27 goes from colour 224 to colour 1.
    const StepCase cases[] = {
        {1, 5, VK_RIGHT, 1, 6},  {1, 5, VK_LEFT, 1, 4},  {1, 27, VK_RIGHT, 2, 0},
        {2, 0, VK_LEFT, 1, 27}, {7, 27, VK_RIGHT, 0, 0}, {0, 0, VK_LEFT, 7, 27},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " slot " << c.swatch);
        iFamily = c.family;
        iSwatch = c.swatch;
        // The three are set by hand and must agree: family 2, slot 0 is 28 * 2 + 0 + 1 = 57.
        iColor = 28 * c.family + c.swatch + 1;
        forget();
        platform::testing::pressKey(c.key);
        pump();
        EXPECT_EQ(iFamily, c.wantFamily);
        EXPECT_EQ(iSwatch, c.wantSwatch);
        EXPECT_EQ(iColor, 28 * c.wantFamily + c.wantSwatch + 1);
        auto h = heard();
        ASSERT_FALSE(h.empty());
        EXPECT_EQ(h.back().id, SND_CLICK);
        // The tab and the swatch now chosen are drawn so.
        auto drew = [&](int id) {
            // Looks only at buttons drawn since forget(), so earlier drawing can't satisfy it.
            return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.id == id; });
        };
        EXPECT_TRUE(drew(IDC_SWATCH + c.wantSwatch));
        if (c.wantFamily != c.family) {
            EXPECT_TRUE(drew(IDC_FAMILY + c.wantFamily));
        }
    }
}

}  // namespace
