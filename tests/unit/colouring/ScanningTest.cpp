// One-switch scanning on the test clock: the steps through the colours and the areas, what a
// press takes, the slow press that meant what was shown a moment before, and the groups of a
// page with many areas.
#include <vector>

#include "ProgramFixture.h"
#include "colouring/Highlight.h"
#include "colouring/PageAreas.h"
#include "colouring/Scanning.h"
#include "state/Settings.h"

using namespace colourtest;

namespace {

class ScanningTest : public ProgramTest {
protected:
    // The page screen up with scanning at one step a second, started a moment after a tick.
    void startScanning()
    {
        showTestPage();
        iScanStep = 1000;
        StartScanning();
        pump();
    }
    // The clock moved on as it runs, so that no tick of the step timer is run together.
    static void wait(int ms)
    {
        for (; ms > 0; ms -= 50) {
            platform::clock::advanceMicros(uint64_t(ms < 50 ? ms : 50) * 1000);
            pump();
        }
    }
    // The pixels in yellow or in the stripes' black in the 4 pixels round a button.
    static int bandPixels(const BUTTON_SLOT& b)
    {
        const platform::Surface& s = platform::testing::screen();
        int n = 0;
        for (int y = b.y - 4; y < b.y + b.cy + 4; y++)
            for (int x = b.x - 4; x < b.x + b.cx + 4; x++) {
                if (x >= b.x && x < b.x + b.cx && y >= b.y && y < b.y + b.cy) continue;
                uint32_t c = s.at(x, y) & 0xFFFFFF;
                n += c == 0xFFDC00u || c == 0x181818u;
            }
        return n;
    }
    static void press()
    {
        platform::testing::pressKey(VK_SPACE);
        pump();
    }
};

TEST_F(ScanningTest, TheColoursStepByThemselvesAndThenTheNextFamilyAndTheTools)
{
    startScanning();
    ASSERT_TRUE(IsScanning());
    EXPECT_EQ(lpHighlightButton, &SwatchButtons[0]) << "from the colour chosen now";
    wait(1000);
    EXPECT_EQ(lpHighlightButton, &SwatchButtons[1]);
    // A band of the page's stripes at least 4 pixels wide all round it, in the gap between the
    // buttons; the one before has none any more.
    EXPECT_GE(bandPixels(SwatchButtons[1]), 4 * 4 * 45 * 9 / 10);
    EXPECT_LT(bandPixels(SwatchButtons[0]), 4 * 55) << "only the next one's band, in the gap between them";
    wait(1000 * 27);
    EXPECT_EQ(iScanItem, SCAN_ITEM_FAMILY);
    EXPECT_EQ(lpHighlightButton, &FamilyTabs[2]) << "the next family's tab";
    wait(1000);
    EXPECT_EQ(lpHighlightButton->id, IDC_UP);
    wait(1000);
    EXPECT_EQ(lpHighlightButton->id, IDC_DOWN);
    wait(1000);
    EXPECT_EQ(lpHighlightButton->id, IDC_CLEAR);
    wait(1000);
    EXPECT_EQ(lpHighlightButton, &SwatchButtons[0]) << "round again";

    // The next family taken: its swatches are scanned from the first.
    wait(1000 * 28 + 700);
    press();
    EXPECT_EQ(iFamily, 2);
    EXPECT_EQ(iScanPhase, SCAN_COLOURS);
    EXPECT_EQ(lpHighlightButton, &SwatchButtons[0]);
}

TEST_F(ScanningTest, APressTakesTheColourThenTheAreaAndTheFillLeadsBackToTheColours)
{
    startScanning();
    wait(1000 * 3 + 700);
    press();
    EXPECT_EQ(iSwatch, 3);
    EXPECT_EQ(iScanPhase, SCAN_AREAS) << "three areas: no groups";
    EXPECT_EQ(nHighlightAreas, 1);
    EXPECT_EQ(iHighlightFirst, 0);
    wait(1000);
    EXPECT_EQ(iHighlightFirst, 1);
    wait(700);
    press();
    EXPECT_EQ(pagePixel(400, 300), 28 * 1 + 3 + 1) << "the paper round the boxes";
    EXPECT_EQ(pagePixel(5, 5), PIXEL_BLANK);
    EXPECT_EQ(iScanPhase, SCAN_COLOURS);
    EXPECT_EQ(lpHighlightButton, &SwatchButtons[3]) << "back at the colour just used";

    // A click anywhere is the switch too, on the page or on a button.
    wait(1700);
    platform::testing::click(400, 300);
    pump();
    EXPECT_EQ(iSwatch, 4);
    EXPECT_EQ(iScanPhase, SCAN_AREAS);
    platform::testing::click(SwatchButtons[20].x + 20, SwatchButtons[20].y + 20);
    pump();
    EXPECT_EQ(pagePixel(5, 5), 28 * 1 + 4 + 1) << "the first area, shown when the click came";
}

TEST_F(ScanningTest, APressJustAfterAStepTakesWhatWasShownBeforeIt)
{
    struct Case {
        int afterStep;  // ms from the step to the press
        int swatch;     // what it takes
    };
    const Case cases[] = {{100, 1}, {450, 1}, {550, 2}, {900, 2}};
    showTestPage();
    iScanStep = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterStep);
        iSwatch = 0;
        iColor = 29;
        StartScanning();
        wait(2000);  // at swatch 2, stepped just now
        ASSERT_EQ(iScanItem, 2);
        wait(c.afterStep);
        press();
        EXPECT_EQ(iSwatch, c.swatch);
        StopScanning();
    }
}

