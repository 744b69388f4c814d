// The page tool's own PNG reader against gdk-pixbuf's (libpng's) on the same files: every colour
// type and depth, interlaced or not, every row filter, image data split across chunks at odd
// places, each page pixel the mean of the pixels on it laid on white; and the damaged files it
// must refuse whole.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "png_reader.h"

using namespace tintwellpage;

namespace {

using Bytes = std::vector<uint8_t>;

struct Format {
    const char* name;
    int type, depth;
    bool key = false;  // a tRNS chunk (a transparent grey or colour, or the palette's alphas)
    bool interlaced = false;
};

int channelsOf(int type) { return type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1; }

void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
    be32(png, uint32_t(data.size()));
    const size_t at = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(png, uint32_t(crc32(0, png.data() + at, uInt(png.size() - at))));
}

uint8_t paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A picture of w x h in the format: random samples in runs (so that the filters and the
// compression have something to do), each row filtered with the next of the five filters.
// 'split' cuts the compressed data into IDAT chunks of that size.
struct PngFile {
    Bytes file;
    size_t idatAt = 0, lastIdatAt = 0;  // where the first and the last IDAT chunks start
};

uint32_t lengthAt(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The file with one byte changed; with 'fixCrc', the checksum of the chunk at 'chunkAt' made
// to match again.
Bytes changed(const Bytes& file, size_t at, size_t chunkAt, bool fixCrc, uint8_t change = 0x5A) {
    Bytes b = file;
    b[at] ^= change;
    if (fixCrc) {
        const uint32_t length = lengthAt(b, chunkAt);
        const uint32_t c = uint32_t(crc32(0, b.data() + chunkAt + 4, uInt(length + 4)));
        for (int i = 0; i < 4; ++i) b[chunkAt + 8 + length + size_t(i)] = uint8_t(c >> (24 - 8 * i));
    }
    return b;
}

PngFile makePng(const Format& f, uint32_t w, uint32_t h, size_t split, unsigned seed) {
    const int bits = channelsOf(f.type) * f.depth;
    const size_t rowBytes = (size_t(w) * bits + 7) / 8, step = std::max(1, bits / 8);
    std::mt19937 random(seed);
    std::vector<Bytes> image;
    uint8_t run = 0;
    for (uint32_t y = 0; y < h; ++y) {
        Bytes row(rowBytes);
        for (size_t i = 0; i < rowBytes; ++i) {
            if (random() % 8 == 0) run = uint8_t(random());
            row[i] = uint8_t(run + (random() % 3));
        }
        // Palette indices kept within a palette of 200 entries; the key hit often.
        if (f.type == 3 && f.depth == 8)
            for (auto& v : row) v = uint8_t(v % 200);
        if (f.key && f.type != 3 && y % 3 == 0) std::fill(row.begin(), row.begin() + long(rowBytes / 3), 0x40);
        image.push_back(row);
    }
    // The rows of a (sub)picture filtered, each with the next of the five filters.
    Bytes filtered;
    auto filterRows = [&](const std::vector<Bytes>& rows) {
        Bytes above(rows.empty() ? 0 : rows[0].size(), 0);
        for (size_t y = 0; y < rows.size(); ++y) {
            const Bytes& row = rows[y];
            const int filter = int(y % 5);
            filtered.push_back(uint8_t(filter));
            for (size_t i = 0; i < row.size(); ++i) {
                const int a = i >= step ? row[i - step] : 0, b = above[i], c = i >= step ? above[i - step] : 0;
                const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
                filtered.push_back(uint8_t(row[i] - predicted));
            }
            above = row;
        }
    };
    if (!f.interlaced) {
        filterRows(image);
    } else {
        // Adam7: each pass a picture of its own of every dx-th pixel of every dy-th row.
        const uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& a : adam7) {
            std::vector<Bytes> pass;
            for (uint32_t y = a[1]; y < h; y += a[3]) {
                Bytes row;
                uint32_t n = 0;
                for (uint32_t x = a[0]; x < w; x += a[2], ++n) {
                    row.resize((size_t(n + 1) * bits + 7) / 8, 0);
                    for (int k = 0; k < bits; ++k) {
                        const size_t from = size_t(x) * bits + k, to = size_t(n) * bits + k;
                        if (image[y][from / 8] & (0x80 >> (from % 8))) row[to / 8] |= uint8_t(0x80 >> (to % 8));
                    }
                }
                if (n) pass.push_back(row);
            }
            filterRows(pass);
        }
    }
    uLongf size = compressBound(uLong(filtered.size()));
    Bytes z(size);
    EXPECT_EQ(compress2(z.data(), &size, filtered.data(), uLong(filtered.size()), 1), Z_OK);
    z.resize(size);

    PngFile p;
    p.file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    for (int v : {f.depth, f.type, 0, 0, f.interlaced ? 1 : 0}) ihdr.push_back(uint8_t(v));
    chunk(p.file, "IHDR", ihdr);
    chunk(p.file, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
    if (f.type == 3) {
        Bytes plte;
        for (int i = 0; i < 200; ++i)
            for (int k = 0; k < 3; ++k) plte.push_back(uint8_t(i * (k + 3) + k * 40));
        chunk(p.file, "PLTE", plte);
        if (f.key) {
            Bytes alpha;
            for (int i = 0; i < 150; ++i) alpha.push_back(uint8_t(i * 7));
            chunk(p.file, "tRNS", alpha);
        }
    } else if (f.key) {
        Bytes key;
        const uint16_t v = f.depth == 16 ? 0x4040 : f.depth == 8 ? 0x40 : 0;
        for (int k = 0; k < (f.type == 2 ? 3 : 1); ++k) key.insert(key.end(), {uint8_t(v >> 8), uint8_t(v)});
        chunk(p.file, "tRNS", key);
    }
    p.idatAt = p.file.size();
    for (size_t at = 0; at < z.size(); at += split) {
        p.lastIdatAt = p.file.size();
        chunk(p.file, "IDAT", Bytes(z.begin() + long(at), z.begin() + long(std::min(z.size(), at + split))));
    }
    chunk(p.file, "IEND", {});
    return p;
}

int memFile(const Bytes& b) {
    const int fd = memfd_create("png", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, b.data(), b.size()), ssize_t(b.size()));
    return fd;
}

PngRead readBytes(const Bytes& b, int pageW, int pageH, tintwellpage::Picture& out, std::string& error,
                  long long maxPixels = kMaxPicturePixels) {
    const int fd = memFile(b);
    const PngRead r = readPngReduced(fd, pageW, pageH, maxPixels, out, error);
    close(fd);
    return r;
}

// The page gdk-pixbuf's decoding gives: each page pixel the mean of the whole pixels on it,
// a picture of w x h reduced by k.
std::vector<uint8_t> referencePage(const Bytes& file, int k) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    EXPECT_TRUE(gdk_pixbuf_loader_write(loader, file.data(), file.size(), nullptr));
    EXPECT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int n = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* px = gdk_pixbuf_read_pixels(pixbuf);
    const int pw = w / k, ph = h / k;
    std::vector<uint8_t> page(size_t(pw) * ph * 3);
    for (int py = 0; py < ph; ++py)
        for (int pxl = 0; pxl < pw; ++pxl)
            for (int c = 0; c < 3; ++c) {
                unsigned sum = 0;
                for (int y = py * k; y < py * k + k; ++y)
                    for (int x = pxl * k; x < pxl * k + k; ++x) {
                        const guchar* p = px + size_t(y) * size_t(stride) + size_t(x) * size_t(n);
                        const unsigned a = n == 4 ? p[3] : 255;
                        sum += (p[c] * a + 255 * (255 - a) + 127) / 255;
                    }
                page[(size_t(py) * pw + pxl) * 3 + c] = uint8_t(sum / unsigned(k * k));
            }
    g_object_unref(loader);
    return page;
}

}  // namespace

