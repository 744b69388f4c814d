// The six delivered pages, read as the program reads them: a 1-bit "T4" file, then its
// paper areas as the flood fill sees them (4-connected). Each page is also saved as two PNGs
// in artwork_pages/ under the working folder: the line art, and every area in its own colour,
// which shows a leak or a speck at a glance.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 660;
constexpr int kH = 460;
constexpr int kRowBytes = 84;

struct PageCase {
    const char* file;
    int minAreas;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.file; }

const PageCase kPages[] = {
    {"dogwood.TW4", 60}, {"holly.TW4", 40},   {"pansies.TW4", 60},
    {"prickly.TW4", 40}, {"weeping.tw4", 40}, {"buy_me4.TW4", 40},
};

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

std::vector<uint8_t> readPage(const std::string& name) {
    std::ifstream f(std::string(TW_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Paper pixels, top row first (the file stores the bottom row first).
std::vector<uint8_t> paperOf(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> paper(size_t(kW) * kH);
    const size_t bits = u32(file, 10);
    for (int row = 0; row < kH; ++row)
        for (int x = 0; x < kW; ++x)
            paper[size_t(kH - 1 - row) * kW + x] = (file[bits + size_t(row) * kRowBytes + size_t(x / 8)] >> (7 - x % 8)) & 1;
    return paper;
}

struct Area {
    int pixels = 0;
    int left = kW, top = kH, right = -1, bottom = -1;
};

// 4-connected labelling of the paper; label[p] is the area index, -1 on line.
std::vector<Area> label(const std::vector<uint8_t>& paper, std::vector<int>& lab) {
    std::vector<Area> areas;
    lab.assign(paper.size(), -1);
    std::vector<size_t> queue;
    for (size_t s = 0; s < paper.size(); ++s) {
        if (!paper[s] || lab[s] >= 0) continue;
        const int id = int(areas.size());
        Area a;
        queue.assign(1, s);
        lab[s] = id;
        for (size_t i = 0; i < queue.size(); ++i) {
            const size_t p = queue[i];
            const int x = int(p % kW), y = int(p / kW);
            ++a.pixels;
            a.left = std::min(a.left, x), a.right = std::max(a.right, x);
            a.top = std::min(a.top, y), a.bottom = std::max(a.bottom, y);
            auto visit = [&](size_t q) {
                if (paper[q] && lab[q] < 0) lab[q] = id, queue.push_back(q);
            };
            if (y > 0) visit(p - kW);
            if (y + 1 < kH) visit(p + kW);
            if (x > 0) visit(p - 1);
            if (x + 1 < kW) visit(p + 1);
        }
        areas.push_back(a);
    }
    return areas;
}

// Does the area hold a 6x6 block of its own paper, somewhere a finger on a mouse can hit?
bool hasTarget(const std::vector<int>& lab, int id, const Area& a) {
    for (int y = a.top; y + 6 <= a.bottom + 1; ++y)
        for (int x = a.left; x + 6 <= a.right + 1; ++x) {
            bool all = true;
            for (int dy = 0; dy < 6 && all; ++dy)
                for (int dx = 0; dx < 6 && all; ++dx) all = lab[size_t(y + dy) * kW + x + dx] == id;
            if (all) return true;
        }
    return false;
}

void savePreviews(const std::string& name, const std::vector<int>& lab) {
    std::filesystem::create_directories("artwork_pages");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH * 2 + 10);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < kH * 2 + 10; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t colour = 0x808080;
            if (y < kH) {
                colour = lab[size_t(y) * kW + x] < 0 ? 0 : 0xFFFFFF;
            } else if (y >= kH + 10) {
                const int id = lab[size_t(y - kH - 10) * kW + x];
                uint32_t h = uint32_t(id + 1) * 2654435761u;
                colour = id < 0 ? 0 : ((h >> 8) | 0x404040) & 0xFFFFFF;
            }
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = colour;
        }
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, ("artwork_pages/" + name + ".png").c_str());
    cairo_surface_destroy(s);
}

class DeliveredPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(DeliveredPage, IsOneBitT4FileTheReaderAccepts) {
    const std::vector<uint8_t> f = readPage(GetParam().file);
    // The reader takes 14 + 1064 bytes of headers whatever the depth, then seeks to the bits.
    ASSERT_GE(f.size(), 14u + 1064u);
    EXPECT_EQ(f[0], 'T');
    EXPECT_EQ(f[1], '4');
    EXPECT_EQ(u32(f, 2), f.size());
    EXPECT_EQ(u32(f, 14), 40u);
    EXPECT_EQ(int32_t(u32(f, 18)), kW);
    EXPECT_EQ(int32_t(u32(f, 22)), kH);
    EXPECT_EQ(u16(f, 26), 1);
    EXPECT_EQ(u16(f, 28), 1);
    EXPECT_EQ(u32(f, 30), 0u);
    EXPECT_EQ(u32(f, 34), uint32_t(kRowBytes * kH));
    const uint32_t bits = u32(f, 10);
    EXPECT_GE(bits, 14u + 40u + 2 * 4u) << "the colour table must lie before the bits";
    ASSERT_EQ(size_t(bits) + size_t(kRowBytes) * kH, f.size());

    // 660 pixels use 82.5 bytes of each 84-byte row; the rest is clear.
    for (int row = 0; row < kH; ++row) {
        const size_t at = bits + size_t(row) * kRowBytes;
        ASSERT_EQ(f[at + 82] & 0x0F, 0) << "row " << row;
        ASSERT_EQ(f[at + 83], 0) << "row " << row;
    }
}

TEST_P(DeliveredPage, EveryAreaIsOneAChildCanFill) {
    const std::vector<uint8_t> f = readPage(GetParam().file);
    ASSERT_EQ(f.size(), 62u + size_t(kRowBytes) * kH);
    std::vector<int> lab;
    const std::vector<Area> areas = label(paperOf(f), lab);
    savePreviews(std::filesystem::path(GetParam().file).stem().string(), lab);
    std::printf("%s: %zu areas\n", GetParam().file, areas.size());

    EXPECT_GE(int(areas.size()), GetParam().minAreas) << "a page needs dozens of areas to colour";
    for (size_t id = 0; id < areas.size(); ++id) {
        const Area& a = areas[id];
        EXPECT_GE(a.pixels, 100) << "speck at " << a.left << "," << a.top;
        EXPECT_TRUE(hasTarget(lab, int(id), a)) << "sliver at " << a.left << "," << a.top << " to " << a.right
                                                << "," << a.bottom;
    }
}

INSTANTIATE_TEST_SUITE_P(ArtworkPages, DeliveredPage, ::testing::ValuesIn(kPages), [](const auto& info) {
    return std::filesystem::path(info.param.file).stem().string();
});

}  // namespace
