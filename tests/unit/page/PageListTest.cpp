// The ring of six pages: turning both ways, rewriting a page on leaving it, and pages that do not
// load being skipped (or ending the program when none loads).
#include "PageFixture.h"
#include "state/Settings.h"
#include "support.h"

#include <sys/resource.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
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
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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
    EXPECT_EQ(LoadFirstPageFrom(""), 0);
    ASSERT_EQ(messageBoxes().size(), 7u);
    EXPECT_EQ(messageBoxes()[5].text, "The file buy_me4.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[6].text, kAllGone);
    EXPECT_EQ(messageBoxes()[6].caption, "Tintwell");
    EXPECT_EQ(lpDib, nullptr) << "the program has shut down";
}

// Why a save failed, in the words a parent is told, for what the system may answer.
TEST_F(PageListTest, AFailedSaveSaysWhy)
{
    const std::string kSaid = "The colouring of this page could not be saved: ";
    const struct {
        int err;
        const char* why;
    } cases[] = {
        {ENOSPC, "the disk is full."},           {EDQUOT, "the disk is full."},
        {EACCES, "the folder cannot be written."}, {EPERM, "the folder cannot be written."},
        {EROFS, "the folder cannot be written."},  {EIO, "the file could not be written."},
    };
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    for (const auto& c : cases) {
        platform::testing::clearMessageBoxes();
        platform::testing::failFileWrites(c.err, 1);
        PageDown(hWndMain);
        ASSERT_EQ(messageBoxes().size(), 1u) << c.err;
        EXPECT_EQ(messageBoxes()[0].text, kSaid + c.why) << c.err;
        EXPECT_EQ(iPage, 0) << c.err;
        PageDown(hWndMain);  // saved now: the turn goes on
        PageUp(hWndMain);
    }
}