TEST(PngReader, EveryColourTypeAndDepthReadsAsLibpngReadsIt) {
    const Format formats[] = {
        {"grey 1-bit", 0, 1},           {"grey 2-bit", 0, 2},      {"grey 4-bit", 0, 4},
        {"grey 8-bit keyed", 0, 8, true}, {"grey 16-bit keyed", 0, 16, true},
        {"RGB 8-bit", 2, 8},            {"RGB 8-bit keyed", 2, 8, true}, {"RGB 16-bit keyed", 2, 16, true},
        {"palette 1-bit", 3, 1},        {"palette 4-bit", 3, 4},  {"palette 8-bit with alphas", 3, 8, true},
        {"grey and alpha 8-bit", 4, 8}, {"grey and alpha 16-bit", 4, 16},
        {"RGBA 8-bit", 6, 8},           {"RGBA 16-bit", 6, 16},
        {"RGB 8-bit interlaced", 2, 8, false, true}, {"grey 2-bit interlaced", 0, 2, false, true},
        {"palette 8-bit with alphas interlaced", 3, 8, true, true}, {"RGBA 16-bit interlaced", 6, 16, false, true},
    };
    // 1000 x 700 on a page of 250 x 175: four by four pixels on each page pixel, and many
    // blocks of rows between the threads for the larger formats.
    unsigned seed = 1;
    for (const Format& f : formats) {
        const PngFile png = makePng(f, 1000, 700, 9973, seed++);
        tintwellpage::Picture out;
        std::string error;
        ASSERT_EQ(readBytes(png.file, 250, 175, out, error), PngRead::Done) << f.name << ": " << error;
        ASSERT_EQ(out.colour.width, 250) << f.name;
        ASSERT_EQ(out.colour.height, 175) << f.name;
        EXPECT_EQ(out.boxX, 0);
        const std::vector<uint8_t> expected = referencePage(png.file, 4);
        size_t wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i) wrong += expected[i] != out.colour.pixels[i];
        EXPECT_EQ(wrong, 0u) << f.name;
        // The ink is the colour's grey.
        const uint8_t* c = &out.colour.pixels[3 * 1000];
        EXPECT_EQ(out.ink.pixels[1000], uint8_t((c[0] * 2126u + c[1] * 7152u + c[2] * 722u + 5000u) / 10000u)) << f.name;
    }
}

