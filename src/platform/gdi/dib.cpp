// Device-independent bitmaps drawn onto a DC: StretchDIBits and SetDIBitsToDevice.
//
// The page is drawn from its 8-bit buffer every animation frame, so the 8-bit path is one
// lookup in a 256-entry table per pixel, written straight into the target row. The source
// rectangle of a bottom-up DIB is measured from its lower-left corner, as the classic calls
// measure it.
#include <cstring>

#include "platform/gdi/internal.h"

namespace platform::gdi {

size_t dibStride(int64_t width, int bitCount) {
    if (width <= 0 || width > (int64_t(1) << 24)) return 0;
    return size_t((width * bitCount + 31) / 32) * 4;
}

bool DibSource::init(const BITMAPINFO* info, const void* data, UINT usage, const char*& error) {
    if (!info || !data) return error = "no header or no bits", false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return error = "header too small", false;
    if (h.biPlanes != 1) return error = "planes not 1", false;
    if (h.biCompression != BI_RGB) return error = "compressed", false;
    if (usage != DIB_RGB_COLORS) return error = "palette indices instead of colours", false;
    bitCount = h.biBitCount;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return error = "unsupported bit count", false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return error = "bad size", false;
    width = h.biWidth;
    height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    bottomUp = h.biHeight > 0;
    stride = dibStride(width, bitCount);
    if (!stride || height > (1 << 24)) return error = "too large", false;
    bits = static_cast<const uint8_t*>(data);
    firstScan = 0;
    scanCount = height;
    if (bitCount <= 8) {
        unsigned colors = 1u << bitCount;
        if (h.biClrUsed && h.biClrUsed < colors) colors = h.biClrUsed;
        auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
        std::memset(lut, 0, sizeof lut);
        for (unsigned i = 0; i < colors; ++i)
            lut[i] = uint32_t(table[i].rgbRed) << 16 | uint32_t(table[i].rgbGreen) << 8 | table[i].rgbBlue;
    }
    return true;
}

const uint32_t* DibSource::row(int y, int x0, int n, uint32_t* out) const {
    int scan = bottomUp ? height - 1 - y : y;
    if (scan < firstScan || scan >= firstScan + scanCount) return nullptr;
    const uint8_t* p = bits + size_t(scan - firstScan) * stride;
    switch (bitCount) {
    case 8: {
        // Eight pixels per step from one load of their indices: the page is drawn this way on
        // every animation frame.
        const uint8_t* s = p + x0;
        const uint32_t* table = lut;
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            std::memcpy(&v, s + i, 8);
            uint32_t* o = out + i;
            o[0] = table[v & 0xFF];
            o[1] = table[(v >> 8) & 0xFF];
            o[2] = table[(v >> 16) & 0xFF];
            o[3] = table[(v >> 24) & 0xFF];
            o[4] = table[(v >> 32) & 0xFF];
            o[5] = table[(v >> 40) & 0xFF];
            o[6] = table[(v >> 48) & 0xFF];
            o[7] = table[v >> 56];
        }
        for (; i < n; ++i) out[i] = table[s[i]];
        break;
    }
    case 24: {
        const uint8_t* s = p + size_t(x0) * 3;
        for (int i = 0; i < n; ++i, s += 3) out[i] = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
        break;
    }
    case 32: {
        const uint8_t* s = p + size_t(x0) * 4;
        for (int i = 0; i < n; ++i, s += 4) out[i] = uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
        break;
    }
    case 4:
        for (int i = 0; i < n; ++i) {
            int x = x0 + i;
            out[i] = lut[(p[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        }
        break;
    case 1:
        for (int i = 0; i < n; ++i) {
            int x = x0 + i;
            out[i] = lut[(p[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    }
    return out;
}

}  // namespace platform::gdi

using namespace platform;

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    gdi::DibSource dib;
    const char* error = nullptr;
    if (!dib.init(lpbmi, lpBits, iUsage, error)) return 0;
    // Turn the rectangle into the DIB's top-down rows.
    const int top = gdi::clampCoord(dib.bottomUp ? int64_t(dib.height) - ySrc - SrcHeight : int64_t(ySrc));
    if (dc->target)
        gdi::blit(*dc, gdi::toTarget(xDest, dc->origin.x), gdi::toTarget(yDest, dc->origin.y), DestWidth, DestHeight, &dib, xSrc, top, SrcWidth,
                  SrcHeight, gdi::rop3(rop));
    return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    gdi::DibSource dib;
    const char* error = nullptr;
    if (!dib.init(lpbmi, lpvBits, ColorUse, error)) return 0;
    if (w > (1u << 24) || h > (1u << 24) || StartScan >= unsigned(dib.height)) return 0;
    if (cLines > unsigned(dib.height) - StartScan) cLines = unsigned(dib.height) - StartScan;
    // The bits hold scan lines StartScan .. StartScan + cLines - 1, counted from the bottom of
    // a bottom-up DIB and from the top of a top-down one.
    dib.limitScans(int(StartScan), int(cLines));
    const int top = gdi::clampCoord(dib.bottomUp ? int64_t(dib.height) - ySrc - int64_t(h) : int64_t(ySrc));
    if (dc->target)
        gdi::blit(*dc, gdi::toTarget(xDest, dc->origin.x), gdi::toTarget(yDest, dc->origin.y), int(w), int(h), &dib, xSrc, top, int(w), int(h),
                  0xCC);
    return int(cLines);
}
