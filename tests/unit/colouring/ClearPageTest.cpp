// The wipe: what the page holds afterwards, its frames and sounds, and pages of other sizes.
#include "ColouringFixture.h"
#include "colouring/ClearPage.h"

using namespace colourtest;
using platform::testing::SoundRecord;

namespace {

class ClearPageTest : public BareWindowTest {};

// Lines, colours everywhere, a box closed off from the centre, and a mask full of 225 (what it
// would say if every point had been queued already): only the lines survive.
TEST_F(ClearPageTest, AWholePageWipeKeepsTheLinesBlanksTheRestIn94Frames)
{
    FixturePage page(PAGE_WIDTH, PAGE_HEIGHT);
    size_t lines = 0;
    for (int y = 0; y < PAGE_HEIGHT; y++)
        for (int x = 0; x < PAGE_WIDTH; x++) {
            const bool box = (x == 10 || x == 40) && y >= 10 && y <= 40;
            const bool boxRow = (y == 10 || y == 40) && x >= 10 && x <= 40;
            const bool line = box || boxRow || (x + 2 * y) % 97 == 0;
            page.at(x, y) = line ? PIXEL_LINE : BYTE(1 + (x * 7 + y) % 224);
            page.maskAt(x, y) = PIXEL_BLANK;
            lines += line;
        }
    std::vector<BYTE> before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    postCounted(200);
    const int presents = platform::testing::presentCount();
    ClearPage();

    EXPECT_EQ(page.count(PIXEL_LINE), lines);
    EXPECT_EQ(page.count(PIXEL_BLANK), size_t(PAGE_IMAGE_BYTES) - lines);
    for (size_t i = 0; i < size_t(PAGE_IMAGE_BYTES); i++)
        if (before[i] == PIXEL_LINE) {
            ASSERT_EQ(lpDib[i], PIXEL_LINE) << "line byte " << i;
        }
    for (int y = 0; y < PAGE_HEIGHT; y++)
        for (int x = 0; x < PAGE_WIDTH; x++)
            ASSERT_EQ(page.maskAt(x, y), PIXEL_BLANK) << "every point was queued: " << x << ", " << y;
    EXPECT_EQ(nDispatched, 94) << "one message pumped per frame";
    EXPECT_EQ(platform::testing::presentCount() - presents, 95) << "94 frames and the last drawing";
    EXPECT_EQ(now(), tickStart(94)) << "a tick of its own for every frame";

    int loopFrame = 1;
    while (loopFrame * 1000 / 64 <= 450)
        loopFrame++;
    auto h = heard();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].kind, SoundRecord::Kind::Play);
    EXPECT_EQ(h[0].id, SND_CLEAR);
    EXPECT_EQ(h[1].kind, SoundRecord::Kind::Loop);
    EXPECT_EQ(h[1].id, SND_LONG_CLEAR);
    EXPECT_EQ(h[1].at, tickStart(loopFrame));
    EXPECT_EQ(h[2].kind, SoundRecord::Kind::Stop);
    EXPECT_EQ(h[2].at, tickStart(94));
}

// The diamond grows from (330, 230): the first frame ends once the points taken from the
// queue have come 6 further along x + y, so it shows every point within 6 of the centre blank
// and nothing from 8 on.
TEST_F(ClearPageTest, TheFirstFrameShowsASmallDiamondAtTheCentre)
{
    FixturePage page(PAGE_WIDTH, PAGE_HEIGHT, 7);
    std::vector<std::string> firstFrame;
    AtFirstPump look([&] {
        for (int y = 220; y <= 240; y++) {
            std::string row;
            for (int x = 320; x <= 340; x++)
                row += page.at(x, y) == PIXEL_BLANK ? 'o' : '-';
            firstFrame.push_back(row);
        }
    });
    ClearPage();
    ASSERT_EQ(firstFrame.size(), 21u);
    size_t blank = 0;
    for (int dy = -10; dy <= 10; dy++)
        for (int dx = -10; dx <= 10; dx++) {
            const bool isBlank = firstFrame[size_t(dy + 10)][size_t(dx + 10)] == 'o';
            blank += isBlank;
            if (std::abs(dx) + std::abs(dy) <= 6) {
                EXPECT_TRUE(isBlank) << dx << ", " << dy;
            }
            if (std::abs(dx) + std::abs(dy) >= 8) {
                EXPECT_FALSE(isBlank) << dx << ", " << dy;
            }
        }
    EXPECT_GT(blank, 85u) << "some of the ring beyond is queued, and blank, already";
}

// When the queue's memory runs out and the child gives up, the wipe stops animating but the
// page is cleared all the same.
TEST_F(ClearPageTest, WithoutMemoryForItsQueueTheWipeStillClearsThePage)
{
    SetMemoryHandler(MemoryHandler);
    int asked = 0;
    platform::testing::answerMessageBoxes([&](const platform::testing::MessageBoxRecord&) { return ++asked, IDCANCEL; });
    FixturePage page(PAGE_WIDTH, PAGE_HEIGHT, 40);
    for (int x = 0; x < PAGE_WIDTH; x++)
        page.at(x, 100) = PIXEL_LINE;
    AtFirstPump starve([] { platform::testing::failAllocations(1 << 30); });
    ClearPage();
    platform::testing::failAllocations(0);
    SetMemoryHandler(NULL);
    EXPECT_EQ(asked, 1);
    EXPECT_LT(now(), tickStart(94)) << "it stopped early";
    EXPECT_EQ(page.count(PIXEL_LINE), size_t(PAGE_WIDTH));
    EXPECT_EQ(page.count(PIXEL_BLANK), size_t(PAGE_IMAGE_BYTES - PAGE_WIDTH));
}

// A page smaller than 331 x 231 is wiped from its own centre, and nothing outside it is read
// or written.
struct SmallPage {
    int w, h;
};
class SmallPages : public ClearPageTest, public ::testing::WithParamInterface<SmallPage> {};

TEST_P(SmallPages, AreWipedWholeWithinTheirOwnBounds)
{
    const SmallPage& c = GetParam();
    FixturePage page(c.w, c.h, 12);
    for (int x = 0; x < c.w; x++)
        page.at(x, 0) = PIXEL_LINE;
    BYTE centre = 0, corner = 0;
    AtFirstPump look([&] {
        centre = page.at(c.w / 2, c.h / 2);
        corner = page.at(0, c.h - 1);
    });
    ClearPage();
    EXPECT_EQ(centre, PIXEL_BLANK) << "the first frame shows the page's own centre blank";
    if (c.w + c.h > 20) {
        EXPECT_EQ(corner, 12) << "and the corners not yet";
    }
    EXPECT_EQ(page.count(PIXEL_LINE), size_t(c.w));
    EXPECT_EQ(page.count(PIXEL_BLANK), size_t(c.w) * (c.h - 1));
    EXPECT_TRUE(page.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallPages,
                         ::testing::Values(SmallPage{4, 3}, SmallPage{40, 30}, SmallPage{660, 100},
                                           SmallPage{200, 460}, SmallPage{332, 230}));

}  // namespace
