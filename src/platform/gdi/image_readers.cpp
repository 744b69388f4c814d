// Readers of the image files compiled into the executable: .bmp bitmaps, and the .cur and
// .ico files whose images are device-independent bitmaps followed by a 1-bit AND mask.
// Every size and offset is checked against the bytes before it is used.
#include <cstring>

#include "platform/gdi/internal.h"
#include "platform/kernel/resources.h"

namespace platform {
namespace {

// Images beyond this many pixels are refused (the largest picture here is 800x600).
constexpr int64_t kMaxPixels = int64_t(1) << 24;

uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A header and colour table copied out of the file, aligned and laid out as BITMAPINFO is.
struct Info {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Reads the info header and colour table at 'at' of [data, data + size). 'rows' is the height
// the image really has (an icon's header counts its mask rows too).
const char* readInfo(const uint8_t* data, size_t size, size_t at, Info& info, size_t& tableEnd) {
    if (at + 40 > size) return "info header cut short";
    const uint8_t* h = data + at;
    const uint32_t headerSize = u32(h);
    if (headerSize < 40) return "old-style or bad info header";
    if (headerSize > size - at) return "info header larger than the file";
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = int32_t(u32(h + 4));
    info.header.biHeight = int32_t(u32(h + 8));
    info.header.biPlanes = u16(h + 12);
    info.header.biBitCount = u16(h + 14);
    info.header.biCompression = u32(h + 16);
    info.header.biClrUsed = u32(h + 32);
    const int bits = info.header.biBitCount;
    if (info.header.biPlanes != 1) return "planes not 1";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return "unsupported bit count";
    if (info.header.biCompression != BI_RGB) return "compressed bitmap";
    if (info.header.biWidth <= 0 || info.header.biHeight == 0 || info.header.biHeight == INT32_MIN)
        return "bad size";
    tableEnd = at + headerSize;
    if (bits <= 8) {
        uint32_t colors = 1u << bits;
        if (info.header.biClrUsed && info.header.biClrUsed < colors) colors = info.header.biClrUsed;
        if (colors * 4 > size - tableEnd) return "colour table cut short";
        std::memcpy(info.colors, data + tableEnd, colors * 4);
        info.header.biClrUsed = colors;
        tableEnd += colors * 4;
    }
    return nullptr;
}

// Decodes 'height' rows of pixels at 'bits' (bytes up to the end of the file) into an image.
const char* decode(const Info& info, int height, const uint8_t* bits, size_t available, Surface& image) {
    const int width = info.header.biWidth;
    if (int64_t(width) * height > kMaxPixels) return "image too large";
    const size_t stride = gdi::dibStride(width, info.header.biBitCount);
    if (!stride || stride * size_t(height) > available) return "pixel rows cut short";
    Info rows = info;
    rows.header.biHeight = info.header.biHeight < 0 ? -height : height;
    gdi::DibSource dib;
    const char* error = nullptr;
    if (!dib.init(rows.info(), bits, DIB_RGB_COLORS, error)) return error;
    image = Surface(width, height);
    for (int y = 0; y < height; ++y) dib.row(y, 0, width, image.row(y));
    return nullptr;
}

}  // namespace

const char* readBmp(const uint8_t* data, size_t size, Surface& image, int& bitsPerPixel) {
    if (!data || size < 14 + 40) return "file too short";
    if (data[0] != 'B' || data[1] != 'M') return "not a bitmap file";
    Info info;
    size_t tableEnd = 0;
    if (const char* e = readInfo(data, size, 14, info, tableEnd)) return e;
    size_t offBits = u32(data + 10);
    if (offBits == 0) offBits = tableEnd;  // some writers leave it out
    if (offBits < tableEnd || offBits > size) return "pixel offset outside the file";
    const int32_t h = info.header.biHeight;
    const int height = h < 0 ? -h : h;
    if (const char* e = decode(info, height, data + offBits, size - offBits, image)) return e;
    bitsPerPixel = info.header.biBitCount;
    return nullptr;
}

const char* readIconFile(const uint8_t* data, size_t size, bool cursor, Surface& image, int& hotX, int& hotY) {
    if (!data || size < 6) return "file too short";
    if (u16(data) != 0 || u16(data + 2) != (cursor ? 2 : 1)) return cursor ? "not a cursor file" : "not an icon file";
    const unsigned count = u16(data + 4);
    if (count == 0) return "no images";
    if (6 + size_t(count) * 16 > size) return "image directory cut short";
    // A cursor shows its first image; an icon prefers 32x32, else its largest.
    unsigned best = 0;
    int bestScore = -1;
    for (unsigned i = 0; i < count && !cursor; ++i) {
        const uint8_t* e = data + 6 + i * 16;
        int w = e[0] ? e[0] : 256;
        int score = w == 32 ? 1 << 20 : w;
        if (score > bestScore) bestScore = score, best = i;
    }
    const uint8_t* entry = data + 6 + best * 16;
    const uint32_t bytes = u32(entry + 8), offset = u32(entry + 12);
    if (offset > size || bytes > size - offset) return "image outside the file";
    const uint8_t* img = data + offset;
    if (bytes >= 8 && std::memcmp(img, "\x89PNG", 4) == 0) return "PNG images are not supported";

    Info info;
    size_t tableEnd = 0;
    if (const char* e = readInfo(img, bytes, 0, info, tableEnd)) return e;
    // The header's height counts the colour rows and the mask rows.
    if (info.header.biHeight < 0 || info.header.biHeight % 2) return "bad image height";
    const int width = info.header.biWidth, height = info.header.biHeight / 2;
    if (height == 0) return "bad image height";
    if (const char* e = decode(info, height, img + tableEnd, bytes - tableEnd, image)) return e;
    const size_t colorBytes = gdi::dibStride(width, info.header.biBitCount) * size_t(height);
    const size_t maskStride = gdi::dibStride(width, 1);
    const uint8_t* mask = img + tableEnd + colorBytes;
    const bool haveMask = maskStride * size_t(height) <= bytes - tableEnd - colorBytes;

    // Alpha: a 32-bit image's own, when it has any; otherwise the AND mask (1 = clear).
    bool ownAlpha = false;
    const size_t colorStride = gdi::dibStride(width, info.header.biBitCount);
    if (info.header.biBitCount == 32) {
        for (int y = 0; y < height && !ownAlpha; ++y)
            for (int x = 0; x < width && !ownAlpha; ++x) ownAlpha = img[tableEnd + size_t(y) * colorStride + size_t(x) * 4 + 3];
    }
    if (!ownAlpha && !haveMask) return "mask cut short";
    for (int y = 0; y < height; ++y) {
        const int scan = height - 1 - y;
        uint32_t* out = image.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t alpha;
            if (ownAlpha) alpha = img[tableEnd + size_t(scan) * colorStride + size_t(x) * 4 + 3];
            else alpha = (mask[size_t(scan) * maskStride + size_t(x >> 3)] >> (7 - (x & 7)) & 1) ? 0 : 255;
            out[x] = (out[x] & 0xFFFFFF) | alpha << 24;
        }
    }
    hotX = cursor ? u16(entry + 4) : 0;
    hotY = cursor ? u16(entry + 6) : 0;
    if (hotX >= width) hotX = width - 1;
    if (hotY >= height) hotY = height - 1;
    return nullptr;
}

}  // namespace platform
