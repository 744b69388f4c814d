// The letterbox scaler: a frame redrawn in changed parts equals the whole frame redrawn, the
// bars stay black, whole factors are plain nearest neighbour and thin lines stay sharp.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "platform/backend/sdl/letterbox_scaler.h"

namespace platform {
namespace {

// Renders source images of 800x600 through LetterboxScaler and checks the output pixel by pixel.
// Each test configures a fresh scaler, draws a whole frame through whole() into a zeroed buffer,
// and then compares it with the source, with a second rendering or with the rectangle that
// picture() gives. configure() has to come first, because the buffer size is read back from the
// scaler. The parameterised tests run once for each output size listed at the end; the
// whole-factor test picks its own sizes.
constexpr int kW = 800, kH = 600;

struct Output {
    int w, h;
    // Becomes the suffix of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores: x3_2 is 2560 / 800 = 3.2.
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Output's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Output& o, std::ostream* os) { *os << o.w << "x" << o.h; }

class ScalerAtOutput : public ::testing::TestWithParam<Output> {};

// The seed fixes the image, so a failure repeats on the next run. The top byte stays 0 because the
// tests compare whole 32-bit values.
std::vector<uint32_t> noise(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> s(size_t(kW) * kH);
    for (auto& p : s) p = rng() & 0xFFFFFF;
    return s;
}

std::vector<uint32_t> whole(const LetterboxScaler& sc, const std::vector<uint32_t>& src) {
    std::vector<uint32_t> out(size_t(sc.outWidth()) * sc.outHeight(), 0);
    sc.scale(src.data(), out.data(), sc.outWidth(), PixelRect{0, 0, sc.outWidth(), sc.outHeight()});
    return out;
}

TEST_P(ScalerAtOutput, PartialRedrawsEqualAWholeFrame) {
    LetterboxScaler sc;
    sc.configure(kW, kH, GetParam().w, GetParam().h);
    auto src = noise(1);
    auto out = whole(sc, src);
    // Changes of every shape: a fill's rectangle, single pixels at the corners and edges, a thin
    // row and column, a diamond's rows, the whole screen.
    std::vector<PixelRect> changes = {{300, 200, 500, 350}, {0, 0, 1, 1},     {799, 599, 800, 600}, {0, 300, 800, 301},
                                      {411, 0, 412, 600},   {799, 0, 800, 1}, {0, 599, 1, 600},     {123, 45, 124, 46}};
    // The row for k is 10 * k + 1 pixels wide: k = 0 is the single pixel (400, 300), k = 59 covers
    // columns 105 to 695 of row 241.
    for (int k = 0; k < 60; ++k) changes.push_back({400 - 5 * k, 300 - k, 400 + 5 * k + 1, 300 - k + 1});
    changes.push_back({0, 0, kW, kH});
    std::mt19937 rng(7);
    for (const PixelRect& c : changes) {
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) src[size_t(y) * kW + x] = rng() & 0xFFFFFF;
        // out is never cleared between changes, so an output pixel that depends on c but lies
        // outside reach(c) keeps its old colour and shows up in the comparison with a whole frame.
        sc.scale(src.data(), out.data(), sc.outWidth(), sc.reach(c));
        // c refers into the vector, so its address tells which entry it is. Entry 7 is the last
        // one written out by hand; inserting another before it moves this checkpoint.
        if (&c == &changes[7]) {
            ASSERT_EQ(out, whole(sc, src)) << "after the single pixels";
        }
    }
    EXPECT_EQ(out, whole(sc, src));
}

TEST_P(ScalerAtOutput, BarsStayBlackAndThePictureIsCentred) {
    LetterboxScaler sc;
    sc.configure(kW, kH, GetParam().w, GetParam().h);
    auto src = std::vector<uint32_t>(size_t(kW) * kH, 0xFFFFFF);
    auto out = whole(sc, src);
    const PixelRect& p = sc.picture();
    // The picture fills at least one direction. At 1920x1080 the height limits the scale to 1.8,
    // so the picture is 1440 wide with 240 black columns on each side, and y0 is 0.
    EXPECT_TRUE(p.x0 == 0 || p.y0 == 0);
    EXPECT_LE(std::abs((p.x0) - (sc.outWidth() - p.x1)), 1);
    EXPECT_LE(std::abs((p.y0) - (sc.outHeight() - p.y1)), 1);
    for (int y = 0; y < sc.outHeight(); ++y)
        for (int x = 0; x < sc.outWidth(); ++x) {
            bool inside = x >= p.x0 && x < p.x1 && y >= p.y0 && y < p.y1;
            ASSERT_EQ(out[size_t(y) * sc.outWidth() + x], inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    // A change reaches only the picture.
    PixelRect r = sc.reach({0, 0, kW, kH});
    EXPECT_EQ(r.x0, p.x0);
    EXPECT_EQ(r.x1, p.x1);
    EXPECT_EQ(r.y0, p.y0);
    EXPECT_EQ(r.y1, p.y1);
}

TEST_P(ScalerAtOutput, ThinLinesStaySharp) {
    // One black column and row on white: enlarged by the whole factor, only the fraction is
    // smoothed, so at least (whole factor - 1) output lines of each stay pure black.
    LetterboxScaler sc;
    sc.configure(kW, kH, GetParam().w, GetParam().h);
    std::vector<uint32_t> src(size_t(kW) * kH, 0xFFFFFF);
    for (int y = 0; y < kH; ++y) src[size_t(y) * kW + 401] = 0;
    for (int x = 0; x < kW; ++x) src[size_t(301) * kW + x] = 0;
    auto out = whole(sc, src);
    const PixelRect& p = sc.picture();
    int pureCols = 0, pureRows = 0, touchedCols = 0;
    // A quarter of the way in is near source row 150 and column 200, clear of the black row 301
    // and column 401, so each scan crosses one line and does not run along the other.
    int midY = p.y0 + (p.y1 - p.y0) / 4, midX = p.x0 + (p.x1 - p.x0) / 4;
    for (int x = p.x0; x < p.x1; ++x) {
        uint32_t v = out[size_t(midY) * sc.outWidth() + x];
        pureCols += v == 0;
        touchedCols += v != 0xFFFFFF;
    }
    for (int y = p.y0; y < p.y1; ++y) pureRows += out[size_t(y) * sc.outWidth() + midX] == 0;
    int w = sc.wholeFactor();
    // With a whole factor of 3 at least 2 columns stay pure black and at most 5 differ from white;
    // with a factor of 1 this lower bound is 0 and the upper one is 3.
    EXPECT_GE(pureCols, w - 1);
    EXPECT_GE(pureRows, w - 1);
    EXPECT_LE(touchedCols, w + 2) << "the line is smoothed over no more than the fraction's reach";
}

TEST(LetterboxScaler, WholeFactorsAreNearestNeighbour) {
    for (int f : {1, 2, 3}) {
        LetterboxScaler sc;
        sc.configure(kW, kH, kW * f, kH * f);
        auto src = noise(uint32_t(f));
        auto out = whole(sc, src);
        // 7 shares no factor with 2 or 3, so the sampled rows still fall on each position inside
        // an enlarged pixel. For f = 3, output (5, 7) must equal source (1, 2).
        for (int y = 0; y < kH * f; y += 7)
            for (int x = 0; x < kW * f; ++x)
                ASSERT_EQ(out[size_t(y) * kW * f + x], src[size_t(y / f) * kW + x / f]) << f << "x at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScalerAtOutput,
                         ::testing::Values(Output{800, 600, "x1"}, Output{1024, 768, "x1_28"}, Output{1600, 1200, "x2"},
                                           Output{2560, 1920, "x3_2"}, Output{1920, 1080, "x1_8_bars"},
                                           Output{2560, 1440, "x2_4_bars"}, Output{1366, 768, "x1_28_bars"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
