// Block transfers: the raster-operation spans and the one blit engine behind BitBlt,
// StretchBlt, PatBlt and the DIB calls (dib.cpp). Rows are copied whole where the sizes
// agree; otherwise every target pixel takes the source pixel under it (nearest neighbour),
// which keeps enlarged pictures sharp.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gdi/internal.h"

namespace platform::gdi {

namespace {

constexpr uint32_t kRgb = 0xFFFFFF;

uint32_t rop3Pixel(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    // Each set bit i of the code selects the pixels' bits where (P, S, D) == bits (2, 1, 0) of i.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (code >> i & 1) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kRgb;
}

}  // namespace

void ropSpan(uint32_t* dst, const uint32_t* src, int n, uint8_t code, uint32_t pattern) {
    switch (code) {
    case 0xCC:  // SRCCOPY
        if (dst != src) std::memmove(dst, src, size_t(n) * 4);
        return;
    case 0x88:  // SRCAND
        for (int i = 0; i < n; ++i) dst[i] &= src[i];
        return;
    case 0xEE:  // SRCPAINT
        for (int i = 0; i < n; ++i) dst[i] |= src[i];
        return;
    case 0x66:  // SRCINVERT
        for (int i = 0; i < n; ++i) dst[i] = (dst[i] ^ src[i]) & kRgb;
        return;
    case 0x33:  // NOTSRCCOPY
        for (int i = 0; i < n; ++i) dst[i] = ~src[i] & kRgb;
        return;
    case 0xF0:  // PATCOPY
        std::fill(dst, dst + n, pattern);
        return;
    case 0x00:  // BLACKNESS
        std::fill(dst, dst + n, 0u);
        return;
    case 0xFF:  // WHITENESS
        std::fill(dst, dst + n, kRgb);
        return;
    case 0x55:  // DSTINVERT
        for (int i = 0; i < n; ++i) dst[i] = ~dst[i] & kRgb;
        return;
    case 0x5A:  // PATINVERT
        for (int i = 0; i < n; ++i) dst[i] = (dst[i] ^ pattern) & kRgb;
        return;
    case 0xAA:  // the destination unchanged
        return;
    default:
        for (int i = 0; i < n; ++i) dst[i] = rop3Pixel(code, pattern, src ? src[i] : 0, dst[i]);
    }
}

void blit(DeviceContext& dc, int dx, int dy, int dw, int dh, const PixelSource* src, int sx, int sy, int sw,
          int sh, uint8_t code) {
    const bool needSource = ropUsesSource(code);
    if (needSource && !src) return;
    dx = clampCoord(dx), dy = clampCoord(dy), dw = clampCoord(dw), dh = clampCoord(dh);
    sx = clampCoord(sx), sy = clampCoord(sy), sw = clampCoord(sw), sh = clampCoord(sh);
    uint32_t pattern = 0;
    if (ropUsesPattern(code) && !brushPixel(dc, pattern)) {
        if (!needSource) return;  // a hollow brush paints nothing
    }
    // Normalise mirrored rectangles: the rectangle covers [x + w, x) when w is negative.
    bool flipX = false, flipY = false;
    if (dw < 0) dx += dw, dw = -dw, flipX = !flipX;
    if (dh < 0) dy += dh, dh = -dh, flipY = !flipY;
    if (needSource) {
        if (sw < 0) sx += sw, sw = -sw, flipX = !flipX;
        if (sh < 0) sy += sh, sh = -sh, flipY = !flipY;
        if (sw == 0 || sh == 0) return;
    }
    if (dw == 0 || dh == 0) return;

    RECT clip = intersect(targetClip(dc), RECT{dx, dy, dx + dw, dy + dh});
    if (isEmpty(clip)) return;
    Surface& target = *dc.target;

    if (!needSource) {
        for (int y = clip.top; y < clip.bottom; ++y)
            ropSpan(target.row(y) + clip.left, nullptr, clip.right - clip.left, code, pattern);
        return;
    }

    const bool scaled = sw != dw || sh != dh || flipX || flipY;
    if (!scaled) {
        // Keep only the part that lies inside the source as well.
        int offX = sx - dx, offY = sy - dy;
        RECT inSource{-offX, -offY, src->width - offX, src->height - offY};
        clip = intersect(clip, inSource);
        if (isEmpty(clip)) return;
        int n = clip.right - clip.left;
        std::vector<uint32_t> scratch;
        if (code != 0xCC) scratch.resize(size_t(n));
        for (int y = clip.top; y < clip.bottom; ++y) {
            uint32_t* out = target.row(y) + clip.left;
            // A source that decodes rows writes straight into the target for a plain copy.
            uint32_t* buffer = code == 0xCC ? out : scratch.data();
            const uint32_t* in = src->row(y + offY, clip.left + offX, n, buffer);
            if (in) ropSpan(out, in, n, code, pattern);
        }
        return;
    }

    // Nearest neighbour: target column i of the rectangle shows source column (i * sw) / dw.
    const int cols = clip.right - clip.left;
    std::vector<int> xmap(static_cast<size_t>(cols));
    int minX = src->width, maxX = -1;
    for (int c = 0; c < cols; ++c) {
        int64_t i = clip.left + c - dx;
        if (flipX) i = dw - 1 - i;
        int x = sx + int(i * sw / dw);
        if (x < 0 || x >= src->width) x = -1;
        xmap[size_t(c)] = x;
        if (x >= 0) minX = std::min(minX, x), maxX = std::max(maxX, x);
    }
    if (maxX < 0) return;
    const int span = maxX - minX + 1;
    std::vector<uint32_t> decoded(static_cast<size_t>(span)), gathered(static_cast<size_t>(cols));
    const uint32_t* row = nullptr;
    int rowY = -1;
    for (int y = clip.top; y < clip.bottom; ++y) {
        int64_t j = y - dy;
        if (flipY) j = dh - 1 - j;
        int srcY = sy + int(j * sh / dh);
        if (srcY < 0 || srcY >= src->height) continue;
        if (srcY != rowY) {  // enlargements reuse the row they decoded last
            row = src->row(srcY, minX, span, decoded.data());
            rowY = srcY;
        }
        if (!row) continue;
        uint32_t* out = target.row(y) + clip.left;
        if (code == 0xCC) {
            for (int c = 0; c < cols; ++c)
                if (xmap[size_t(c)] >= 0) out[c] = row[xmap[size_t(c)] - minX];
            continue;
        }
        // Columns outside the source keep their pixels: run the operation on the others.
        int c = 0;
        while (c < cols) {
            while (c < cols && xmap[size_t(c)] < 0) ++c;
            int start = c;
            while (c < cols && xmap[size_t(c)] >= 0) gathered[size_t(c)] = row[xmap[size_t(c)] - minX], ++c;
            if (c > start) ropSpan(out + start, gathered.data() + start, c - start, code, pattern);
        }
    }
}

}  // namespace platform::gdi

