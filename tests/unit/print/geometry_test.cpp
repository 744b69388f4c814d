// Where each print mode puts the turned, framed page on the printer's page surface.
#include <algorithm>
#include <cmath>

#include "PrintFixture.h"

using namespace platform::testing;

namespace {

constexpr int W = 660, H = 460;

// A page of 10 x 10 blocks: unfilled blocks, and colours that differ from block to block.
BYTE blockValue(int x, int y) {
    int bx = x / 10, by = y / 10;
    if ((bx + by) % 3 == 0) return PIXEL_BLANK;
    return BYTE(1 + (bx * 7 + by * 13) % 224);
}

void paintBlocks() {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) lpDib[size_t(H - 1 - y) * W + x] = blockValue(x, y);
}

uint32_t printedColour(BYTE v) {
    if (v == PIXEL_BLANK) v = 56;
    const RGBQUAD& q = bmiPage.bmiColors[v];
    return uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}

// Where a cell of the framed, turned picture (columns across the paper, rows down it) lands.
struct Layout {
    int frame;             // frame width in picture cells
    double x0, y0;         // device position of the picture's top-left corner
    double cellW, cellH;   // device pixels per cell (mode 1: per cell of each half)
    int halfRows = 0;      // mode 1: rows of the upper half, the lower half starts at y0 + halfHeight
    double halfHeight = 0;
    int width, height;     // the whole framed picture in device pixels

    double centreX(int c) const { return x0 + (c + 0.5) * cellW; }
    double centreY(int r) const {
        if (halfRows && r >= halfRows) return y0 + halfHeight + (r - halfRows + 0.5) * cellH;
        return y0 + (r + 0.5) * cellH;
    }
};

Layout layoutFor(int mode, int xPage, int yPage) {
    Layout l{};
    if (mode == 0) {
        int D = (yPage / 4) * 3, Wd = (H + 8) * D / (W + 8);
        l.frame = 4;
        l.x0 = (xPage - Wd) / 2, l.y0 = (yPage - D) / 2;
        l.cellW = double(Wd) / (H + 8), l.cellH = double(D) / (W + 8);
        l.width = Wd, l.height = D;
    } else if (mode == 2) {
        int s = std::clamp((yPage * 9 / 10) / (W + 6), 3, 20);
        l.frame = 3;
        l.x0 = (xPage - s * (H + 6)) / 2, l.y0 = (yPage - s * (W + 6)) / 2;
        l.cellW = l.cellH = s;
        l.width = s * (H + 6), l.height = s * (W + 6);
    } else {
        int D = (yPage / 4) * 3, Wd = (H + 6) * D / (W + 6), Dh = D / 2;
        l.frame = 3;
        l.x0 = (xPage - Wd) / 2, l.y0 = (yPage - D) / 2;
        l.cellW = double(Wd) / (H + 6), l.cellH = double(Dh) / ((W + 6) / 2);
        l.halfRows = (W + 6) / 2, l.halfHeight = Dh;
        l.width = Wd, l.height = 2 * Dh;
    }
    return l;
}

struct Case {
    const char* name;
    LONG mode;
    int xPage, yPage;
    int scale;  // mode 2: the scale the rule gives
};

class PrintGeometry : public PrintTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PrintGeometry, ThePageIsTurnedFramedAndCentred) {
    const Case& c = GetParam();
    paintBlocks();
    PrintMode = c.mode;
    answerPdf(c.xPage, c.yPage);
    pressPrint();
    const platform::Surface& page = lastPrintedPage();
    ASSERT_EQ(page.width, c.xPage);
    ASSERT_EQ(page.height, c.yPage);
    Layout l = layoutFor(c.mode, c.xPage, c.yPage);
    if (c.scale) {
        EXPECT_EQ(l.cellW, c.scale);
    }

    // Inside the paper the framed picture is all there is, in its place.
    int left = std::max(0, int(l.x0)), top = std::max(0, int(l.y0));
    int right = std::min(c.xPage, int(l.x0) + l.width), bottom = std::min(c.yPage, int(l.y0) + l.height);
    int minX = c.xPage, minY = c.yPage, maxX = -1, maxY = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != 0xFFFFFF) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, left);
    EXPECT_EQ(minY, top);
    EXPECT_EQ(maxX + 1, right);
    EXPECT_EQ(maxY + 1, bottom);

    // The middle of every block: page point (x, y) lands in picture cell (y, W - 1 - x), inside
    // the frame; unfilled blocks print white.
    int wrong = 0, checked = 0;
    for (int by = 0; by < H / 10; ++by)
        for (int bx = 0; bx < W / 10; ++bx) {
            int x = bx * 10 + 5, y = by * 10 + 5;
            int px = int(l.centreX(l.frame + y)), py = int(l.centreY(l.frame + W - 1 - x));
            if (!page.contains(px, py)) continue;
            ++checked;
            if (page.at(px, py) != printedColour(blockValue(x, y)) && ++wrong <= 5)
                ADD_FAILURE() << "page point " << x << "," << y << " printed at " << px << "," << py << " as "
                              << std::hex << page.at(px, py);
        }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0);

    // The frame is black on all four sides.
    for (int i = 0; i < l.frame; ++i) {
        int cols = H + 2 * l.frame, rows = W + 2 * l.frame;
        POINT cells[4] = {{i, rows / 3}, {cols - 1 - i, rows / 2}, {cols / 2, i}, {cols / 3, rows - 1 - i}};
        for (POINT cell : cells) {
            int px = int(l.centreX(cell.x)), py = int(l.centreY(cell.y));
            if (page.contains(px, py)) {
                EXPECT_EQ(page.at(px, py), 0u) << "frame cell " << cell.x << "," << cell.y;
            }
        }
    }
    ASSERT_EQ(printedDocuments().size(), 1u);
    EXPECT_TRUE(printedDocuments()[0].delivered);
    EXPECT_EQ(printedDocuments()[0].title, "Tintwell: Printing");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrintGeometry,
    ::testing::Values(Case{"DefaultA4", 0, 2480, 3508, 0},  // D = 2631: odd, both halves of mode 1 are 1315
                      Case{"Alternate1A4", 1, 2480, 3508, 0},
                      Case{"Alternate2A4", 2, 2480, 3508, 4},
                      Case{"Alternate2Letter600dpi", 2, 5100, 6600, 8},
                      Case{"Alternate2LargestScale", 2, 1500, 15000, 20},
                      Case{"Alternate2SmallestScaleOverflows", 2, 1000, 1200, 3},
                      Case{"Mode5PrintsAsAlternate1Landscape", 5, 3508, 2480, 0},
                      Case{"DefaultLandscape", 0, 3508, 2480, 0}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
