/*
 * Finds the width and height that a WebP or HEIF-family file declares, working only on the bytes
 * it is handed. The signature picks the parser: WebP keeps its size at fixed offsets in the first
 * chunk, while HEIF needs a recursive walk, in which the box walker calls a visitor that starts
 * the walker again inside container boxes. The format is set once the signature matches, but known
 * only when both sides are positive, so a caller can tell a damaged header from another format.
 */
#include "picture_header.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tintwellpage {
namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le24(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// RIFF....WEBP, then the first chunk: VP8 (lossy), VP8L (lossless) or VP8X (extended, with
// the canvas size).
HeaderSize webp(const uint8_t* d, size_t n) {
    HeaderSize s;
    s.format = HeaderFormat::WebP;
    // The furthest byte read below is d[29], in all but the VP8L case, so this one check covers
    // every branch.
    if (n < 30) return s;
    if (std::memcmp(d + 12, "VP8 ", 4) == 0 && d[23] == 0x9d && d[24] == 0x01 && d[25] == 0x2a) {
        s.width = le16(d + 26) & 0x3FFF;
        s.height = le16(d + 28) & 0x3FFF;
    } else if (std::memcmp(d + 12, "VP8L", 4) == 0 && d[20] == 0x2f) {
        const uint32_t bits = uint32_t(d[21]) | uint32_t(d[22]) << 8 | uint32_t(d[23]) << 16 | uint32_t(d[24]) << 24;
        // Each side is stored less one in 14 bits: for 800x600 the low bits hold 799 and the next
        // 14 hold 599.
        s.width = (bits & 0x3FFF) + 1;
        s.height = ((bits >> 14) & 0x3FFF) + 1;
    } else if (std::memcmp(d + 12, "VP8X", 4) == 0) {
        s.width = le24(d + 24) + 1;
        s.height = le24(d + 27) + 1;
    } else {
        return s;
    }
    s.known = s.width > 0 && s.height > 0;
    return s;
}

// Walks the boxes in [at, end): for each, its type and where its content lies.
template <typename Visit>
void boxes(const uint8_t* d, size_t at, size_t end, int depth, Visit&& visit) {
    // The depth limit bounds the recursion, however deeply the file nests its boxes.
    while (depth < 8 && at + 8 <= end) {
        uint64_t size = be32(d + at);
        size_t header = 8;
        if (size == 1) {
            if (at + 16 > end) return;
            size = uint64_t(be32(d + at + 8)) << 32 | be32(d + at + 12);
            header = 16;
        } else if (size == 0) {
            size = end - at;
        }
        // A size of 4, say, would put the content's end before its start; stretched to the end
        // instead, the box is the last one visited.
        if (size < header || size > end - at) size = end - at;  // cut short: read what there is
        visit(d + at + 4, at + header, at + size_t(size), depth);
        at += size_t(size);
    }
}

// ftyp, then meta (a full box) > iprp > ipco > ispe (a full box: width, height).
HeaderSize heif(const uint8_t* d, size_t n) {
    HeaderSize s;
    s.format = HeaderFormat::Heif;
    std::function<void(const uint8_t*, size_t, size_t, int)> visit;
    visit = [&](const uint8_t* type, size_t from, size_t to, int depth) {
        if (std::memcmp(type, "meta", 4) == 0) {
            // The 4 bytes skipped are the full box's version and flags.
            boxes(d, from + 4, to, depth + 1, visit);
        } else if (std::memcmp(type, "iprp", 4) == 0 || std::memcmp(type, "ipco", 4) == 0) {
            boxes(d, from, to, depth + 1, visit);
        } else if (std::memcmp(type, "ispe", 4) == 0 && to - from >= 12) {
            const long long w = be32(d + from + 4), h = be32(d + from + 8);
            if (w * h > s.width * s.height) s.width = w, s.height = h;
            s.known = s.width > 0 && s.height > 0;
        }
    };
    boxes(d, 0, n, 0, visit);
    return s;
}

bool isHeifBrand(const uint8_t* b) {
    static const char* const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1",
                                          "avif", "avis", "mif2"};
    for (const char* brand : kBrands)
        if (std::memcmp(b, brand, 4) == 0) return true;
    return false;
}

}  // namespace

HeaderSize readHeaderSize(const uint8_t* d, size_t n) {
    if (n >= 16 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) return webp(d, n);
    if (n >= 16 && std::memcmp(d + 4, "ftyp", 4) == 0) {
        // The major brand, or any compatible one, says HEIF.
        const size_t ftypEnd = std::min<size_t>(n, be32(d));
        bool heifFile = isHeifBrand(d + 8);
        // Compatible brands start at 16, after the major brand and a 4-byte minor version: a
        // 24-byte ftyp has them at 16 and 20.
        for (size_t at = 16; !heifFile && at + 4 <= ftypEnd; at += 4) heifFile = isHeifBrand(d + at);
        if (heifFile) return heif(d, n);
    }
    return HeaderSize{};
}

}  // namespace tintwellpage