// A page whose colouring cannot be saved is not left: the child is told why, the page and its
// title stay, the file keeps what it had, and the next turn tries again.
TEST_F(PageListTest, APageThatCannotBeSavedStaysOnScreenUntilItIs)
{
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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
    setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_EQ(messageBoxes().size(), 1u);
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

// The family's own pages: every page in pages/ whose name ends in .tw4 in any case joins the ring
// after the six, in the order of their names; what is not a readable page stays out, quietly.
class ExtraPagesTest : public PageListTest {
protected:
    void SetUp() override
    {
        PageListTest::SetUp();
        std::filesystem::create_directory("pages");
    }
    void TearDown() override
    {
        nPages = PAGE_COUNT;
        PageListTest::TearDown();
    }
    static void addPage(const std::string& name, int art)
    {
        writeFile("pages/" + name, lineArtFile(660, 460, [art](int x, int) { return pageArt(art, x); }));
    }
    // The page on screen, as the number of its stripes (the art it was made with).
    static int artOnScreen()
    {
        const platform::Surface& s = screen();
        for (int a = 0; a < 20; a++) {
            bool all = true;
            for (int x = 0; x < 660 && all; x++)
                all = (s.at(70 + x, 300) == 0xEFEFEFu) == pageArt(a, x);
            if (all)
                return a;
        }
        return -1;
    }
};

TEST_F(ExtraPagesTest, NoneFoundLeavesTheSix)
{
    std::filesystem::remove("pages");
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    EXPECT_EQ(nPages, PAGE_COUNT);
    PageUp(hWndMain);
    expectShowing(5);
}

TEST_F(ExtraPagesTest, JoinTheRingInTheOrderOfTheirNamesAndDamagedOnesStayOut)
{
    addPage("Zebra.TW4", 9);
    addPage("my_cat.tw4", 7);
    addPage("Apple__Tree.Tw4", 8);
    writeFile("pages/broken.tw4", Bytes{'T', '4', 1, 2, 3});
    writeFile("pages/picture.png", lineArtFile(660, 460, stripes));
    addPage(".hidden.tw4", 10);
    std::filesystem::create_directory("pages/folder.tw4");
    ASSERT_EQ(::mkfifo("pages/pipe.tw4", 0600), 0) << "reading it would wait for ever";
    // A name the file calls would read as a path out of the pages folder.
    std::filesystem::create_directory("pages/a");
    addPage("a\\..\\..\\outside.tw4", 11);
    writeFile("outside.tw4", lineArtFile(660, 460, stripes));
    const Bytes outside = readFile("outside.tw4");

    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ASSERT_EQ(nPages, PAGE_COUNT + 3);
    EXPECT_STREQ(PageTitleText(6), "APPLE TREE");
    EXPECT_STREQ(PageTitleText(7), "MY CAT");
    EXPECT_STREQ(PageTitleText(8), "ZEBRA");
    for (int p = 1; p < PAGE_COUNT; p++)
        PageDown(hWndMain);
    const int arts[] = {8, 7, 9};
    for (int art : arts) {
        PageDown(hWndMain);
        EXPECT_EQ(artOnScreen(), art);
    }
    PageDown(hWndMain);
    expectShowing(0);
    PageUp(hWndMain);
    EXPECT_EQ(iPage, PAGE_COUNT + 2) << "Up from the first page goes to the last of the family's";
    EXPECT_TRUE(messageBoxes().empty()) << "the damaged page says nothing to the child";
    EXPECT_EQ(readFile("outside.tw4"), outside) << "nothing outside the pages folder is touched";

    // Left, the family's page keeps its colours like the six, under its own name.
    lpDib[1000] = 77;
    PageDown(hWndMain);
    Bytes saved = readFile("pages/Zebra.TW4");
    ASSERT_EQ(saved.size(), 14u + 1064u + 303600u);
    EXPECT_EQ(saved[1078 + 1000], 77);
}

// Numbered pictures (a camera's, a scanner's, "pic 1" to "pic 12") come in the order of their
// numbers, as a person counts them, not as their digits spell.
TEST_F(ExtraPagesTest, NumberedPagesComeInTheOrderOfTheirNumbers)
{
    addPage("pic_10.tw4", 3);
    addPage("pic_2.tw4", 2);
    addPage("pic_1.tw4", 1);
    addPage("pic_002b.tw4", 4);
    addPage("pic.tw4", 5);
    addPage("Pic_1_side.tw4", 6);
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ASSERT_EQ(nPages, PAGE_COUNT + 6);
    const char* titles[] = {"PIC", "PIC 1", "PIC 1 SIDE", "PIC 2", "PIC 002B", "PIC 10"};
    for (int i = 0; i < 6; i++)
        EXPECT_STREQ(PageTitleText(PAGE_COUNT + i), titles[i]) << i;
}

// A class's shared folder (the "pages" setting): its pages come after the six and before the
// family's own; the folder is only read, and each child colours a copy in their own folder,
// made at the first visit and kept from then on.
TEST_F(ExtraPagesTest, AClasssPagesComeBeforeTheFamilysAndAreColouredInTheChildsOwnCopy)
{
    const std::string cls = std::filesystem::current_path().string() + "/class";
    std::filesystem::create_directory(cls);
    writeFile(cls + "/Owl.tw4", lineArtFile(660, 460, [](int x, int) { return pageArt(5, x); }));
    writeFile(cls + "/bear.TW4", lineArtFile(660, 460, [](int x, int) { return pageArt(4, x); }));
    writeFile(cls + "/notes.txt", Bytes{'h', 'i'});
    const Bytes owl = readFile(cls + "/Owl.tw4");
    addPage("my_cat.tw4", 7);
    std::snprintf(szClassPages, sizeof szClassPages, "%s", cls.c_str());

    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ASSERT_EQ(nPages, PAGE_COUNT + 3);
    EXPECT_STREQ(PageTitleText(6), "BEAR");
    EXPECT_STREQ(PageTitleText(7), "OWL");
    EXPECT_STREQ(PageTitleText(8), "MY CAT");
    EXPECT_FALSE(std::filesystem::exists(CLASS_PAGE_FOLDER)) << "nothing is copied before the child comes to it";
    for (int p = 0; p < PAGE_COUNT + 1; p++)
        PageDown(hWndMain);
    ASSERT_EQ(iPage, 7);
    EXPECT_EQ(artOnScreen(), 5);
    lpDib[1000] = 77;
    PageDown(hWndMain);
    EXPECT_EQ(artOnScreen(), 7);
    EXPECT_EQ(readFile(cls + "/Owl.tw4"), owl) << "the class's folder is never written";
    EXPECT_EQ(readFile(std::string(CLASS_PAGE_FOLDER) + "/Owl.tw4")[1078 + 1000], 77);

    // The next start shows the child's colouring of it, however the class's page changes.
    writeFile(cls + "/Owl.tw4", lineArtFile(660, 460, [](int x, int) { return pageArt(6, x); }));
    iPage = 0;
    ASSERT_EQ(LoadFirstPageFrom(std::string(CLASS_PAGE_FOLDER "\\Owl.tw4").c_str()), 1);
    EXPECT_EQ(iPage, 7);
    EXPECT_EQ(lpDib[1000], 77);
    EXPECT_TRUE(messageBoxes().empty());
}

// Pages named in letters the Western code page lacks (Greek, Chinese, Polish): in the ring by
// the short names the system gives them, titled as the desktop spells them, and coloured and
// saved under their own names; a class's page among them too.
TEST_F(ExtraPagesTest, PagesNamedOutsideTheCodePageJoinTheRingAndKeepTheirColouring)
{
    const std::string cls = std::filesystem::current_path().string() + "/class";
    std::filesystem::create_directory(cls);
    writeFile(cls + "/\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.tw4", lineArtFile(660, 460, [](int x, int) { return pageArt(5, x); }));
    addPage("\xE7\x8C\xAB.tw4", 7);
    addPage("\xC5\x81\xC3\xB3" "d\xC5\xBA.tw4", 8);
    std::snprintf(szClassPages, sizeof szClassPages, "%s", cls.c_str());

    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ASSERT_EQ(nPages, PAGE_COUNT + 3);
    EXPECT_TRUE(std::u16string(PageWideTitle(6)) == u"\u0395\u039B\u0388\u039D\u0397");
    EXPECT_TRUE(std::u16string(PageWideTitle(7)) == u"\u732B");
    EXPECT_TRUE(std::u16string(PageWideTitle(8)) == u"\u0141\u00D3D\u0179");
    EXPECT_STREQ(PageTitleText(8), "L\xD3" "DZ") << "a saved picture's name in the code page";
    for (int p = 0; p < PAGE_COUNT; p++)
        PageDown(hWndMain);
    ASSERT_EQ(iPage, 6);
    EXPECT_EQ(artOnScreen(), 5);
    // The title strip is written, not left blank.
    int nInk = 0;
    for (int y = TITLE_TOP; y < TITLE_TOP + TITLE_HEIGHT; y++)
        for (int x = TITLE_LEFT; x < TITLE_LEFT + TITLE_WIDTH; x++)
            nInk += (screen().at(x, y) & 0xFFFFFF) != 0xF7ECCBu;
    EXPECT_GT(nInk, 20);
    lpDib[1000] = 66;
    PageDown(hWndMain);
    EXPECT_EQ(artOnScreen(), 7);
    PageDown(hWndMain);
    EXPECT_EQ(artOnScreen(), 8);
    lpDib[1000] = 77;
    PageDown(hWndMain);

    Bytes saved = readFile("pages/\xC5\x81\xC3\xB3" "d\xC5\xBA.tw4");
    ASSERT_EQ(saved.size(), 14u + 1064u + 303600u);
    EXPECT_EQ(saved[1078 + 1000], 77);
    int nFiles = 0;
    for (auto& e : std::filesystem::directory_iterator("pages"))
        nFiles += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(nFiles, 2) << "no file beside them under another name";

    // The next start shows both colourings again.
    iPage = 0;
    ASSERT_EQ(LoadFirstPageFrom(PageFileName(6)), 1);
    EXPECT_EQ(iPage, 6);
    EXPECT_EQ(lpDib[1000], 66);
    ASSERT_EQ(LoadFirstPageFrom(PageFileName(8)), 1);
    EXPECT_EQ(iPage, 8);
    EXPECT_EQ(lpDib[1000], 77);
    EXPECT_TRUE(messageBoxes().empty());
}

// A class's folder that cannot be read is named on the terminal, where an administrator looks;
// an empty one, and a family with no pages/ of its own, are no fault and say nothing.
TEST_F(ExtraPagesTest, AClasssFolderThatCannotBeReadIsNamedOnTheTerminal)
{
    const std::string here = std::filesystem::current_path().string();
    std::filesystem::create_directory(here + "/empty");
    writeFile(here + "/a-file", Bytes{'h', 'i'});
    const struct {
        const char* folder;
        bool said;
    } cases[] = {{"/missing", true}, {"/a-file", true}, {"/empty", false}};
    for (const auto& c : cases) {
        std::snprintf(szClassPages, sizeof szClassPages, "%s%s", here.c_str(), c.folder);
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(LoadFirstPageFrom(""), 1) << c.folder;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(nPages, PAGE_COUNT) << c.folder;
        EXPECT_EQ(err.find(here + c.folder + " cannot be read") != std::string::npos, c.said) << c.folder << ": " << err;
    }
    EXPECT_TRUE(messageBoxes().empty()) << "nothing of it on the child's screen";
}

TEST_F(ExtraPagesTest, TheTitleStripShowsTheNameInTheStripsStyle)
{
    addPage("my_cat.tw4", 7);
    addPage("my_dog.tw4", 8);
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    auto strip = [] {
        std::vector<uint32_t> pixels;
        for (int y = TITLE_TOP; y < TITLE_TOP + TITLE_HEIGHT; y++)
            for (int x = TITLE_LEFT; x < TITLE_LEFT + TITLE_WIDTH; x++)
                pixels.push_back(screen().at(x, y));
        return pixels;
    };
    iPage = 5;
    PageDown(hWndMain);
    ASSERT_EQ(iPage, 6);
    std::vector<uint32_t> cat = strip();
    size_t paper = size_t(std::count(cat.begin(), cat.end(), 0xF7ECCBu));
    size_t ink = size_t(std::count_if(cat.begin(), cat.end(), [](uint32_t p) { return ((p >> 16) & 0xFF) < 0x90; }));
    EXPECT_GT(paper, cat.size() / 2) << "the plaque's colour behind the letters";
    EXPECT_GT(ink, 20u) << "dark letters on it";
    EXPECT_EQ(screen().at(TITLE_LEFT + 2, TITLE_TOP + 5), 0xF7ECCBu) << "centred, with room at the ends";
    PageDown(hWndMain);
    EXPECT_NE(strip(), cat) << "each page its own name";
}

TEST_F(ExtraPagesTest, ALongTitleIsShortenedAtItsEndAndStaysWithinTheStrip)
{
    addPage("ladybug_on_a_very_long_walk_through_the_summer_garden.tw4", 7);
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    iPage = 5;
    PageDown(hWndMain);
    ASSERT_EQ(iPage, 6);
    auto inkIn = [](int x0, int x1) {
        int n = 0;
        for (int y = TITLE_TOP; y < TITLE_TOP + TITLE_HEIGHT; y++)
            for (int x = x0; x < x1; x++)
                n += ((screen().at(x, y) >> 16) & 0xFF) < 0x90;
        return n;
    };
    EXPECT_EQ(inkIn(TITLE_LEFT, TITLE_LEFT + 2), 0) << "the first letter whole, not cut by the strip's end";
    EXPECT_EQ(inkIn(TITLE_LEFT + TITLE_WIDTH - 2, TITLE_LEFT + TITLE_WIDTH), 0);
    EXPECT_GT(inkIn(TITLE_LEFT + 2, TITLE_LEFT + 12), 0) << "the title starts at the strip's start";
    int rows = 0;
    for (int y = TITLE_TOP; y < TITLE_TOP + TITLE_HEIGHT; y++) {
        int n = 0;
        for (int x = TITLE_LEFT; x < TITLE_LEFT + TITLE_WIDTH; x++)
            n += ((screen().at(x, y) >> 16) & 0xFF) < 0x90;
        rows += n > 0;
    }
    EXPECT_LE(rows, 8) << "capitals no taller than the strip's own, with paper above and below";
}

struct TitleCase {
    const char* file;
    const char* title;
};
class TitlesFromNames : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitlesFromNames, AreCapitalsWithSpacesAndNothingElse)
{
    char title[TITLE_TEXT_SIZE];
    TitleFromFileName(GetParam().file, title, sizeof title);
    EXPECT_STREQ(title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitlesFromNames,
    ::testing::Values(TitleCase{"my_cat.tw4", "MY CAT"}, TitleCase{"__Big__Red_Bus__.TW4", "BIG RED BUS"},
                      TitleCase{"x-ray 2.tw4", "X-RAY 2"}, TitleCase{"caf\xe9 \xa9.tw4", "CAF\xc9"},
                      TitleCase{"a.b.c.tw4", "ABC"}, TitleCase{"%s%n$(rm).tw4", "SNRM"},
                      TitleCase{"an_extremely_long_name_that_goes_on_and_on_past_any_strip_there_is.tw4",
                                "AN EXTREMELY LONG NAME THAT GOES ON AND ON PAST ANY STRIP THERE"}));

TEST_F(PageListTest, InAFolderOpenedReadOnlyThePagesTurnWithoutAWordAndNothingIsWritten)
{
    // The parent was told at the start that today's colouring cannot be kept.
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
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

namespace {

// More pages than the ring holds: the first by name join it, whatever order the folder lists
// them in, and the program says on stderr that some were left out.
TEST_F(ExtraPagesTest, AFolderWithMorePagesThanTheRingGivesTheFirstByName)
{
    const int nMore = MAX_PAGES - PAGE_COUNT + 5;
    char szName[32];
    for (int i = nMore - 1; i >= 0; i--) {
        std::snprintf(szName, sizeof szName, "p%03d.tw4", i);
        if (i == 10)
            writeFile(std::string("pages/") + szName, Bytes{'T', '4', 1, 2, 3});  // damaged: not counted
        else
            addPage(szName, i % 5);
    }
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(nPages, MAX_PAGES);
    EXPECT_STREQ(PageFileName(PAGE_COUNT), "pages\\p000.tw4");
    EXPECT_STREQ(PageFileName(PAGE_COUNT + 10), "pages\\p011.tw4");
    EXPECT_STREQ(PageFileName(MAX_PAGES - 1), "pages\\p250.tw4");
    EXPECT_NE(err.find("pages\\p251.tw4 and those after it are left out"), std::string::npos) << err;
}

}  // namespace

namespace {

// What a folder can hold besides pages: each stays out without waiting or a word, and a name
// is only ever data.
TEST_F(ExtraPagesTest, OddEntriesInThePagesFolderStayOutQuietly)
{
    ASSERT_EQ(::mkfifo("pages/pipe.tw4", 0600), 0);
    std::filesystem::create_symlink("pipe.tw4", "pages/link-to-pipe.tw4");
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string socketPath = std::filesystem::absolute("pages/socket.tw4").string();
    ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    std::filesystem::create_symlink("/dev/zero", "pages/zero.tw4");
    addPage("new\nline.tw4", 3);
    addPage("caf\xe9.tw4", 4);
    addPage("%s%n%s%n.tw4", 5);
    addPage(std::string(251, 'x') + ".tw4", 6);  // as long as a name can be
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ::close(fd);
    // A name that is not UTF-8 (caf\xe9 in Latin-1) cannot be spelled in the code page: it is
    // opened by its short name and titled with the letters it has.
    ASSERT_EQ(nPages, PAGE_COUNT + 2);
    EXPECT_STREQ(PageTitleText(PAGE_COUNT), "SNSN");
    EXPECT_TRUE(PageWideTitle(PAGE_COUNT + 1) == std::u16string(u"CAF")) << PageTitleText(PAGE_COUNT + 1);
    EXPECT_EQ(LoadPage(PageFileName(PAGE_COUNT + 1)), 1) << PageFileName(PAGE_COUNT + 1);
    EXPECT_TRUE(messageBoxes().empty());
}

}  // namespace

namespace {

// Pages of another shape than the opening of the border: one that would reach over the frame
// is refused, one that is smaller is shown on paper, with nothing of the page before it.
TEST_F(ExtraPagesTest, APageOfAnotherShapeIsShownInsideTheFrameOrNotAtAll)
{
    writeFile("pages/tall.tw4", lineArtFile(4, 75900, stripes));
    writeFile("pages/wide.tw4", lineArtFile(664, 400, stripes));
    writeFile("pages/small.tw4", lineArtFile(400, 300, [](int, int) { return false; }));
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    ASSERT_EQ(nPages, PAGE_COUNT + 1);
    EXPECT_STREQ(PageTitleText(PAGE_COUNT), "SMALL");
    iPage = PAGE_COUNT - 1;
    PageDown(hWndMain);
    ASSERT_EQ(iPage, PAGE_COUNT);
    const platform::Surface& s = screen();
    EXPECT_EQ(s.at(70 + 10, 70 + 10), 0u) << "the small page's own outline";
    for (int y = 70; y < 530; y += 7)
        for (int x = 70; x < 730; x += 7)
            if (x >= 70 + 400 || y >= 70 + 300) {
                ASSERT_EQ(s.at(x, y), 0xEFEFEFu) << "paper around the small page at " << x << "," << y;
            }

    // One of the six replaced by such a page is refused like any damaged page.
    writeFile("holly.TW4", lineArtFile(4, 75900, stripes));
    iPage = 0;
    PageDown(hWndMain);
    EXPECT_EQ(iPage, 2);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "This is not a Tintwell page.");
}

}  // namespace

namespace {

// A page that went missing after the ring was made: the turn goes on to the next that loads,
// and the strip names that page, not the one left.
TEST_F(ExtraPagesTest, AfterAMissingPageTheTitleIsThePageShown)
{
    addPage("my_cat.tw4", 7);
    addPage("my_dog.tw4", 8);
    ASSERT_EQ(LoadFirstPageFrom(""), 1);
    iPage = PAGE_COUNT;
    PageUp(hWndMain);
    PageDown(hWndMain);
    ASSERT_EQ(iPage, PAGE_COUNT);
    std::filesystem::remove("pages/my_dog.tw4");
    PageDown(hWndMain);
    ASSERT_EQ(messageBoxes().size(), 1u);
    expectShowing(0);
    std::filesystem::remove("holly.TW4");
    PageDown(hWndMain);
    expectShowing(2);
}

}  // namespace
