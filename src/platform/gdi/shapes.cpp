// Filled and outlined shapes, lines and single pixels: FillRect, Rectangle, Polygon,
// MoveToEx/LineTo, SetPixel/GetPixel. Interiors take the DC's brush, outlines its pen; a
// polygon's interior is the alternate (even-odd) fill sampled at whole pixel positions, with
// left and top edges inside and right and bottom edges outside, and the pen's outline then
// covers the edges themselves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/internal.h"

using namespace platform;

namespace {

// A window class brush may be a system colour index plus one; these are their classic colours.
bool systemColorPixel(uintptr_t index, uint32_t& pixel) {
    // Indexed from 0 to 24. FillRect takes one off the handle first, so a brush value of 6 reads
    // entry 5, which is 0xFFFFFF.
    static const uint32_t colors[] = {
        0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
        0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x404040, 0xDFDFDF, 0x000000,
        0xFFFFE1};
    // A null brush handle minus one wraps to the largest uintptr_t and is refused here, so
    // FillRect fails for it instead of reading past the table.
    if (index >= sizeof colors / sizeof colors[0]) return false;
    pixel = colors[index];
    return true;
}

// Takes a rectangle in target coordinates, right and bottom edges outside. The caller checks
// dc.target first; the cut to the clip comes before any row is written.
void fillTargetRect(DeviceContext& dc, RECT r, uint32_t pixel) {
    r = gdi::intersect(r, gdi::targetClip(dc));
    for (int y = r.top; y < r.bottom; ++y) std::fill(dc.target->row(y) + r.left, dc.target->row(y) + r.right, pixel);
}

// One dot of the pen, centred on a target point.
void penDot(DeviceContext& dc, const RECT& clip, int x, int y, int width, uint32_t pixel) {
    // A width of zero counts as one pixel, like a width of 1.
    if (width <= 1) {
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) dc.target->row(y)[x] = pixel;
        return;
    }
    // Width 3 at x = 10 covers 9 to 11; width 4 covers 8 to 11, so an even width has its extra
    // pixel on the left and top.
    int x0 = x - width / 2, y0 = y - width / 2;
    RECT r = gdi::intersect(RECT{x0, y0, x0 + width, y0 + width}, clip);
    for (int yy = r.top; yy < r.bottom; ++yy) std::fill(dc.target->row(yy) + r.left, dc.target->row(yy) + r.right, pixel);
}

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const RECT& r) {
    // t0 and t1 bound the part still inside, as fractions of the segment, and each side of the
    // rectangle can only narrow them. From (0,0) to (10,0) with left at 4, p is -10 and q is -4,
    // so t0 becomes 0.4 and the new start is x = 4.
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    // Right and bottom are exclusive, so the last pixel inside is one less.
    const double q[4] = {x0 - r.left, r.right - 1 - x0, y0 - r.top, r.bottom - 1 - y0};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it, and dividing by zero is avoided.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The start is kept because x0 and y0 are overwritten before the new end is worked out from
    // them.
    const double ox = x0, oy = y0;
    x0 = ox + t0 * dx, y0 = oy + t0 * dy;
    x1 = ox + t1 * dx, y1 = oy + t1 * dy;
    return true;
}

// The pen's line from one target point to another, without the last point.
void penLine(DeviceContext& dc, int fromX, int fromY, int toX, int toY) {
    // LineTo and Polygon call this without looking at the pen, and LineTo without looking at the
    // target, so both checks must stay here.
    if (!dc.pen || dc.pen->null || !dc.target) return;
    const RECT clip = gdi::targetClip(dc);
    if (gdi::isEmpty(clip)) return;
    const uint32_t pixel = pixelFromColorref(dc.pen->color);
    const int width = dc.pen->width;
    // Walk only the part that can show, so a line from far outside costs nothing.
    const RECT reach{clip.left - width, clip.top - width, clip.right + width, clip.bottom + width};
    double ax = fromX, ay = fromY, bx = toX, by = toY;
    if (!clipSegment(ax, ay, bx, by, reach)) return;
    const int x0 = int(std::lround(ax)), y0 = int(std::lround(ay));
    const int x1 = int(std::lround(bx)), y1 = int(std::lround(by));
    // The last point is left out only when it is the line's real end. An end made by the cut lies
    // in the middle of the line and has to be drawn.
    const bool endKept = x1 == toX && y1 == toY;
    // Bresenham's walk with dx positive and dy negative, in 64 bits so that doubling err cannot
    // overflow.
    int64_t dx = std::abs(int64_t(x1) - x0), dy = -std::abs(int64_t(y1) - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int x = x0, y = y0;
    for (;;) {
        if (x == x1 && y == y1) {
            if (!endKept) penDot(dc, clip, x, y, width, pixel);
            break;
        }
        penDot(dc, clip, x, y, width, pixel);
        // Both tests use the same e2, so one pass may step in x and y together. From (0,0) to
        // (2,1), err starts at 1 and e2 is 2: both steps are taken, to (1,1), and the next pass
        // reaches the end.
        int64_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x += stepX;
        if (e2 <= dx) err += dx, y += stepY;
    }
}

// Needs at least one point, as pts[0] is read unchecked; Polygon refuses fewer than two. Points
// are in target coordinates.
void fillPolygon(DeviceContext& dc, const std::vector<POINT>& pts, uint32_t pixel) {
    const RECT clip = gdi::targetClip(dc);
    if (gdi::isEmpty(clip)) return;
    int64_t minY = pts[0].y, maxY = pts[0].y;
    for (const POINT& p : pts) minY = std::min<int64_t>(minY, p.y), maxY = std::max<int64_t>(maxY, p.y);
    // maxY itself is not a row to fill, matching the edge test below, which leaves out an edge's
    // lower end.
    const int yStart = int(std::max<int64_t>(minY, clip.top)), yEnd = int(std::min<int64_t>(maxY, clip.bottom));
    std::vector<double> xs;
    for (int y = yStart; y < yEnd; ++y) {
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            const POINT& lo = a.y < b.y ? a : b;
            const POINT& hi = a.y < b.y ? b : a;
            // The upper end belongs to the edge and the lower end does not. A corner passed on the
            // way down thus counts once, and a peak or trough twice or not at all, which keeps the
            // number of crossings even.
            if (y < lo.y || y >= hi.y) continue;
            xs.push_back(lo.x + double(y - lo.y) * double(hi.x - lo.x) / double(hi.y - lo.y));
        }
        std::sort(xs.begin(), xs.end());
        uint32_t* row = dc.target->row(y);
        // Sorted crossings are taken in pairs, inside between the first and second, outside up to
        // the third. Rounding up puts a whole-number left edge inside and a right one outside:
        // crossings 2.5 and 6 fill pixels 3 to 5.
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            double left = std::max<double>(std::ceil(xs[i]), clip.left);
            double right = std::min<double>(std::ceil(xs[i + 1]), clip.right);
            if (left < right) std::fill(row + int(left), row + int(right), pixel);
        }
    }
}

}  // namespace

