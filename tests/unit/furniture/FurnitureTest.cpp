// The screen furniture as drawn from the bitmap resources: border strips, the tiled intro screen,
// missing bitmaps that draw nothing, and the wait between steps.
#include "ScreenFixture.h"

#include "furniture/BitmapHelpers.h"
#include "furniture/Drawbrdr.h"
#include "furniture/IntroScreen.h"
#include "furniture/OffscreenSurface.h"

using namespace screentest;
using platform::testing::screen;

namespace {

class FurnitureTest : public ScreenTest {};

enum { kTopBottom = 1, kLeftRight = 2, kDots = 3, kShadow = 4 };

TEST_F(FurnitureTest, BorderStripsLandExactly)
{
    hbmTopBottomBorder = taggedBitmap(kTopBottom, 800, 140);
    hbmLeftRightBorder = taggedBitmap(kLeftRight, 140, 460);
    HDC hdc = GetDC(hWndMain);
    {
        OFFSCREEN_SURFACE Surface(hdc, 800, 600);
        DrawBorder(Surface.hDC);
        EXPECT_TRUE(Surface.Blit(hdc, 0, 0));
    }
    ReleaseDC(hWndMain, hdc);

    const platform::Surface& s = screen();
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            uint32_t want;
            if (y < 70)
                want = sourcePixel(kTopBottom, x, y);
            else if (y >= 530)
                want = sourcePixel(kTopBottom, x, y - 460);  // row 70 of the bitmap is screen row 530
            else if (x < 70)
                want = sourcePixel(kLeftRight, x, y - 70);
            else if (x >= 730)
                want = sourcePixel(kLeftRight, x - 660, y - 70);  // column 70 is screen column 730
            else
                continue;
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_TRUE(DeleteObject(hbmTopBottomBorder)) << "the border bitmap is not left selected anywhere";
    EXPECT_TRUE(DeleteObject(hbmLeftRightBorder));
    hbmTopBottomBorder = hbmLeftRightBorder = NULL;
    EXPECT_TRUE(platform::testing::messageBoxes().empty()) << "the temporary bitmap was deleted";
}

TEST_F(FurnitureTest, IntroScreenIsTiledWithTheShadowRunsBesideThePanel)
{
    hbmDotPattern = taggedBitmap(kDots, 8, 8);
    hbmDotPatternShadow = taggedBitmap(kShadow, 8, 8);
    HDC hdc = GetDC(hWndMain);
    DrawIntroScreen(hdc);
    ReleaseDC(hWndMain, hdc);

    const platform::Surface& s = screen();
    auto inPanel = [](int x, int y) { return x >= 216 && x < 576 && y >= 120 && y < 480; };
    // Right of the panel from 8 pixels below its top, through the corner; below it from 8
    // pixels right of its left edge, up to the corner.
    auto inShadow = [](int x, int y) {
        return (x >= 576 && x < 584 && y >= 128 && y < 488) || (y >= 480 && y < 488 && x >= 224 && x < 576);
    };
    for (int y = 0; y < 600; y++) {
        for (int x = 0; x < 800; x++) {
            if (inPanel(x, y))
                continue;
            uint32_t want = sourcePixel(inShadow(x, y) ? kShadow : kDots, x % 8, y % 8);
            ASSERT_EQ(s.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(s.at(579, 124), sourcePixel(kDots, 3, 4)) << "the corner above the shadow stays light";
    EXPECT_EQ(s.at(219, 484), sourcePixel(kDots, 3, 4)) << "the corner left of the shadow stays light";
    DeleteObject(hbmDotPattern);
    DeleteObject(hbmDotPatternShadow);
    hbmDotPattern = hbmDotPatternShadow = NULL;
}

TEST_F(FurnitureTest, MissingBitmapsDrawNothing)
{
    HDC hdc = GetDC(hWndMain);
    EXPECT_EQ(DrawBitmapAt(hdc, "NoSuchBitmap", 10, 10), 1);
    DrawBorder(hdc);  // no border bitmaps loaded
    DrawIntroScreen(hdc);
    ReleaseDC(hWndMain, hdc);
    EXPECT_TRUE(platform::testing::messageBoxes().empty());
}

TEST_F(FurnitureTest, BitmapResourceIsCopiedWholeAtItsOwnSize)
{
    HBITMAP hbm = LoadBitmapA(hInst, "IntroScr");
    if (!hbm)
        GTEST_SKIP() << "the artwork is not built in";
    const platform::Surface& art = platform::bitmapFromHandle(hbm)->surface;
    HDC hdc = GetDC(hWndMain);
    EXPECT_EQ(DrawBitmapAt(hdc, "IntroScr", 30, 40), 1);
    ReleaseDC(hWndMain, hdc);
    const platform::Surface& s = screen();
    for (int y = 0; y < art.height; y++)
        for (int x = 0; x < art.width; x++)
            ASSERT_EQ(s.at(30 + x, 40 + y), art.at(x, y)) << x << "," << y;
    EXPECT_EQ(s.at(30 + art.width, 40), 0u);
    EXPECT_EQ(s.at(30, 40 + art.height), 0u);
    DeleteObject(hbm);
}

TEST_F(FurnitureTest, WaitHoldsForAtLeastTheTimeAsked)
{
    DWORD t0 = GetTickCount();
    WaitMilliseconds(125);
    DWORD waited = GetTickCount() - t0;
    EXPECT_GE(waited, 125u);
    EXPECT_LT(waited, 125u + 32u);
    // Back-to-back readings of the tick count sleep to the next tick, so each reading of a
    // zero wait may see a tick go by; it still ends after its one extra reading.
    t0 = GetTickCount();
    WaitMilliseconds(0);
    EXPECT_LE(GetTickCount() - t0, 3 * 16u);
}

}  // namespace
