// The flood fill on pages drawn in the test: which pixels it paints, when it draws a frame,
// which sounds it plays, and how it ends when memory runs out.
#include <algorithm>
#include <cmath>
#include <set>

#include "ColouringFixture.h"
#include "colouring/FloodFill.h"
#include "colouring/PointQueue.h"
#include "page/Gmem.h"
#include "platform/mm/mixer.h"

using namespace colourtest;
using platform::testing::SoundRecord;

namespace {

class FloodFillTest : public BareWindowTest {};

struct RegionCase {
    const char* name;
    std::vector<std::string> before;
    int x, y;
    std::vector<std::string> after;
};

class FillRegions : public FloodFillTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(FillRegions, PaintsTheFourConnectedAreaAndNothingElse)
{
    const RegionCase& c = GetParam();
    FixturePage page(c.before);
    FloodFill(c.x, c.y, 29);
    EXPECT_EQ(page.rows(), c.after);
    EXPECT_TRUE(page.guardsIntact()) << "wrote outside the page";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillRegions,
    ::testing::Values(
        RegionCase{"SinglePixelInLinesIsNeverPainted",
                   {"#####", "#...#", "##.##", "#.#.#", "##.##"}, 3, 3,
                   {"#####", "#...#", "##.##", "#.#.#", "##.##"}},
        RegionCase{"SinglePixelInTheCornerKeepsItsColour", {"c#...", "##...", "....."}, 0, 0,
                   {"c#...", "##...", "....."}},
        RegionCase{"ReachesEveryEdgeAndStopsThere", {"a.....", "..b...", "....c.", "......"}, 5, 3,
                   {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"}},
        RegionCase{"DiagonalStaircaseStopsIt",
                   {"...#....", "....#...", ".....#..", "......#.", ".......#"}, 0, 4,
                   {"XXX#....", "XXXX#...", "XXXXX#..", "XXXXXX#.", "XXXXXXX#"}},
        RegionCase{"EveryColourInsideTheOutlineIsPaintedOver",
                   {"#######", "#abc.d#", "#e#f.g#", "#######", "..h...."}, 2, 1,
                   {"#######", "#XXXXX#", "#X#XXX#", "#######", "..h...."}},
        RegionCase{"TheNewColourClosesARegionLikeALine",
                   {"......", ".XXXX.", ".XabX.", ".XXXX.", "......"}, 0, 0,
                   {"XXXXXX", "XXXXXX", "XXabXX", "XXXXXX", "XXXXXX"}},
        RegionCase{"ASeedOfAnotherColourIsPaintedWithItsArea", {"#####", "#a.b#", "#####"}, 1, 1,
                   {"#####", "#XXX#", "#####"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frames come after every 2,501 processed points; the seed is processed twice, so an area of
// A blank pixels processes A + 1 points. Each point pumps one message.
struct FrameCase {
    int linePixels;  // blanks turned into lines at the page's start, off the seed's way
    int points;
    int frames;      // intermediate frames
};

class FillFrames : public FloodFillTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FillFrames, AFrameAfterEvery2501PointsAndOneAtTheEnd)
{
    const FrameCase& c = GetParam();
    FixturePage page(100, 25);
    for (int i = 0; i < c.linePixels; i++)
        page.at(99 - i, 24) = PIXEL_LINE;
    postCounted(c.points + 100);
    const int presents = platform::testing::presentCount();
    FloodFill(0, 0, 29);
    EXPECT_EQ(nDispatched, c.points) << "one message pumped per processed point";
    EXPECT_EQ(platform::testing::presentCount() - presents, c.frames + 1);
    EXPECT_EQ(page.count(29), size_t(2500 - c.linePixels));
    // Too short to loop: the opening sound alone, left to play out.
    auto h = heard();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].kind, SoundRecord::Kind::Play);
    EXPECT_GE(h[0].id, SND_FILL_FIRST);
    EXPECT_LE(h[0].id, SND_FILL_LAST);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillFrames,
                         ::testing::Values(FrameCase{1, 2500, 0}, FrameCase{0, 2501, 1}));

// A whole blank page: 303,601 points, 121 frames one tick apart, the loop sound from the first
// frame after 450 ms to the end; every frame drawn is presented.
TEST_F(FloodFillTest, AWholePageFillLoopsItsSoundFromTheFirstFrameAfter450Ms)
{
    FixturePage page(PAGE_WIDTH, PAGE_HEIGHT);
    const int presents = platform::testing::presentCount();
    FloodFill(330, 230, 29);
    const int frames = (PAGE_WIDTH * PAGE_HEIGHT + 1) / 2501;
    ASSERT_EQ(frames, 121);
    EXPECT_EQ(page.count(29), size_t(PAGE_WIDTH * PAGE_HEIGHT));
    EXPECT_EQ(now(), tickStart(frames)) << "each frame waits for a tick of its own";
    EXPECT_EQ(platform::testing::presentCount() - presents, frames + 1) << "frames presented = frames drawn";

    int loopFrame = 1;
    while (loopFrame * 1000 / 64 <= 450)
        loopFrame++;
    auto h = heard();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, SoundRecord::Kind::Play);
    EXPECT_EQ(h[0].at, 0u);
    EXPECT_EQ(h[1].kind, SoundRecord::Kind::Loop);
    EXPECT_EQ(h[1].id, SND_LONG_FILL);
    EXPECT_EQ(h[1].at, tickStart(loopFrame));
    EXPECT_EQ(h[2].kind, SoundRecord::Kind::Stop);
    EXPECT_EQ(h[2].at, tickStart(frames));
}

TEST_F(FloodFillTest, ThirtyFourFillsPlayThirtyFourSoundsThenANewCycleBegins)
{
    FixturePage page({"..", ".."});
    std::set<int> ids;
    for (int i = 0; i < 34; i++) {
        page.at(0, 0) = page.at(1, 0) = PIXEL_BLANK;
        FloodFill(0, 0, 29);
        ids.insert(heard().back().id);
    }
    EXPECT_EQ(ids.size(), 34u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 34);
    FloodFill(0, 0, 30);
    const int next = heard().back().id;
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 34);
    EXPECT_EQ(std::count(std::begin(SoundUsed), std::end(SoundUsed), 1), 1) << "the bag was emptied";
    EXPECT_EQ(SoundUsed[next], 1);
    EXPECT_EQ(SoundUsed[0], 0);
}

// The bag gives way upward to the next free id and wraps to 1.
TEST_F(FloodFillTest, ADrawnIdThatWasUsedGivesWayToTheNextFreeOneAbove)
{
    for (int id = 1; id <= 34; id++)
        SoundUsed[id] = 1;
    SoundUsed[2] = 0;
    EXPECT_EQ(PickSoundId(1, 34), 2) << "whatever is drawn, the only free id comes next";
    for (int id = 1; id <= 34; id++)
        SoundUsed[id] = id != 34;
    EXPECT_EQ(PickSoundId(1, 34), 34);
}

// The generator, seeded from timeGetTime, so two generators seeded at one moment agree.
TEST_F(FloodFillTest, RangeTakesOneResultBelow32767AndTwoFromIt)
{
    platform::clock::advanceMicros(123456789);
    RANDOM_GEN a, b;
    for (int i = 0; i < 50; i++) {
        const int r = a.Range(3, 40);
        EXPECT_EQ(r, 3 + b.Next15() % 38);
    }
    for (int i = 0; i < 50; i++) {
        const int r = a.Range(0, 32766);
        EXPECT_EQ(r, b.Next15() % 32767);
    }
    int above15Bits = 0;
    for (int i = 0; i < 50; i++) {
        const long long first = b.Next15();
        const long long r = (first << 15) | b.Next15();
        const int got = a.Range(0, 32767);
        EXPECT_EQ(got, int(r % 32768));
        const int wide = a.Range(1, 1 << 30);
        const long long f2 = b.Next15();
        const long long r2 = (f2 << 15) | b.Next15();
        EXPECT_EQ(wide, 1 + int(r2 % (1 << 30)));
        above15Bits += wide > 32768;
    }
    EXPECT_GT(above15Bits, 40) << "two results make a 30-bit number";
    EXPECT_EQ(a.Next15(), b.Next15()) << "no draw more or less than the rule says";
}

TEST_F(FloodFillTest, RangeReseedsFromTheClockAfter1000Draws)
{
    platform::clock::advanceMicros(5000000);
    RANDOM_GEN a;
    for (int i = 0; i < 1000; i++) {
        const int r = a.Range(1, 34);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 34);
    }
    EXPECT_EQ(a.nDraws, 1000);
    platform::clock::advanceMicros(7777000);
    RANDOM_GEN fresh;
    EXPECT_EQ(a.Range(0, 30000), fresh.Next15() % 30001);
    EXPECT_EQ(a.nDraws, 0) << "the draw that reseeded counts from the new seed";
    EXPECT_EQ(a.Next15(), fresh.Next15());
}

TEST_F(FloodFillTest, TheQueueIsFirstInFirstOutAndEmptyMeansAllNull)
{
    POINT_QUEUE q;
    EXPECT_TRUE(!q.pHead && !q.pTail && !q.pWork);
    for (int i = 0; i < 3000; i++)
        ASSERT_TRUE(q.Push(i, -i));
    for (int i = 0; i < 3000; i++) {
        ASSERT_NE(q.pHead, nullptr);
        ASSERT_EQ(q.pHead->x, i);
        ASSERT_EQ(q.pHead->y, -i);
        q.Pop();
    }
    EXPECT_TRUE(!q.pHead && !q.pTail && !q.pWork);
    q.Pop();
    EXPECT_TRUE(!q.pHead && !q.pTail && !q.pWork);
    POINT_QUEUE one(7, 8);
    EXPECT_TRUE(one.pHead == one.pTail && one.pTail == one.pWork && one.pHead->x == 7 && !one.pHead->pNext);
    one.Push(9, 10);
    one.RemoveAll();
    EXPECT_TRUE(!one.pHead && !one.pTail && !one.pWork);
}

// The memory handler asks the child once; Cancel ends the fill with what it had painted, and
// the next fill works again.
TEST_F(FloodFillTest, ANodeThatCannotBeHadEndsTheFillWithWhatIsPainted)
{
    SetMemoryHandler(MemoryHandler);
    int asked = 0;
    platform::testing::answerMessageBoxes([&](const platform::testing::MessageBoxRecord& r) {
        EXPECT_EQ(r.text, "There is not enough memory to play this game.");
        ++asked;
        return IDCANCEL;
    });
    FixturePage page(PAGE_WIDTH, PAGE_HEIGHT);
    // Memory runs out after the fill's first point: the queue's nodes in hand serve on, the
    // next block of them cannot be had.
    AtFirstPump starve([] { platform::testing::failAllocations(1 << 30); });
    const int presents = platform::testing::presentCount();
    FloodFill(330, 230, 29);
    platform::testing::failAllocations(0);
    EXPECT_EQ(asked, 1);
    const size_t painted = page.count(29);
    EXPECT_GT(painted, 100u);
    EXPECT_LT(painted, size_t(PAGE_WIDTH * PAGE_HEIGHT));
    EXPECT_EQ(page.count(29) + page.count(PIXEL_BLANK), size_t(PAGE_WIDTH * PAGE_HEIGHT));
    EXPECT_GE(platform::testing::presentCount() - presents, 1) << "what was painted is shown";
    FloodFill(0, 0, 30);
    EXPECT_EQ(page.count(30), size_t(PAGE_WIDTH * PAGE_HEIGHT)) << "memory back, a fill runs whole";
    SetMemoryHandler(NULL);
}

// Through the mix: the opening sound that the fill chose is what is heard.
TEST_F(FloodFillTest, TheOpeningSoundIsHeardInTheMix)
{
    FixturePage page({"...", "..."});
    FloodFill(1, 1, 29);
    const int id = heard().at(0).id;
    ASSERT_NE(id, 0);
    const auto* b = static_cast<const unsigned char*>(lpWave[id]);
    const int bits = b[34];
    const uint32_t bytes = uint32_t(b[40]) | uint32_t(b[41]) << 8 | uint32_t(b[42]) << 16 | uint32_t(b[43]) << 24;
    const size_t n = bytes / (bits / 8);
    std::vector<double> source(n);
    for (size_t i = 0; i < n; i++)
        source[i] = bits == 8 ? (b[44 + i] - 128) / 128.0 : int16_t(b[44 + 2 * i] | b[45 + 2 * i] << 8) / 32768.0;

    std::vector<int16_t> mix(2 * n * 2);
    platform::mixer::render(mix.data(), int(n * 2));
    // The mix runs at twice the effect's rate: every second frame is a source sample. Compare
    // the shapes (correlation), not the levels, which the mix may scale.
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; i++) {
        const double y = mix[4 * i] / 32768.0;
        sxy += source[i] * y;
        sxx += source[i] * source[i];
        syy += y * y;
    }
    ASSERT_GT(syy, 0.0) << "silence";
    EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.9);
}

}  // namespace
