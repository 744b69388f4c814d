// The readers of committed furniture files: a refused bitmap says what was wrong with it ("no BM
// signature"), so a failing test tells which part of the file to look at.
#include "furniture_files.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace furniture_test {

// Loads resource files for tests and checks their form on the way. The list reader maps type and
// name to a file; the bitmap reader takes a file's bytes whole, checks headers, depth and exact
// length, and only then turns the rows into RGB pixels. A file that cannot be opened reads as
// empty and so fails the first length check.
std::string resourcesDir() { return std::string(TW_SOURCE_DIR) + "/resources"; }

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Past the end the result is 0, so a short file is not read out of bounds.
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0; }

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? le16(b, at) | le16(b, at + 2) << 16 : 0;
}

ResourceList readResourceList() {
    ResourceList list;
    std::ifstream f(resourcesDir() + "/resources.list");
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string type, name, file, language;
        in >> type >> name >> file >> language;
        auto key = std::make_pair(type, name);
        // A line with three fields leaves the language empty and counts as English. Duplicates are
        // sought within one language, and the first file listed stays.
        auto& files = language.empty() ? list.files : list.translated[language];
        if (!files.emplace(key, file).second) list.duplicates.push_back(key);
    }
    return list;
}

BitmapResult readBitmap(const std::string& path) {
    std::vector<uint8_t> b = readBytes(path);
    auto fail = [](std::string why) { return BitmapResult{std::nullopt, why}; };
    if (b.size() < 54) return fail("shorter than its headers");
    if (b[0] != 'B' || b[1] != 'M') return fail("no BM signature");
    if (le32(b, 2) != b.size()) return fail("bfSize is not the file's length");
    if (le32(b, 14) != 40) return fail("info header is not 40 bytes");
    // As an int, the height of a top-down bitmap is negative, which the sign check refuses.
    int w = int(le32(b, 18)), h = int(le32(b, 22));
    int bits = int(le16(b, 28));
    if (w <= 0 || h <= 0) return fail("not a bottom-up bitmap with a positive size");
    if (le16(b, 26) != 1 || le32(b, 30) != 0) return fail("planes or compression wrong");
    if (bits != 8 && bits != 24) return fail("depth is neither 8 nor 24");
    // A count of zero stands for the full 256 colours at 8 bits, which puts the pixels at 54 +
    // 1024 = 1078; at 24 bits they start at 54.
    uint32_t colors = bits == 8 ? (le32(b, 46) ? le32(b, 46) : 256) : 0;
    if (colors > 256) return fail("more than 256 colours");
    uint32_t off = le32(b, 10);
    if (off != 54 + 4 * colors) return fail("pixels do not follow the colour table");
    // Rows are padded to a multiple of four bytes: 79 pixels at 24 bits take 237, stored as 240.
    size_t stride = bits == 24 ? size_t((w * 3 + 3) & ~3) : size_t((w + 3) & ~3);
    if (off + stride * size_t(h) != b.size()) return fail("file length does not match the padded rows");
    Bitmap bm{w, h, bits, {}};
    bm.pixels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        size_t row = off + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            Rgb c;
            if (bits == 24) {
                size_t p = row + size_t(x) * 3;
                c = {b[p + 2], b[p + 1], b[p]};
            } else {
                uint32_t index = b[row + size_t(x)];
                if (index >= colors) return fail("pixel outside the colour table");
                size_t e = 54 + index * 4;
                c = {b[e + 2], b[e + 1], b[e]};
            }
            bm.pixels[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    }
    return {bm, ""};
}

// The weights add up to 100, so white stays 255; pure green gives 150.
int luma(Rgb c) { return (c.r * 30 + c.g * 59 + c.b * 11) / 100; }

}  // namespace furniture_test