TEST_F(ScanningTest, ManyAreasAreHalvedTopAndBottomUntilFewAreLeft)
{
    showTestPage();
    std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
    // Thirty boxes in three rows, and the paper round them: 31 areas.
    auto at = [](int x, int y) -> BYTE& { return lpDib[size_t(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; };
    for (int row = 0; row < 3; row++)
        for (int b = 0; b < 10; b++)
            for (int i = 0; i < 40; i++) {
                int x = 20 + b * 60, y = 50 + row * 130;
                at(x + i, y) = at(x + i, y + 39) = at(x, y + i) = at(x + 39, y + i) = PIXEL_LINE;
            }
    iScanStep = 1000;
    StartScanning();
    wait(700);
    press();
    ASSERT_EQ(iScanPhase, SCAN_GROUPS);
    EXPECT_EQ(iHighlightFirst, 0);
    EXPECT_EQ(nHighlightAreas, 16) << "the paper and the first row and a half";
    wait(1000);
    EXPECT_EQ(iHighlightFirst, 16);
    EXPECT_EQ(nHighlightAreas, 15);
    wait(700);
    press();
    ASSERT_EQ(iScanPhase, SCAN_GROUPS) << "15 are still many: halved again";
    EXPECT_EQ(iHighlightFirst, 16);
    EXPECT_EQ(nHighlightAreas, 8);
    press();
    ASSERT_EQ(iScanPhase, SCAN_AREAS);
    EXPECT_EQ(iHighlightFirst, 16);
    EXPECT_EQ(nHighlightAreas, 1);
    wait(1000);
    wait(700);
    press();
    EXPECT_EQ(pagePixel(20 + 6 * 60 + 5, 180 + 5), iColor) << "the seventh box of the middle row";
    EXPECT_EQ(pagePixel(20 + 5 * 60 + 5, 180 + 5), PIXEL_BLANK);

    // Two rounds of the areas with no press bring the colours back.
    wait(700);
    press();
    ASSERT_EQ(iScanPhase, SCAN_GROUPS);
    wait(1000 * 4);
    EXPECT_EQ(iScanPhase, SCAN_COLOURS);
}

TEST_F(ScanningTest, AnotherPageWhileTheAreasAreScannedBringsBackTheColours)
{
    startScanning();
    wait(700);
    press();
    ASSERT_EQ(iScanPhase, SCAN_AREAS);
    platform::testing::pressKey(VK_NEXT);  // a grown-up turns the page
    pump();
    wait(1000);
    EXPECT_EQ(iScanPhase, SCAN_COLOURS);
    EXPECT_EQ(nHighlightAreas, 0);
}

TEST_F(ScanningTest, ClearIsAStopOfTheColourLoop)
{
    startScanning();
    platform::testing::click(400, 300);  // the switch: swatch 0, then the paper
    pump();
    wait(1000 + 700);
    press();
    ASSERT_EQ(pagePixel(400, 300), 29);
    // From swatch 0 to Clear: 28 swatches, the family, Up, Down.
    wait(1000 * 31 + 700);
    ASSERT_EQ(lpHighlightButton->id, IDC_CLEAR);
    press();
    for (int i = 0; i < 40; i++) wait(100);
    EXPECT_EQ(pagePixel(400, 300), PIXEL_BLANK) << "the page was wiped";
    EXPECT_EQ(iScanPhase, SCAN_COLOURS);
}

}  // namespace
