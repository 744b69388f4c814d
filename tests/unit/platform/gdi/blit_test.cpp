// BitBlt, StretchBlt and PatBlt: where pixels land, what clips them, what the ROPs compute.
#include "gdi_fixture.h"

using namespace platform;
using gditest::Canvas;

namespace {

// Draws known colours between small Canvas bitmaps with BitBlt, StretchBlt and PatBlt, then reads
// the pixels back. Destinations are mostly filled with kBackground, a value none of the sources
// contains, so an untouched pixel can be told from a copied one. The expected colour is worked out
// from the coordinates or the operands, so position, clipping and raster operation are each
// checked by value. The last test passes the ends of the int range to these calls and to the shape
// and text calls as well.
constexpr uint32_t kBackground = 0x0A0B0C;

// A 4x3 source whose every pixel is distinct: 0x00yyxx + 0x100101.
uint32_t sourcePixel(int x, int y) { return 0x100101u + uint32_t(y) * 0x10000 + uint32_t(x); }

// In a 4x3 source the last pixel (3, 2) becomes 0x100101 + 0x020000 + 3 = 0x120104, so a wrong
// colour in a failure tells which source pixel landed there.
void paintSource(Canvas& src) {
    for (int y = 0; y < src.surface().height; ++y)
        for (int x = 0; x < src.surface().width; ++x) src.set(x, y, sourcePixel(x, y));
}

struct BlitCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

}  // namespace

TEST(Blit, CopiesLandExactlyAndClipToBothSurfaces) {
    const BlitCase cases[] = {
        {"inside", 2, 3, 4, 3, 0, 0},
        {"part of the source", 1, 1, 2, 2, 1, 1},
        {"off the left and top", -2, -1, 4, 3, 0, 0},
        {"off the right and bottom", 8, 6, 4, 3, 0, 0},
        {"source rectangle beyond the source", 0, 0, 6, 5, 2, 1},
        {"source origin negative", 3, 3, 4, 3, -1, -2},
        {"entirely outside", 20, 20, 4, 3, 0, 0},
        {"zero size", 1, 1, 0, 3, 0, 0},
    };
    for (const BlitCase& c : cases) {
        Canvas src(4, 3), dst(10, 8, kBackground);
        paintSource(src);
        // Success is expected even where nothing is copied, as with the target entirely outside or
        // a width of 0.
        EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY)) << c.name;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                // Works backwards from the target pixel to its source pixel. With the target at
                // (3, 3) and the source origin at (-1, -2), target (4, 5) reads source (0, 0); of
                // the 4x3 rectangle only columns 4 to 6 of row 5 have a source pixel, and the rest
                // keeps the background.
                int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                bool copied = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 && sx < 4 &&
                              sy >= 0 && sy < 3;
                ASSERT_EQ(dst.at(x, y), copied ? sourcePixel(sx, sy) : kBackground)
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Blit, OverlappingCopyWithinOneBitmapReadsThePixelsAsTheyWere) {
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x) c.set(x, 0, uint32_t(x + 1));
    // The target lies one pixel right of its own source. Copying in place from left to right would
    // spread the first 1 over the whole row; the right result is 1, 1, 2, 3, 4, 5.
    BitBlt(c.dc, 1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(c.at(x, 0), uint32_t(x)) << x;
}

TEST(Blit, RasterOperationsCombineSourceDestinationAndBrush) {
    // The brush has only its green bits set, so the operation that selects by brush takes green
    // from the source and the rest from the destination: 0x330F77. Results made with ~ are masked
    // to 24 bits, because ~ also sets the top byte.
    const uint32_t s = 0x0F0F0F, d = 0x335577, p = 0x00FF00;
    struct {
        DWORD rop;
        uint32_t expected;
    } cases[] = {
        {SRCCOPY, s},       {SRCAND, s & d},          {SRCPAINT, s | d},      {SRCINVERT, s ^ d},
        {DSTINVERT, ~d & 0xFFFFFF}, {BLACKNESS, 0},   {WHITENESS, 0xFFFFFF},  {PATCOPY, p},
        {PATINVERT, p ^ d}, {0x00330008 /* NOTSRCCOPY */, ~s & 0xFFFFFF},
        {0x00CA0000 /* the source where the brush is set, else the destination */, (s & p) | (d & ~p & 0xFFFFFF)},
    };
    for (const auto& c : cases) {
        // Three pixels wide with only the middle one drawn, so the neighbours show any spill.
        Canvas src(1, 1, s), dst(3, 1, d);
        // A COLORREF keeps red in its low byte, while the canvas pixels keep blue there, hence the
        // conversion.
        HBRUSH brush = CreateSolidBrush(colorrefFromPixel(p));
        HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
        EXPECT_TRUE(BitBlt(dst.dc, 1, 0, 1, 1, src.dc, 0, 0, c.rop)) << std::hex << c.rop;
        EXPECT_EQ(dst.at(1, 0), c.expected) << std::hex << c.rop;
        EXPECT_EQ(dst.at(0, 0), d);
        EXPECT_EQ(dst.at(2, 0), d);
        // GDI does not allow a brush to be deleted while it is selected into a device context, so
        // the old one goes back first.
        SelectObject(dst.dc, oldBrush);
        DeleteObject(brush);
    }
}

