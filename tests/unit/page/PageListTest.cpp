// The ring of six pages: turning both ways, rewriting a page on leaving it, and pages that do not
// load being skipped (or ending the program when none loads).
#include "PageFixture.h"

#include <sys/resource.h>

#include <csignal>

#include "platform/gdi/objects.h"
#include "platform/kernel/files.h"

using namespace pagetest;
using platform::testing::messageBoxes;
using platform::testing::screen;

namespace {

// Each page is line art with its own stripe width, so the screen tells the pages apart; each
// title row of the test's title bitmap is one flat colour.
bool pageArt(int page, int x) { return (x / (page + 2)) % 2 == 0; }
uint32_t titleColour(int row) { return 0x010101u * uint32_t(row + 1) + 0x400000u; }

class PageListTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (int p = 0; p < PAGE_COUNT; p++)
            writeFile(PageFiles[p], lineArtFile(660, 460, [p](int x, int) { return pageArt(p, x); }));
        platform::Surface titles(140, 510);
        for (int y = 0; y < 510; y++)
            for (int x = 0; x < 140; x++)
                titles.row(y)[x] = titleColour(y / 10);
        hbmTitles = platform::createBitmapFromSurface(titles, 24);
    }
    void TearDown() override
    {
        DeleteObject(hbmTitles);
        hbmTitles = NULL;
        PageTest::TearDown();
    }

    // The page and title that the screen shows, as a page number (-1 when it matches none).
    int pageOnScreen() const
    {
        const platform::Surface& s = screen();
        for (int p = 0; p < PAGE_COUNT; p++) {
            bool all = true;
            for (int x = 0; x < 660 && all; x += 1)
                all = (s.at(70 + x, 300) == 0xEFEFEFu) == pageArt(p, x);
            if (all)
                return p;
        }
        return -1;
    }
    int titleOnScreen() const
    {
        const platform::Surface& s = screen();
        uint32_t c = s.at(330, 561);
        for (int y = 561; y < 571; y++)
            for (int x = 330; x < 470; x++)
                if (s.at(x, y) != c)
                    return -1;
        for (int r = 0; r < 51; r++)
            if (titleColour(r) == c)
                return r;
        return -1;
    }
    void expectShowing(int page)
    {
        EXPECT_EQ(iPage, page);
        EXPECT_EQ(pageOnScreen(), page);
        EXPECT_EQ(titleOnScreen(), TitleRows[page]);
    }
};

TEST_F(PageListTest, RingWrapsBothWaysAndTheTitleFollows)
{
    ASSERT_EQ(LoadFirstPage(), 1);
    EXPECT_EQ(iPage, 0);
    const int steps[] = {-1, +1, +1, +1, +1, +1, +1, +1, -1, -1, -1};
    int expected = 0;
    for (int step : steps) {
        step > 0 ? PageDown(hWndMain) : PageUp(hWndMain);
        expected = (expected + step + PAGE_COUNT) % PAGE_COUNT;
        SCOPED_TRACE(expected);
        expectShowing(expected);
    }
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PageListTest, LeavingAPageRewritesItInTheColouredForm)
{
    ASSERT_EQ(LoadFirstPage(), 1);
    lpDib[1000] = 77;
    PageDown(hWndMain);
    Bytes saved = readFile("dogwood.TW4");
    ASSERT_EQ(saved.size(), 14u + 1064u + 303600u);
    EXPECT_EQ(saved[biBitCount], 8);
    EXPECT_EQ(saved[1078 + 1000], 77);
    EXPECT_EQ(readFile("holly.TW4").size(), lineArtFile(660, 460, stripes).size()) << "only the page left is saved";
}

TEST_F(PageListTest, PagesThatDoNotLoadAreSkippedWithTheirMessageEveryTime)
{
    std::filesystem::remove("holly.TW4");
    ASSERT_EQ(LoadFirstPage(), 1);
    PageDown(hWndMain);
    expectShowing(2);
    PageUp(hWndMain);
    expectShowing(0);
    ASSERT_EQ(messageBoxes().size(), 2u);
    for (const auto& box : messageBoxes())
        EXPECT_EQ(box.text, "The file holly.TW4 is missing.");
}

TEST_F(PageListTest, FirstPageSearchStartsAtTheFirstThatLoads)
{
    std::filesystem::remove("dogwood.TW4");
    writeFile("holly.TW4", Bytes{'B', 'M', 0, 0});
    ASSERT_EQ(LoadFirstPage(), 1);
    EXPECT_EQ(iPage, 2);
    ASSERT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(messageBoxes()[0].text, "The file dogwood.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[1].text, "This is not a Tintwell page.");
}

const char kAllGone[] = "All of the Tintwell pages are missing or damaged. The program is unusable.";

TEST_F(PageListTest, NoPageAtAllEndsTheProgram)
{
    for (int p = 0; p < PAGE_COUNT; p++)
        std::filesystem::remove(PageFiles[p]);
    EXPECT_EQ(LoadFirstPage(), 0);
    ASSERT_EQ(messageBoxes().size(), 7u);
    EXPECT_EQ(messageBoxes()[5].text, "The file buy_me4.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[6].text, kAllGone);
    EXPECT_EQ(messageBoxes()[6].caption, "Tintwell");
    EXPECT_EQ(lpDib, nullptr) << "the program has shut down";
}

// A page whose colouring cannot be saved is not left: the child is told why, the page and its
// title stay, the file keeps what it had, and the next turn tries again.
TEST_F(PageListTest, APageThatCannotBeSavedStaysOnScreenUntilItIs)
{
    ASSERT_EQ(LoadFirstPage(), 1);
    PageDown(hWndMain);
    const Bytes before = readFile("holly.TW4");
    lpDib[1000] = 40;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved, limit;
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 100;  // no file can grow beyond a few bytes: the disk is full
    setrlimit(RLIMIT_FSIZE, &limit);
    PageDown(hWndMain);
    PageUp(hWndMain);
    setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_EQ(messageBoxes().size(), 2u);
    for (const auto& box : messageBoxes()) {
        EXPECT_EQ(box.text, "The colouring of this page could not be saved: the disk is full.");
        EXPECT_EQ(box.caption, "Tintwell");
        EXPECT_EQ(box.type, unsigned(MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(iPage, 1);
    EXPECT_EQ(pageOnScreen(), 1);
    EXPECT_EQ(titleOnScreen(), TitleRows[1]);
    EXPECT_EQ(lpDib[1000], 40) << "the colouring is still on screen";
    EXPECT_TRUE(readFile("holly.TW4") == before) << "the page file keeps what it had";

    PageDown(hWndMain);
    EXPECT_EQ(iPage, 2);
    EXPECT_EQ(readFile("holly.TW4")[1078 + 1000], 40) << "once there is room the turn saves the page";
}

TEST_F(PageListTest, InAFolderOpenedReadOnlyThePagesTurnWithoutAWordAndNothingIsWritten)
{
    // The parent was told at the start that today's colouring cannot be kept.
    ASSERT_EQ(LoadFirstPage(), 1);
    const Bytes before = readFile("dogwood.TW4");
    lpDib[1000] = 40;
    platform::files::refuseWrites(true);
    PageDown(hWndMain);
    platform::files::refuseWrites(false);

    EXPECT_TRUE(messageBoxes().empty());
    expectShowing(1);
    EXPECT_TRUE(readFile("dogwood.TW4") == before);
}

}  // namespace
