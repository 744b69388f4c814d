// PNG with uncompressed ("stored") deflate blocks: no library, a few lines, valid everywhere.
#include "platform/testing/png_writer.h"

#include <array>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Returns the running CRC-32 without the final inversion, so a sum could be carried on through c;
// chunk inverts the result itself.
uint32_t crc(const unsigned char* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t v = i;
            for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
            t[i] = v;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c;
}

void put32(std::vector<unsigned char>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back((x >> s) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data, so start is taken after
// the length is written. Empty data, as for IEND, gives length 0 and a CRC over the four type
// letters.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

bool writePng(const Surface& s, const std::string& path) {
    if (s.width <= 0 || s.height <= 0) return false;
    std::vector<unsigned char> raw;
    // Each row is one filter byte (0, no filter) and three bytes a pixel: a 2x2 surface needs 2 *
    // (2 * 3 + 1) = 14 bytes.
    raw.reserve(size_t(s.height) * (size_t(s.width) * 3 + 1));
    for (int y = 0; y < s.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = s.at(x, y);
            raw.push_back((p >> 16) & 0xFF);
            raw.push_back((p >> 8) & 0xFF);
            raw.push_back(p & 0xFF);
        }
    }
    std::vector<unsigned char> z{0x78, 0x01};
    // Adler-32 of the uncompressed bytes. Reducing at every byte keeps both sums below 65521, so
    // each fits its 16-bit half of the trailer.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length field has 16 bits, hence the 65535 limit: 70000 bytes become a block
    // of 65535 with flag 0 and one of 4465 with flag 1.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        // The length's complement follows it, low byte first, unlike the big-endian numbers put32
        // writes.
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
        if (last) break;
    }
    put32(z, (b << 16) | a);
    std::vector<unsigned char> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, uint32_t(s.width));
    put32(ihdr, uint32_t(s.height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // bytes may fail only then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace platform