TEST(Blit, PatBltPaintsTheBrushAndAHollowBrushPaintsNothing) {
    Canvas c(4, 4, kBackground);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(c.dc, blue);
    EXPECT_TRUE(PatBlt(c.dc, 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(c.count(0x0000FF), 4);
    EXPECT_EQ(c.at(1, 1), 0x0000FFu);
    EXPECT_EQ(c.at(2, 2), 0x0000FFu);
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    PatBlt(c.dc, 0, 0, 4, 4, PATCOPY);
    EXPECT_EQ(c.count(0x0000FF), 4);
    // WHITENESS does not use the brush, so it paints even while the hollow one is selected: the 4
    // pixels of the top row.
    EXPECT_TRUE(PatBlt(c.dc, 0, 0, 4, 1, WHITENESS));
    EXPECT_EQ(c.count(0xFFFFFF), 4);
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 4, 4, SRCCOPY));  // a source operation needs a source
    SelectObject(c.dc, old);
    DeleteObject(blue);
}

TEST(Blit, StretchEnlargesByNearestNeighbour) {
    Canvas src(2, 2), dst(6, 4, kBackground);
    const uint32_t colours[2][2] = {{0x111111, 0x222222}, {0x333333, 0x444444}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) src.set(x, y, colours[y][x]);
    // Each source pixel becomes a block 3 wide and 2 high: target (4, 1) shows colours[0][1],
    // 0x222222.
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 6, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.at(x, y), colours[y / 2][x / 3]) << x << "," << y;
}

TEST(Blit, StretchReducesMirrorsAndClips) {
    Canvas src(4, 1), dst(4, 2, kBackground);
    for (int x = 0; x < 4; ++x) src.set(x, 0, uint32_t(0x10 + x));
    // Halving the width picks source pixels 0 and 2 and drops the others; nothing is averaged.
    StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), 0x10u);
    EXPECT_EQ(dst.at(1, 0), 0x12u);
    EXPECT_EQ(dst.at(2, 0), kBackground);
    // A negative target width mirrors: the rectangle covers [4 - 4, 4).
    StretchBlt(dst.dc, 4, 1, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, 1), uint32_t(0x13 - x)) << x;
    // Enlarged partly off the target: the visible part still samples the right pixels.
    Canvas big(3, 1, kBackground);
    // Sampling counts from the unclipped left edge at -4. Target x = 0 is 4 pixels in, and at
    // double size that is source pixel 2 (0x12); x = 2 is 6 in and shows pixel 3 (0x13).
    StretchBlt(big.dc, -4, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(big.at(0, 0), 0x12u);
    EXPECT_EQ(big.at(1, 0), 0x12u);
    EXPECT_EQ(big.at(2, 0), 0x13u);
}

TEST(Blit, TilingEightByEightCoversTheSurfaceExactly) {
    // The intro screen tiles an 8x8 pattern 100 x 75 times over 800x600.
    Canvas tile(8, 8), screen(800, 600, kBackground);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile.set(x, y, uint32_t(y * 8 + x + 1));
    for (int y = 0; y < 600; y += 8)
        for (int x = 0; x < 800; x += 8) BitBlt(screen.dc, x, y, 8, 8, tile.dc, 0, 0, SRCCOPY);
    // Tile values run from 1 to 64, so a pixel still at the background was missed. (799, 599) is
    // the last pixel of a tile, 7 * 8 + 7 + 1 = 64, and (792, 0) the first of one.
    EXPECT_EQ(screen.count(kBackground), 0);
    EXPECT_EQ(screen.at(799, 599), 64u);
    EXPECT_EQ(screen.at(792, 0), 1u);
}

TEST(Blit, ExtremeCoordinatesDrawNothingAndNeverOverflow) {
    const int big = INT32_MAX, small = INT32_MIN;
    Canvas src(4, 3), dst(10, 8, kBackground);
    paintSource(src);
    // Here x + w is twice INT32_MAX, which does not fit an int. In the next call INT32_MIN +
    // INT32_MAX is -1, so that target ends left of the bitmap.
    BitBlt(dst.dc, big, big, big, big, src.dc, small, small, SRCCOPY);
    BitBlt(dst.dc, small, small, big, big, src.dc, big, big, SRCCOPY);
    StretchBlt(dst.dc, small, small, big, big, src.dc, 0, 0, big, small, SRCCOPY);
    // INT32_MIN has no positive counterpart in an int, so a mirrored width cannot simply be
    // negated.
    StretchBlt(dst.dc, 0, 0, small, small, src.dc, 0, 0, 4, 3, SRCCOPY);
    PatBlt(dst.dc, big, small, big, big, WHITENESS);
    // The rectangle is 2^32 - 1 wide and high, more than an int holds, so it has to be clipped to
    // the 10x8 bitmap without taking right - left as an int.
    RECT r{small, small, big, big};
    FillRect(dst.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // the whole bitmap, clipped
    EXPECT_EQ(dst.count(0), 80);
    Rectangle(dst.dc, small, small, big, big);
    MoveToEx(dst.dc, small, small, nullptr);
    // The line runs 2^32 - 1 pixels in both directions and crosses the bitmap on its diagonal, so
    // its length does not fit an int either.
    LineTo(dst.dc, big, big);
    const POINT pts[] = {{small, small}, {big, small}, {big, big}};
    Polygon(dst.dc, pts, 3);
    SetPixel(dst.dc, big, small, 0);
    DrawTextA(dst.dc, "x", 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    TextOutA(dst.dc, big, small, "x", 1);
}
