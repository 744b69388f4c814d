// The size a picture says it has, read from its header alone, for the formats whose decoders
// learn it only by decoding everything (HEIF and AVIF) or that come from the web (WebP): a
// picture too large for its pixels is refused before a decoder sees it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tintwellpage {

enum class HeaderFormat { Other, WebP, Heif };

struct HeaderSize {
    HeaderFormat format = HeaderFormat::Other;
    bool known = false;  // false for a file of that format whose header says no size
    long long width = 0, height = 0;
};

// The format of the first bytes of a file, and the size its header gives. For HEIF (and
// AVIF, its AV1 kind) the size is that of the largest image the file describes, so a picture
// made of tiles counts whole.
HeaderSize readHeaderSize(const uint8_t* data, size_t size);

}  // namespace tintwellpage
