// StretchDIBits and SetDIBitsToDevice: bottom-up rows, colour tables, source rectangles
// measured from the lower-left corner, scan-line bands, and headers that must be refused.
#include <cstring>
#include <vector>

#include "gdi_fixture.h"

using namespace platform;
using gditest::Canvas;

namespace {

// Draws small DIBs built by hand into memory canvases and compares the pixels with colours worked
// out from the same formulas. Info8 supplies a header and colour table, smallPage supplies the
// index bytes, and tableColour gives the pixel that an index must become. The background differs
// from all table colours, because their red and green bytes add up to 255 while those of 0x0A0B0C
// add up to 21, so a pixel left alone can't pass for a drawn one.
constexpr uint32_t kBackground = 0x0A0B0C;

// A BITMAPINFO with a 256-entry colour table in which entry i is 0x00ii(255-i)(i/2).
struct Info8 {
    // The table must directly follow the header, since info() passes this struct off as a
    // BITMAPINFO, whose colours start right after its header.
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    // A negative h makes the image top-down. biClrUsed stays 0, which stands for the full table of
    // the bit depth.
    Info8(int w, int h, int bitCount = 8) {
        header.biSize = sizeof header;
        header.biWidth = w;
        header.biHeight = h;
        header.biPlanes = 1;
        header.biBitCount = WORD(bitCount);
        header.biCompression = BI_RGB;
        // RGBQUAD stores blue, green, red, so i ends up in the red byte: entry 10 is {5, 245, 10},
        // read back as 0x0AF505.
        for (int i = 0; i < 256; ++i) colors[i] = RGBQUAD{BYTE(i / 2), BYTE(255 - i), BYTE(i), 0};
    }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Must stay in step with the table filled in by Info8. For i = 31 it gives 0x1FE00F: red 31, green
// 224, blue 15.
uint32_t tableColour(int i) { return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2); }

// A 3x4 bottom-up page whose pixel (x, y) from the top has index 10 * y + x + 1, rows padded
// to 4 bytes: the byte is at (H - 1 - y) * 4 + x.
std::vector<uint8_t> smallPage() {
    // The indices of the page run from 1 to 33, so a padding byte of 0xEE (238) taken for a pixel
    // shows up as a wrong colour.
    std::vector<uint8_t> bits(4 * 4, 0xEE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) bits[size_t((3 - y) * 4 + x)] = uint8_t(10 * y + x + 1);
    return bits;
}

}  // namespace

TEST(Dib, EightBitBottomUpRowsShowUprightThroughTheColourTable) {
    Canvas dst(8, 8, kBackground);
    Info8 info(3, 4);
    auto bits = smallPage();
    // The result is the number of scan lines, not a success flag.
    EXPECT_EQ(StretchDIBits(dst.dc, 2, 1, 3, 4, 0, 0, 3, 4, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY), 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The loop visits the whole canvas, so spilling over an edge fails as well. (2, 1)
            // expects index 1 and (4, 4) expects 33.
            bool in = x >= 2 && x < 5 && y >= 1 && y < 5;
            EXPECT_EQ(dst.at(x, y), in ? tableColour(10 * (y - 1) + (x - 2) + 1) : kBackground) << x << "," << y;
        }
}

TEST(Dib, SourceRectangleIsMeasuredFromTheLowerLeftCorner) {
    Canvas dst(3, 2, kBackground);
    Info8 info(3, 4);
    auto bits = smallPage();
    // ySrc 0, height 1: the bottom row of the picture (y = 3 from the top).
    StretchDIBits(dst.dc, 0, 0, 3, 1, 0, 0, 3, 1, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), tableColour(31));
    EXPECT_EQ(dst.at(2, 0), tableColour(33));
    // ySrc 2, height 2, xSrc 1: picture rows 0 and 1, columns 1 and 2.
    StretchDIBits(dst.dc, 0, 0, 2, 2, 1, 2, 2, 2, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(dst.at(0, 0), tableColour(2));
    EXPECT_EQ(dst.at(1, 1), tableColour(13));
}