// Returns 1 also when there is nothing to paint (hollow brush, no target); 0 means a bad DC,
// rectangle or brush.
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    DeviceContext* dc = dcFromHandle(hDC);
    if (!dc || !lprc) return 0;
    uint32_t pixel = 0;
    auto* brush = gdi::objectAs<BrushObject>(reinterpret_cast<HGDIOBJ>(hbr), GdiObject::Type::Brush);
    if (brush) {
        if (brush->hollow) return 1;
        pixel = pixelFromColorref(brush->color);
    } else if (!systemColorPixel(reinterpret_cast<uintptr_t>(hbr) - 1, pixel)) {
        return 0;
    }
    if (!dc->target) return 1;
    const POINT o = dc->origin;
    fillTargetRect(*dc, RECT{gdi::toTarget(lprc->left, o.x), gdi::toTarget(lprc->top, o.y), gdi::toTarget(lprc->right, o.x),
                          gdi::toTarget(lprc->bottom, o.y)}, pixel);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    if (!dc->target) return TRUE;
    // Corners may come in either order; the code below relies on left <= right and top <= bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int l = gdi::toTarget(left, dc->origin.x), t = gdi::toTarget(top, dc->origin.y);
    const int r = gdi::toTarget(right, dc->origin.x), b = gdi::toTarget(bottom, dc->origin.y);
    const bool outlined = dc->pen && !dc->pen->null;
    uint32_t pixel;
    // Without a pen the classic call leaves out the right column and bottom row.
    if (gdi::brushPixel(*dc, pixel)) fillTargetRect(*dc, outlined ? RECT{l, t, r, b} : RECT{l, t, r - 1, b - 1}, pixel);
    // The interior is already filled, so the pen covers its border. Each side omits its last
    // point, which the next side draws as its first, so the corners are not missed.
    if (outlined && r > l && b > t) {
        penLine(*dc, l, t, r - 1, t);
        penLine(*dc, r - 1, t, r - 1, b - 1);
        penLine(*dc, r - 1, b - 1, l, b - 1);
        penLine(*dc, l, b - 1, l, t);
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !apt || cpt < 2) return FALSE;
    if (!dc->target) return TRUE;
    // A copy, so that moving the points to target coordinates leaves the caller's array alone.
    std::vector<POINT> pts(apt, apt + cpt);
    for (POINT& p : pts) p.x = gdi::toTarget(p.x, dc->origin.x), p.y = gdi::toTarget(p.y, dc->origin.y);
    uint32_t pixel;
    if (gdi::brushPixel(*dc, pixel)) fillPolygon(*dc, pts, pixel);
    // The index wraps to join the last point to the first. With two points the line is drawn there
    // and back, and the fill finds two equal crossings per row and paints nothing.
    for (size_t i = 0; i < pts.size(); ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % pts.size()];
        penLine(*dc, a.x, a.y, b.x, b.y);
    }
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    // The old position is handed out before it is replaced.
    if (lppt) *lppt = dc->penPos;
    dc->penPos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    const POINT o = dc->origin;
    // penPos is kept in the caller's coordinates and converted at each use, so a changed origin
    // moves both ends of the next line.
    penLine(*dc, gdi::toTarget(dc->penPos.x, o.x), gdi::toTarget(dc->penPos.y, o.y), gdi::toTarget(x, o.x),
            gdi::toTarget(y, o.y));
    // The position moves even when the pen is null and nothing was drawn.
    dc->penPos = POINT{x, y};
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0xFFFFFFFF;
    const int tx = gdi::toTarget(x, dc->origin.x), ty = gdi::toTarget(y, dc->origin.y);
    const RECT clip = gdi::targetClip(*dc);
    // Tested before the row is touched: a point outside the clip is not written and reports
    // failure.
    if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) return 0xFFFFFFFF;
    dc->target->row(ty)[tx] = pixelFromColorref(color);
    // Returns the colour asked for without its top byte, so success cannot be mistaken for
    // 0xFFFFFFFF.
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0xFFFFFFFF;
    const int tx = gdi::toTarget(x, dc->origin.x), ty = gdi::toTarget(y, dc->origin.y);
    const RECT clip = gdi::targetClip(*dc);
    if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) return 0xFFFFFFFF;
    return colorrefFromPixel(dc->target->at(tx, ty));
}
