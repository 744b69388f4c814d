// How well a page's lines are rated against the picture they were made of.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "page_judge.h"

using namespace tintwellpage;

namespace {

// A black ring 16 pixels wide on white, and pages of circles of the given radii round its
// centre, 3 pixels wide.
constexpr int kW = 300, kH = 300, kInner = 80, kOuter = 96;

Picture ring()
{
    Picture p;
    p.drawn = true;
    p.colour = {kW, kH, std::vector<uint8_t>(size_t(kW) * kH * 3, 255)};
    p.ink = {kW, kH, std::vector<uint8_t>(size_t(kW) * kH, 255)};
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) {
            const double r = std::hypot(x - kW / 2 + 0.5, y - kH / 2 + 0.5);
            if (r >= kInner && r < kOuter) {
                const size_t i = size_t(y) * kW + x;
                p.ink.pixels[i] = 0;
                for (int c = 0; c < 3; c++)
                    p.colour.pixels[i * 3 + size_t(c)] = 0;
            }
        }
    return p;
}

LineMask circles(std::initializer_list<double> radii)
{
    LineMask page(kW, kH);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            for (double radius : radii)
                if (std::abs(std::hypot(x - kW / 2 + 0.5, y - kH / 2 + 0.5) - radius) < 1.5)
                    page[size_t(y) * kW + x] = 1;
    return page;
}

}  // namespace

// A broad stroke's page is its centre line: that follows the stroke as well as its two edges
// traced do, and a line where the picture has nothing does not.
TEST(PageJudgeTest, ALineDownABroadStrokesMiddleFollowsTheStroke)
{
    const Picture picture = ring();
    const double middle = edgeAgreement(circles({(kInner + kOuter) / 2.0}), picture, kW, true).score;
    const double edges = edgeAgreement(circles({kInner + 1.0, kOuter - 1.0}), picture, kW, true).score;
    const double astray = edgeAgreement(circles({40.0}), picture, kW, true).score;
    EXPECT_GT(edges, 0.9);
    EXPECT_GT(middle, 0.9);
    EXPECT_LT(astray, 0.2);
}