TEST(Dib, TopDownAndOtherDepthsDecode) {
    // The blocks share this canvas and later ones draw over earlier pixels, the 1-bit row over (1,
    // 1) for instance, so each block checks its result before the next one draws.
    Canvas dst(4, 2, kBackground);
    {
        Info8 info(2, -2);  // top-down: the first row in memory is the top
        const uint8_t bits[8] = {1, 2, 0, 0, 3, 4, 0, 0};
        StretchDIBits(dst.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, info.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(dst.at(0, 0), tableColour(1));
        EXPECT_EQ(dst.at(1, 1), tableColour(4));
    }
    {
        Info8 info(2, 1, 24);
        // Pixels are stored blue first, and the 6 bytes of the row are padded to 8.
        const uint8_t bits[8] = {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0};
        StretchDIBits(dst.dc, 2, 0, 2, 1, 0, 0, 2, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(dst.at(2, 0), 0x102030u);
        EXPECT_EQ(dst.at(3, 0), 0x405060u);
    }
    {
        Info8 info(4, 1, 1);
        // The highest bit is the leftmost pixel, so 0x50 selects entries 0, 1, 0, 1.
        info.header.biClrUsed = 2;
        const uint8_t bits[4] = {0x50, 0, 0, 0};  // 0101....
        StretchDIBits(dst.dc, 0, 1, 4, 1, 0, 0, 4, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(dst.at(0, 1), tableColour(0));
        EXPECT_EQ(dst.at(1, 1), tableColour(1));
        EXPECT_EQ(dst.at(3, 1), tableColour(1));
    }
    {
        Info8 info(1, 1, 32);
        // The fourth byte is no part of the colour, and the expected value shows that it must not
        // reach the surface.
        const uint8_t bits[4] = {0x03, 0x02, 0x01, 0xFF};
        StretchDIBits(dst.dc, 3, 1, 1, 1, 0, 0, 1, 1, bits, info.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(dst.at(3, 1), 0x010203u);
    }
}

TEST(Dib, StretchingEnlargesEachPixelIntoABlock) {
    Canvas dst(6, 8, kBackground);
    Info8 info(3, 4);
    auto bits = smallPage();
    StretchDIBits(dst.dc, 0, 0, 6, 8, 0, 0, 3, 4, bits.data(), info.info(), DIB_RGB_COLORS, SRCCOPY);
    // Halving the target position gives the source pixel: (5, 7) comes from column 2, row 3, index
    // 33.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.at(x, y), tableColour(10 * (y / 2) + x / 2 + 1)) << x << "," << y;
}

TEST(Dib, SetDIBitsToDeviceDrawsOnlyTheScanLinesGiven) {
    Canvas dst(3, 4, kBackground);
    Info8 info(3, 4);
    auto bits = smallPage();
    // Scan lines 1 and 2 from the bottom are picture rows 2 and 1; the buffer starts at scan 1.
    EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 3, 4, 0, 0, 1, 2, bits.data() + 4, info.info(), DIB_RGB_COLORS), 2);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(dst.at(x, 0), kBackground);
        EXPECT_EQ(dst.at(x, 1), tableColour(10 + x + 1));
        EXPECT_EQ(dst.at(x, 2), tableColour(20 + x + 1));
        EXPECT_EQ(dst.at(x, 3), kBackground);
    }
}

TEST(Dib, PageDrawnAtSeventySeventyFillsTheOpeningExactly) {
    Canvas screen(800, 600, kBackground);
    Info8 info(660, 460);
    // 660 is a multiple of 4, so rows have no padding and the byte offset is simply row * 660 + x.
    std::vector<uint8_t> page(660 * 460, 225);
    page[size_t(459) * 660 + 0] = 7;  // top-left pixel of the picture
    page[659] = 9;                    // bottom-right pixel
    StretchDIBits(screen.dc, 70, 70, 660, 460, 0, 0, 660, 460, page.data(), info.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(screen.at(70, 70), tableColour(7));
    EXPECT_EQ(screen.at(729, 529), tableColour(9));
    EXPECT_EQ(screen.at(71, 70), tableColour(225));
    EXPECT_EQ(screen.at(69, 70), kBackground);
    EXPECT_EQ(screen.at(730, 529), kBackground);
    EXPECT_EQ(screen.at(729, 530), kBackground);
    // Together with the corner checks, the count shows that the opening has neither gaps nor
    // spill.
    EXPECT_EQ(screen.count(kBackground), 800 * 600 - 660 * 460);
}

TEST(Dib, HeadersThatDescribeNothingDrawableAreRefused) {
    struct {
        const char* name;
        // Each function spoils one field of a header that is otherwise valid, so a refusal can
        // only come from that field. The palette case changes the usage instead.
        void (*spoil)(Info8&);
        UINT usage;
    } cases[] = {
        {"header size 0", [](Info8& i) { i.header.biSize = 0; }, DIB_RGB_COLORS},
        {"bit count 7", [](Info8& i) { i.header.biBitCount = 7; }, DIB_RGB_COLORS},
        {"compressed", [](Info8& i) { i.header.biCompression = 1; }, DIB_RGB_COLORS},
        {"width 0", [](Info8& i) { i.header.biWidth = 0; }, DIB_RGB_COLORS},
        {"negative width", [](Info8& i) { i.header.biWidth = -3; }, DIB_RGB_COLORS},
        {"height 0", [](Info8& i) { i.header.biHeight = 0; }, DIB_RGB_COLORS},
        {"two planes", [](Info8& i) { i.header.biPlanes = 2; }, DIB_RGB_COLORS},
        {"palette indices", [](Info8&) {}, DIB_PAL_COLORS},
        {"absurd width", [](Info8& i) { i.header.biWidth = 0x7FFFFFFF; }, DIB_RGB_COLORS},
    };
    auto bits = smallPage();
    for (const auto& c : cases) {
        // A new canvas for each case keeps one wrongly accepted header from affecting the counts
        // of the next.
        Canvas dst(3, 4, kBackground);
        Info8 info(3, 4);
        c.spoil(info);
        EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 3, 4, 0, 0, 3, 4, bits.data(), info.info(), c.usage, SRCCOPY), 0)
            << c.name;
        EXPECT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 3, 4, 0, 0, 0, 4, bits.data(), info.info(), c.usage), 0) << c.name;
        EXPECT_EQ(dst.count(kBackground), 12) << c.name;
    }
    Canvas dst(1, 1);
    Info8 info(3, 4);
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 3, 4, 0, 0, 3, 4, nullptr, info.info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(dst.dc, 0, 0, 3, 4, 0, 0, 3, 4, bits.data(), nullptr, DIB_RGB_COLORS, SRCCOPY), 0);
}
