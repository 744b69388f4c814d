// Shapes: rectangles, polygons and lines in the DC's brush and pen.
#include "gdi_fixture.h"

using namespace platform;
using gditest::Canvas;

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// The bounding box of the pixels that are not 'background'; {0,0,0,0} when there are none.
RECT inked(Canvas& c, uint32_t background) {
    RECT r{INT32_MAX, INT32_MAX, -1, -1};
    Surface& s = c.surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != background) {
                r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right < 0 ? RECT{0, 0, 0, 0} : r;
}
}  // namespace

TEST(Shapes, PrintBandPolygonCoversItsCornersInclusive) {
    // The print band: a black polygon (0,0) (465,0) (465,332) (0,332) with the black pen and
    // brush covers columns 0..465 and rows 0..332 of a white 500x400 band.
    Canvas band(500, 400, kWhite);
    HGDIOBJ oldPen = SelectObject(band.dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(band.dc, GetStockObject(BLACK_BRUSH));
    const POINT corners[] = {{0, 0}, {465, 0}, {465, 332}, {0, 332}};
    EXPECT_TRUE(Polygon(band.dc, corners, 4));
    RECT r = inked(band, kWhite);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 466);
    EXPECT_EQ(r.bottom, 333);
    EXPECT_EQ(band.count(0), 466 * 333);
    SelectObject(band.dc, oldPen);
    SelectObject(band.dc, oldBrush);
}

TEST(Shapes, PolygonFillsItsInsideInTheBrushAndOutlinesInThePen) {
    Canvas c(20, 20, kWhite);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ ob = SelectObject(c.dc, red), op = SelectObject(c.dc, blue);
    const POINT triangle[] = {{2, 2}, {17, 2}, {2, 17}};
    Polygon(c.dc, triangle, 3);
    EXPECT_EQ(c.at(4, 4), 0xFF0000u);    // inside
    EXPECT_EQ(c.at(2, 10), 0x0000FFu);   // on the left edge
    EXPECT_EQ(c.at(9, 10), 0x0000FFu);  // x + y = 19 lies on the slanted edge
    EXPECT_EQ(c.at(9, 9), 0xFF0000u);    // just inside it
    EXPECT_EQ(c.at(15, 15), kWhite);     // beyond it
    EXPECT_GT(c.count(0xFF0000), 50);
    // With the hollow brush only the outline is drawn.
    Canvas h(20, 20, kWhite);
    SelectObject(h.dc, GetStockObject(NULL_BRUSH));
    SelectObject(h.dc, blue);
    Polygon(h.dc, triangle, 3);
    EXPECT_EQ(h.at(4, 4), kWhite);
    EXPECT_EQ(h.count(0xFF0000), 0);
    SelectObject(h.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, ob);
    SelectObject(c.dc, op);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_FALSE(Polygon(c.dc, triangle, 1));
}

TEST(Shapes, RectangleAndFillRectCoverHalfOpenRectangles) {
    Canvas c(10, 10, kWhite);
    RECT r{1, 2, 4, 6};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(c.dc, &r, green);
    EXPECT_EQ(inked(c, kWhite).right, 4);
    EXPECT_EQ(c.count(0x00FF00), 3 * 4);
    Canvas d(10, 10, kWhite);
    HGDIOBJ old = SelectObject(d.dc, green);  // black pen outline, green inside
    Rectangle(d.dc, 2, 2, 7, 6);
    EXPECT_EQ(d.at(2, 2), 0u);
    EXPECT_EQ(d.at(6, 5), 0u);
    EXPECT_EQ(d.at(3, 3), 0x00FF00u);
    EXPECT_EQ(d.at(7, 6), kWhite);
    EXPECT_EQ(d.count(0x00FF00), 3 * 2);
    SelectObject(d.dc, old);
    DeleteObject(green);
}

TEST(Shapes, LinesLeaveOutTheirLastPointAndClip) {
    Canvas c(10, 3, kWhite);
    MoveToEx(c.dc, 1, 1, nullptr);
    LineTo(c.dc, 5, 1);
    EXPECT_EQ(c.count(0), 4);
    EXPECT_EQ(c.at(5, 1), kWhite);
    POINT before{};
    MoveToEx(c.dc, -1000000, 0, &before);
    EXPECT_EQ(before.x, 5);
    LineTo(c.dc, 1000000, 0);  // far outside on both ends: only the visible row is walked
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.at(x, 0), 0u) << x;
}