using namespace platform;

namespace {

// The source of a blit from another DC; copies the region first when it shares the target's
// surface, so overlapping copies read the pixels as they were.
struct DcSource {
    const gdi::PixelSource* source = nullptr;
    Surface snapshot;
    std::optional<gdi::SurfaceSource> surface;

    bool init(const DeviceContext* srcDc, const DeviceContext& dstDc) {
        if (!srcDc || !srcDc->target) return false;
        if (srcDc->target == dstDc.target) {
            snapshot = *srcDc->target;
            surface.emplace(snapshot);
        } else {
            surface.emplace(*srcDc->target);
        }
        source = &*surface;
        return true;
    }
};

BOOL blitFromDC(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
    DeviceContext* dst = dcFromHandle(hdcDest);
    if (!dst) return FALSE;
    uint8_t code = gdi::rop3(rop);
    const int dx = gdi::toTarget(xDest, dst->origin.x), dy = gdi::toTarget(yDest, dst->origin.y);
    if (!gdi::ropUsesSource(code)) {
        if (dst->target) gdi::blit(*dst, dx, dy, wDest, hDest, nullptr, 0, 0, 0, 0, code);
        return TRUE;
    }
    DeviceContext* src = dcFromHandle(hdcSrc);
    if (!src) return FALSE;
    if (!dst->target) return TRUE;
    DcSource source;
    if (!source.init(src, *dst)) return FALSE;
    gdi::blit(*dst, dx, dy, wDest, hDest, source.source, gdi::toTarget(xSrc, src->origin.x),
              gdi::toTarget(ySrc, src->origin.y), wSrc, hSrc, code);
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    return blitFromDC(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
    return blitFromDC(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DeviceContext* dc = dcFromHandle(hdc);
    uint8_t code = gdi::rop3(rop);
    if (!dc || gdi::ropUsesSource(code)) return FALSE;
    if (dc->target) gdi::blit(*dc, gdi::toTarget(x, dc->origin.x), gdi::toTarget(y, dc->origin.y), w, h, nullptr, 0, 0, 0, 0, code);
    return TRUE;
}
