// The page image: its colour table, its place inside the border, and the allocation that is
// retried while the handler asks.
#include "PageFixture.h"

using namespace pagetest;
using platform::testing::messageBoxes;
using platform::testing::screen;

namespace {

class PageImageTest : public PageTest {};

// Packs a colour as 0x00RRGGBB, the form in which the surface's pixels are compared, so rgb(239,
// 239, 239) is 0xEFEFEF.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

TEST_F(PageImageTest, PaletteHasOutlinePaperSwatchesAndFillers)
{
    EXPECT_EQ(bmiPage.bmiColors[0].rgbRed | bmiPage.bmiColors[0].rgbGreen | bmiPage.bmiColors[0].rgbBlue, 0);
    // Family 1, slot 0, the colour selected at start; family 7, slot 27, the last swatch.
    EXPECT_EQ(rgb(LogPalette[29].peRed, LogPalette[29].peGreen, LogPalette[29].peBlue), rgb(32, 32, 34));
    // Both indices fit 1 + family * 28 + slot: 1 + 1 * 28 + 0 = 29 and 1 + 7 * 28 + 27 = 224, with
    // index 0 kept for the outline.
    EXPECT_EQ(rgb(LogPalette[224].peRed, LogPalette[224].peGreen, LogPalette[224].peBlue), rgb(255, 253, 208));
    EXPECT_EQ(rgb(bmiPage.bmiColors[225].rgbRed, bmiPage.bmiColors[225].rgbGreen, bmiPage.bmiColors[225].rgbBlue),
              rgb(239, 239, 239));
    for (int i = 226; i < 255; i++)
        EXPECT_EQ(rgb(LogPalette[i].peRed, LogPalette[i].peGreen, LogPalette[i].peBlue), 0u) << i;
    EXPECT_EQ(rgb(LogPalette[255].peRed, LogPalette[255].peGreen, LogPalette[255].peBlue), rgb(255, 255, 255));
}

TEST_F(PageImageTest, PageIsShownOneToOneInsideTheBorder)
{
    // Outline at the two far corners, paper elsewhere, a painted pixel at (1, 0).
    auto paper = [](int x, int y) { return !((x == 0 && y == 0) || (x == 659 && y == 459)); };
    writeFile("page.TW4", lineArtFile(660, 460, paper));
    ASSERT_EQ(LoadPage("page.TW4"), 1);
    // Rows are stored bottom up, so the top row, y = 0, starts at (460 - 1 - 0) * 660; the value
    // is a palette index, not a colour.
    lpDib[459 * 660 + 1] = 29;
    HDC hdc = GetDC(hWndMain);
    EXPECT_EQ(DrawPage(hdc), 1);
    ReleaseDC(hWndMain, hdc);

    const platform::Surface& s = screen();
    EXPECT_EQ(s.at(70, 70), rgb(0, 0, 0));
    EXPECT_EQ(s.at(71, 70), rgb(32, 32, 34));
    EXPECT_EQ(s.at(72, 70), rgb(239, 239, 239));
    // The page's left and top edges are at 70, so its last pixel (659, 459) lands on (729, 529)
    // and this one is its left neighbour.
    EXPECT_EQ(s.at(728, 529), rgb(239, 239, 239));
    EXPECT_EQ(s.at(729, 529), rgb(0, 0, 0));
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            if (x < 70 || x >= 730 || y < 70 || y >= 530) {
                ASSERT_EQ(s.at(x, y), 0u) << "drawn outside the page at " << x << "," << y;
            }
        }
    }
}

TEST_F(PageImageTest, NothingIsDrawnWithoutAnImage)
{
    HDC hdc = GetDC(hWndMain);
    EXPECT_EQ(DrawPage(hdc), 0) << "no page loaded yet";
    LPBYTE lpSaved = lpDib;
    lpDib = NULL;
    EXPECT_EQ(DrawPage(hdc), 0);
    // TearDown frees the buffer through this pointer, so it has to be put back before the test
    // ends.
    lpDib = lpSaved;
    ReleaseDC(hWndMain, hdc);
}

int nHandlerCalls;
int nNestedAnswer;
// Asks for a retry only when its call brings the count to 1; a test that presets the count to 1
// therefore gets a refusal at once.
int RetryOnce(SIZE_T bytes)
{
    nHandlerCalls++;
    nNestedAnswer = CallMemoryHandler(bytes);  // must not run the handler inside itself
    return nHandlerCalls == 1;
}

TEST_F(PageImageTest, FailedAllocationIsRetriedWhileTheHandlerAsksThenAsserts)
{
    // SetUp has already allocated the three buffers, so they are released before the test
    // allocates them again.
    GmemFree(lpDib);
    GmemFree(lpDibClear);
    GmemFree(lpDibPrint);
    lpDib = lpDibClear = lpDibPrint = NULL;
    MEMORY_HANDLER old = lpfnMemoryHandler;
    lpfnMemoryHandler = RetryOnce;

    nHandlerCalls = 0;
    platform::testing::failAllocations(1);
    EXPECT_EQ(AllocPageBuffers(), 1) << "the retry succeeds";
    EXPECT_EQ(nHandlerCalls, 1);
    EXPECT_EQ(nNestedAnswer, 0);
    EXPECT_EQ(bInMemoryHandler, 0);
    EXPECT_TRUE(lpDib && lpDibClear && lpDibPrint);
    // 303600 is 660 * 460, one byte a pixel; the loop samples every 4096th byte of both buffers.
    for (int i = 0; i < 303600; i += 4096)
        ASSERT_EQ(lpDib[i] | lpDibClear[i], 0);
    // The pointers keep their old addresses here, so the null check below also proves that a
    // failed AllocPageBuffers clears all three.
    GmemFree(lpDib);
    GmemFree(lpDibClear);
    GmemFree(lpDibPrint);

    nHandlerCalls = 1;  // the child chooses Cancel from now on
    platform::testing::failAllocations(1);
    EXPECT_EQ(AllocPageBuffers(), 0);
    EXPECT_TRUE(!lpDib && !lpDibClear && !lpDibPrint);
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_EQ(messageBoxes().back().text, "at line 20 in file Gmem: \"lpDib\": OK to continue.");
    EXPECT_EQ(messageBoxes().back().caption, "ASSERTION FAILURE");

    // The handler is a global that TearDown does not reset, so RetryOnce would otherwise stay
    // installed for later tests.
    lpfnMemoryHandler = old;
    ASSERT_EQ(AllocPageBuffers(), 1);
}

}  // namespace