TEST(PngReader, ADamagedFileIsRefusedWholeAndASmallOneIsLeftToGdkPixbuf) {
    const Format rgb = {"RGB", 2, 8};
    const PngFile good = makePng(rgb, 800, 600, 50000, 7);
    const size_t idatData = good.idatAt + 8;
    // The last IDAT's last byte is the end of the stream's own checksum.
    const size_t adlerEnd = good.lastIdatAt + 8 + lengthAt(good.file, good.lastIdatAt) - 1;
    const size_t iend = good.file.size() - 12;
    Bytes unknownCritical(good.file.begin(), good.file.begin() + long(good.idatAt));
    chunk(unknownCritical, "QUUX", {1, 2, 3});
    unknownCritical.insert(unknownCritical.end(), good.file.begin() + long(good.idatAt), good.file.end());
    Bytes badFilter = good.file;
    {
        // A stream whose first row's filter byte is 9: the good file's data, recompressed.
        Bytes raw(size_t(800 * 3 + 1) * 600, 0);
        raw[0] = 9;
        uLongf size = compressBound(uLong(raw.size()));
        Bytes z(size);
        compress2(z.data(), &size, raw.data(), uLong(raw.size()), 1);
        z.resize(size);
        badFilter.assign(good.file.begin(), good.file.begin() + long(good.idatAt));
        chunk(badFilter, "IDAT", z);
        chunk(badFilter, "IEND", {});
    }
    Bytes ancillaryCrc(good.file.begin(), good.file.begin() + long(good.idatAt));
    chunk(ancillaryCrc, "tIME", {7, 0xE9, 1, 2, 3, 4, 5});
    ancillaryCrc.back() ^= 1;
    ancillaryCrc.insert(ancillaryCrc.end(), good.file.begin() + long(good.idatAt), good.file.end());

    struct Case {
        const char* why;
        Bytes file;
        PngRead result;
    } cases[] = {
        {"the good file", good.file, PngRead::Done},
        {"an ancillary chunk's checksum wrong: only that chunk is passed over", ancillaryCrc, PngRead::Done},
        {"a byte of image data changed", changed(good.file, idatData + 1000, good.idatAt, false), PngRead::Broken},
        {"a byte changed and its chunk's checksum made to match", changed(good.file, idatData + 1000, good.idatAt, true),
         PngRead::Broken},
        {"the stream's own checksum wrong", changed(good.file, adlerEnd, good.lastIdatAt, true), PngRead::Broken},
        {"cut in the middle of the image data", Bytes(good.file.begin(), good.file.begin() + long(idatData + 70000)), PngRead::Broken},
        {"no IEND", Bytes(good.file.begin(), good.file.begin() + long(iend)), PngRead::Broken},
        {"a critical chunk of no known kind", unknownCritical, PngRead::Broken},
        {"a filter that is none of the five", badFilter, PngRead::Broken},
        {"said to be interlaced, its data not", changed(good.file, 28, 8, true, 1), PngRead::Broken},
        {"smaller than the page: for gdk-pixbuf", makePng(rgb, 200, 100, 1000, 3).file, PngRead::NotForUs},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, PngRead::NotForUs},
    };
    for (const Case& c : cases) {
        tintwellpage::Picture out;
        std::string error;
        EXPECT_EQ(readBytes(c.file, 400, 300, out, error), c.result) << c.why;
        if (c.result == PngRead::Broken) {
            EXPECT_NE(error, "") << c.why;
            EXPECT_TRUE(out.colour.pixels.empty()) << c.why << ": nothing of it is kept";
        }
    }

    // Too large is said from the header alone: a header claiming 30000 x 20000, and nothing after.
    Bytes huge(good.file.begin(), good.file.begin() + 33);
    huge[16] = 0, huge[17] = 0, huge[18] = 0x75, huge[19] = 0x30;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4E, huge[23] = 0x20;
    const uint32_t c = uint32_t(crc32(0, huge.data() + 12, 17));
    for (int i = 0; i < 4; ++i) huge[29 + size_t(i)] = uint8_t(c >> (24 - 8 * i));
    tintwellpage::Picture out;
    std::string error;
    EXPECT_EQ(readBytes(huge, 660, 460, out, error), PngRead::TooLarge);
    EXPECT_EQ(error, "it is 30000x20000 pixels, more than 100 megapixels");
}
