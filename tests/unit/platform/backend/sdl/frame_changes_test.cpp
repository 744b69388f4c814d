// Changed rectangles between two frames: every changed pixel is covered and copied into the
// last frame, nothing is reported for an unchanged frame, and a fill's rectangle comes back as
// one rectangle around it.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/backend/sdl/frame_changes.h"

namespace platform {
namespace {

constexpr int kW = 800, kH = 600;

bool covered(const std::vector<PixelRect>& rs, int x, int y) {
    for (const PixelRect& r : rs)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

TEST(FrameChanges, EveryChangedPixelIsCovered) {
    std::mt19937 rng(3);
    std::vector<uint32_t> a(size_t(kW) * kH, 0x123456);
    for (int round = 0; round < 20; ++round) {
        auto b = a;
        int n = int(rng() % 40);
        for (int i = 0; i < n; ++i) b[rng() % b.size()] ^= 1u << (rng() % 24);
        b[0] ^= round % 2;                  // the first pixel
        b[b.size() - 1] ^= (round / 2) % 2;  // and the last
        const auto before = a;
        auto rs = takeChanges(a.data(), b.data(), kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (before[size_t(y) * kW + x] != b[size_t(y) * kW + x]) {
                    ASSERT_TRUE(covered(rs, x, y)) << x << "," << y;
                }
        for (const PixelRect& r : rs) EXPECT_FALSE(r.empty());
        ASSERT_EQ(a, b) << "the last frame is brought up to date";
    }
    auto same = a;
    EXPECT_TRUE(takeChanges(a.data(), same.data(), kW, kH).empty());
}

TEST(FrameChanges, AFillRectangleIsOneRectangle) {
    std::vector<uint32_t> a(size_t(kW) * kH, 0xFFFFFF), b = a;
    for (int y = 203; y < 353; ++y)
        for (int x = 310; x < 510; ++x) b[size_t(y) * kW + x] = 0xFF0000;
    auto rs = takeChanges(a.data(), b.data(), kW, kH);
    ASSERT_EQ(rs.size(), 1u);
    EXPECT_EQ(rs[0].x0, 310);
    EXPECT_EQ(rs[0].x1, 510);
    EXPECT_LE(rs[0].y0, 203);
    EXPECT_GE(rs[0].y1, 353);
    EXPECT_LE(rs[0].y1 - rs[0].y0, 150 + 2 * 16) << "whole bands around it, no more";
}

}  // namespace
}  // namespace platform
