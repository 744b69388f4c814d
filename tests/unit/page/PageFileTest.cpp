// Page files on disk: line art widened and saved in the coloured form byte for byte, names found
// whatever their case, and damaged files, full disks and unwritable folders that lose nothing.
#include "PageFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "page/PaletteColors.h"
#include "state/TempFile.h"

using namespace pagetest;
using platform::testing::messageBoxes;

namespace {

class PageFileTest : public PageTest {};

const char kNotAPage[] = "This is not a Tintwell page.";

// What the program must write for a widened page: built here from the delivered file alone.
Bytes expectedWidened(const Bytes& lineArt, int w, int h, const PaperAt& paper)
{
    // The pixels start at 1078: 14 bytes of file header, 40 of bitmap header and 256 colours of 4
    // bytes.
    Bytes b = headers(w, h, 8, 1078, uint32_t(w * h), uint32_t(1078 + w * h));
    put32(b, biClrUsed, 0);
    for (int i = 0; i < 256; i++) {
        uint8_t r = 0, g = 0, bl = 0;
        // Entries 0 to 225 come from the palette, 226 to 254 stay black and 255 is white.
        if (i < 226) {
            r = PaletteColors[i][0];
            g = PaletteColors[i][1];
            bl = PaletteColors[i][2];
        } else if (i == 255) {
            r = g = bl = 255;
        }
        // A bitmap stores each colour as blue, green, red and a reserved byte, the reverse of the
        // palette's order.
        size_t at = colourTable + 4 * size_t(i);
        b[at] = bl;
        b[at + 1] = g;
        b[at + 2] = r;
        // The reserved byte is expected to be whatever the line art file holds at the same offset,
        // even where that is no longer its colour table; past the end of the file it is 0.
        b[at + 3] = at + 3 < lineArt.size() ? lineArt[at + 3] : 0;  // reserved bytes as read
    }
    // Bitmap rows run from the bottom up: with h = 460 the first row written is y = 459. Rows get
    // no padding here, so w must be a multiple of 4.
    for (int r = 0; r < h; r++)
        for (int x = 0; x < w; x++)
            b.push_back(paper(x, h - 1 - r) ? 225 : 0);
    return b;
}

TEST_F(PageFileTest, LineArtIsWidenedSavedAsTheExactColouredFileAndReloadsByteForByte)
{
    // A row of 660 one-bit pixels takes 83 bytes, padded to 84, which leaves 12 unused bits at its
    // end.
    Bytes lineArt = lineArtFile(660, 460, stripes, true);
    writeFile("dogwood.TW4", lineArt);
    ASSERT_EQ(LoadPage("dogwood.TW4"), 1);
    for (int y = 0; y < 460; y++)
        for (int x = 0; x < 660; x++)
            ASSERT_EQ(pagePixel(x, y), stripes(x, y) ? PIXEL_BLANK : PIXEL_LINE) << x << "," << y;
    EXPECT_EQ(Bytes(lineArt), readFile("dogwood.TW4")) << "loading never changes the file";

    ASSERT_EQ(SavePage("dogwood.TW4"), 1);
    Bytes saved = readFile("dogwood.TW4");
    Bytes expected = expectedWidened(lineArt, 660, 460, stripes);
    // 1064 is the 40-byte bitmap header plus 1024 bytes of colours, and 303600 is 660 * 460 at one
    // byte a pixel.
    ASSERT_EQ(saved.size(), 14u + 1064u + 303600u);
    EXPECT_EQ(get32(saved, bfSize), saved.size());
    EXPECT_TRUE(saved == expected) << "the saved page differs from the 8-bit form of the delivered page";
    EXPECT_EQ(filesHere(), std::vector<std::string>{"dogwood.TW4"}) << "no temporary file is left behind";

    BITMAPFILEHEADER bmf = bmfPage;
    PAGEINFO bmi = bmiPage;
    Bytes image(lpDib, lpDib + 303600);
    // Overwrites the image so that the reload has to fill it again; otherwise a load that read no
    // pixels would still compare equal.
    std::memset(lpDib, 99, 303600);
    ASSERT_EQ(LoadPage("dogwood.TW4"), 1);
    EXPECT_EQ(std::memcmp(&bmf, &bmfPage, sizeof bmf), 0);
    EXPECT_EQ(std::memcmp(&bmi, &bmiPage, sizeof bmi), 0);
    EXPECT_TRUE(Bytes(lpDib, lpDib + 303600) == image);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PageFileTest, NarrowLineArtDropsEachRowsPaddingBits)
{
    // 100 pixels need 13 bytes; the rows are 16. Padding bits set to outline would show as
    // lines, and a reader that misjudges the row length shears every row after the first.
    for (bool padBit : {false, true}) {
        // The outline shifts from row to row, at x = 0 in row 0, x = 2 in row 1 and x = 4 in row
        // 2, so rows that are swapped or sheared don't match by chance.
        auto paper = [](int x, int y) { return (x + 5 * y) % 7 != 0; };
        writeFile("narrow.TW4", lineArtFile(100, 5, paper, padBit));
        ASSERT_EQ(LoadPage("narrow.TW4"), 1);
        // Widened rows are 100 bytes, already a multiple of 4, so 5 rows make exactly 500.
        EXPECT_EQ(bmiPage.bmiHeader.biSizeImage, 500u);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 100; x++)
                ASSERT_EQ(pagePixel(x, y), paper(x, y) ? PIXEL_BLANK : PIXEL_LINE) << x << "," << y;
    }
}

TEST_F(PageFileTest, ColouredPageKeepsItsOwnColourTable)
{
    Bytes file = colouredFile(660, 460, painted);
    writeFile("holly.TW4", file);
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    // The bitmap header and colour table follow the 14-byte file header and are compared as one
    // block, so a colour replaced by the program's own palette would show.
    EXPECT_EQ(std::memcmp(&bmiPage, file.data() + 14, sizeof bmiPage), 0);
    EXPECT_EQ(pagePixel(0, 0), painted(0, 0));
    EXPECT_EQ(pagePixel(659, 459), painted(659, 459));
    EXPECT_EQ(pagePixel(123, 45), painted(123, 45));
    ASSERT_EQ(SavePage("holly.TW4"), 1);
    EXPECT_TRUE(readFile("holly.TW4") == file);
}

TEST_F(PageFileTest, ColouredPageStoredFurtherOnIsSavedWhereItCanBeReadBack)
{
    Bytes file = colouredFile(660, 460, painted);
    file.insert(file.begin() + 1078, 6, 0xEE);  // the pixels start 6 bytes after the colours
    put32(file, bfOffBits, 1084);
    // A stored file size of 0 must not stop the load, and the save has to put the real size in its
    // place.
    put32(file, bfSize, 0);
    writeFile("holly.TW4", file);
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    // The bottom left pixel is the first one stored, so a loader that ignored the offset would
    // return the 0xEE filler here.
    EXPECT_EQ(pagePixel(0, 459), painted(0, 459));
    ASSERT_EQ(SavePage("holly.TW4"), 1);
    Bytes saved = readFile("holly.TW4");
    // The gap is not kept: the pixels move up to directly after the colours, and the offset has to
    // move with them or the reload below would be shifted by 6 bytes.
    EXPECT_EQ(get32(saved, bfOffBits), 1078u);
    EXPECT_EQ(get32(saved, bfSize), saved.size());
    Bytes image(lpDib, lpDib + 303600);
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    EXPECT_TRUE(Bytes(lpDib, lpDib + 303600) == image);
}

TEST_F(PageFileTest, MissingFileNamesTheFileAskedFor)
{
    EXPECT_EQ(LoadPage("dogwood.TW4"), 0);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "The file dogwood.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
    // The mask leaves the icon bits alone, so the choice of buttons is not checked here.
    EXPECT_EQ(messageBoxes()[0].type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
}

TEST_F(PageFileTest, NameIsFoundWithoutRegardToCase)
{
    writeFile("WEEPING.TW4", lineArtFile(660, 460, stripes));
    ASSERT_EQ(LoadPage("weeping.tw4"), 1);
    ASSERT_EQ(SavePage("weeping.tw4"), 1);
    // The existing spelling on disk wins over the one asked for; a save under the name as given
    // would leave two files on a case-sensitive file system.
    EXPECT_EQ(filesHere(), std::vector<std::string>{"WEEPING.TW4"}) << "the page is replaced, not doubled";
    EXPECT_EQ(readFile("WEEPING.TW4").size(), 14u + 1064u + 303600u);
}

// One way to spoil a valid page. The change is made in place on a newly built file, so damages do
// not add up.
struct Damage {
    const char* name;
    bool lineArt;  // which delivered form the damage is done to
    std::function<void(Bytes&)> apply;
};

// Several entries resize the file along with the header, so that a short file is not the reason
// for the refusal. Others aim at arithmetic: 0x40000000 squared is 2 to the 60th, which wraps to 0
// in 32 bits, and an offset of 0xFFFFFFF0 plus the image size wraps to a small number. An offset
// of 1079 leaves the pixels just one byte short.
const Damage kDamages[] = {
    {"bitmap magic", false, [](Bytes& b) { b[0] = 'B', b[1] = 'M'; }},
    {"zero width", false, [](Bytes& b) { put32(b, biWidth, 0); }},
    {"negative width", true, [](Bytes& b) { put32(b, biWidth, uint32_t(-660)); }},
    {"zero height", true, [](Bytes& b) { put32(b, biHeight, 0); }},
    {"negative height", false, [](Bytes& b) { put32(b, biHeight, uint32_t(-460)); }},
    {"too large for the image", false, [](Bytes& b) {
         // 664 * 460 is 305440, which is 1840 bytes more than the 303600 of a full page. Header
         // and file length agree, so the limit on the image is what must refuse it.
         put32(b, biWidth, 664), put32(b, biSizeImage, 664 * 460), b.resize(1078 + 664 * 460, 225); }},
    {"too large line art", true, [](Bytes& b) { put32(b, biHeight, 461); b.resize(b.size() + 84, 0xFF); }},
    {"huge dimensions", true, [](Bytes& b) { put32(b, biWidth, 0x40000000), put32(b, biHeight, 0x40000000); }},
    {"image size larger", false, [](Bytes& b) { put32(b, biSizeImage, 303604); b.resize(b.size() + 4); }},
    {"image size smaller", false, [](Bytes& b) { put32(b, biSizeImage, 303596); }},
    {"width not a multiple of 4", false, [](Bytes& b) {
         // A bitmap would pad rows of 658 to 660 bytes. The image size and the file length are
         // both set for unpadded rows, so they agree with each other and the width is what is
         // wrong.
         put32(b, biWidth, 658), put32(b, biSizeImage, 658 * 460), b.resize(1078 + 658 * 460); }},
    {"line art width not a multiple of 4", true, [](Bytes& b) { put32(b, biWidth, 658); }},
    {"4 bits a pixel", false, [](Bytes& b) { put16(b, biBitCount, 4); }},
    {"24 bits a pixel", false, [](Bytes& b) { put16(b, biBitCount, 24); }},
    {"0 bits a pixel", true, [](Bytes& b) { put16(b, biBitCount, 0); }},
    {"core header size", false, [](Bytes& b) { put32(b, biSize, 12); }},
    {"version 5 header size", true, [](Bytes& b) { put32(b, biSize, 124); }},
    {"two planes", true, [](Bytes& b) { put16(b, biPlanes, 2); }},
    {"compressed", false, [](Bytes& b) { put32(b, biCompression, 1); }},
    {"pixels past the end", false, [](Bytes& b) { put32(b, bfOffBits, 1079); }},
    {"pixel offset far past the end", true, [](Bytes& b) { put32(b, bfOffBits, 0xFFFFFFF0u); }},
    {"pixels inside the headers", false, [](Bytes& b) { put32(b, bfOffBits, 0); }},
    {"line art pixels inside the header", true, [](Bytes& b) { put32(b, bfOffBits, 20); }},
    {"coloured page one byte short", false, [](Bytes& b) { b.pop_back(); }},
    {"line art one byte short", true, [](Bytes& b) { b.pop_back(); }},
    {"only a file header", false, [](Bytes& b) { b.resize(14); }},
    {"half a file header", true, [](Bytes& b) { b.resize(9); }},
    {"empty", false, [](Bytes& b) { b.clear(); }},
    {"colour table cut short", false, [](Bytes& b) { b.resize(600); }},
};

TEST_F(PageFileTest, DamagedFilesAreRefusedAndLeaveThePageAndTheFileAlone)
{
    // A good page is loaded first, so there is something on screen that a refused load could
    // spoil.
    writeFile("holly.TW4", colouredFile(660, 460, painted));
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    BITMAPFILEHEADER bmf = bmfPage;
    PAGEINFO bmi = bmiPage;
    Bytes image(lpDib, lpDib + 303600);

    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // The coloured form is filled with 5 throughout, so pixels copied before the refusal would
        // show up in the image comparison.
        Bytes file = damage.lineArt ? lineArtFile(660, 460, stripes) : colouredFile(660, 460, [](int, int) { return 5; });
        damage.apply(file);
        writeFile("damaged.TW4", file);
        // Cleared for each damage, so the count of 1 below belongs to this load.
        platform::testing::clearMessageBoxes();

        EXPECT_EQ(LoadPage("damaged.TW4"), 0);
        ASSERT_EQ(messageBoxes().size(), 1u);
        EXPECT_EQ(messageBoxes()[0].text, kNotAPage);
        EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
        EXPECT_EQ(messageBoxes()[0].type, unsigned(MB_OK));
        EXPECT_TRUE(readFile("damaged.TW4") == file) << "the file on disk is left untouched";
        // The headers are checked as well as the pixels, because headers taken from a refused file
        // would no longer describe the image that was kept.
        EXPECT_EQ(std::memcmp(&bmf, &bmfPage, sizeof bmf), 0);
        EXPECT_EQ(std::memcmp(&bmi, &bmiPage, sizeof bmi), 0);
        EXPECT_TRUE(Bytes(lpDib, lpDib + 303600) == image) << "the page on screen is kept";
    }
}

// Lets the process write no file longer than 'bytes', as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error the program can handle, so this has to come before the
        // limit is set.
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. An ordinary process could not raise a lowered hard limit
        // again, and the destructor would then fail to restore it.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order, so the signal is still ignored for as long as the small limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

// A parent who made a page read-only, or private, finds it so after the child coloured it.
TEST_F(PageFileTest, ASavedPageKeepsItsPermissions)
{
    // Read-only, private and group-writable. A common umask of 022 would take the group write bit
    // from 0664 if the mode were merely passed when the new file is created.
    for (mode_t mode : {mode_t(0444), mode_t(0600), mode_t(0664)}) {
        writeFile("pansies.TW4", colouredFile(660, 460, painted));
        ASSERT_EQ(chmod("pansies.TW4", mode), 0);
        ASSERT_EQ(LoadPage("pansies.TW4"), 1);
        lpDib[7] = 99;
        ASSERT_EQ(SavePage("pansies.TW4"), 1);
        struct stat st;
        ASSERT_EQ(stat("pansies.TW4", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode);
        // Byte 7 of the image lies at 1078 + 7 in the file. It shows that the new page was
        // written, even over a read-only one, and not that the old file simply stayed with its
        // mode.
        EXPECT_EQ(readFile("pansies.TW4")[1078 + 7], 99);
        // Makes the file writable again, since the next round writes to the same name.
        chmod("pansies.TW4", 0644);
    }
}

TEST_F(PageFileTest, AFullDiskLeavesThePreviousPageFileIntact)
{
    Bytes before = colouredFile(660, 460, painted);
    writeFile("holly.TW4", before);
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    // Makes the page in memory differ from the file, so that a partial or complete save would be
    // noticed.
    std::memset(lpDib, 40, 303600);
    {
        // 4096 bytes have room for the 1078 bytes before the pixels but not for the image, so the
        // save fails part of the way through. The limit covers the whole process, hence the narrow
        // scope.
        FileSizeLimit full(4096);
        EXPECT_EQ(SavePage("holly.TW4"), 0);
    }
    EXPECT_TRUE(readFile("holly.TW4") == before);
    EXPECT_EQ(filesHere(), std::vector<std::string>{"holly.TW4"}) << "the unfinished file is removed";
    EXPECT_EQ(SavePage("holly.TW4"), 1) << "once there is room the page is saved";
    // The failed save must leave the image in memory as it was, or the retry would store something
    // other than 40.
    EXPECT_EQ(readFile("holly.TW4")[1078 + 1000], 40);
}

TEST_F(PageFileTest, SaveFailsWhereNoFileCanBeMade)
{
    writeFile("holly.TW4", colouredFile(660, 460, painted));
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    EXPECT_EQ(SavePage("no-such-folder/holly.TW4"), 0);
    // A folder that bears the page's name cannot be replaced by a file, so here the failure comes
    // from the target and not from a missing path.
    std::filesystem::create_directory("folder.TW4");
    EXPECT_EQ(SavePage("folder.TW4"), 0);
    EXPECT_TRUE(std::filesystem::is_directory("folder.TW4"));
    // The exact list also shows that neither failed save left a temporary file.
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"folder.TW4", "holly.TW4"}));
}

TEST_F(PageFileTest, NothingIsSavedBeforeAPageIsLoaded)
{
    Bytes file = lineArtFile(660, 460, stripes);
    writeFile("dogwood.TW4", file);
    // With no page loaded there is nothing valid to write, and a save that went ahead would
    // destroy a good file.
    EXPECT_EQ(SavePage("dogwood.TW4"), 0);
    EXPECT_TRUE(readFile("dogwood.TW4") == file);
}

}  // namespace

namespace {

// A name planted where a save once wrote its temporary, or where one of ours would go, decides
// nothing: the page is saved, and nothing is written through a link.
TEST_F(PageFileTest, ALinkAtATemporaryNameIsNeverWrittenThrough)
{
    Bytes victim = {'k', 'e', 'e', 'p'};
    writeFile("victim", victim);
    std::filesystem::create_symlink("victim", "holly.TW4.tmp");
    char szTemp[MAX_PATH];
    // Starts at 1 because 0 makes GetTempFileNameA pick a number and create the file itself; other
    // values just build the name. The numbers 1, 257, 513 and so on up to 0xFF01 give 256 links.
    for (UINT u = 1; u <= 0xFFFF; u += 0x100) {  // a link at one name in every 256
        GetTempFileNameA(".", TEMP_PREFIX, u, szTemp);
        // Skips the dot and separator that the folder "." puts before the name.
        std::filesystem::create_symlink("victim", szTemp + 2);
    }
    writeFile("holly.TW4", colouredFile(660, 460, painted));
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    // Repeated saves give the temporary name more chances to meet a planted link, and the changing
    // byte proves that each save reached the page.
    for (int i = 0; i < 8; i++) {
        lpDib[5] = (BYTE)(10 + i);
        ASSERT_EQ(SavePage("holly.TW4"), 1);
        EXPECT_EQ(readFile("holly.TW4")[1078 + 5], 10 + i);
    }
    EXPECT_TRUE(readFile("victim") == victim);
    EXPECT_TRUE(std::filesystem::is_symlink("holly.TW4.tmp"));
    // Renaming a planted link over the page would turn the page itself into a link, which reading
    // its contents alone would not reveal.
    EXPECT_FALSE(std::filesystem::is_symlink("holly.TW4"));
}

// What a save killed mid-write leaves goes at the next save, once it cannot be another copy's.
TEST_F(PageFileTest, TemporariesLeftByAStoppedSaveAreRemovedOnceStale)
{
    writeFile("holly.TW4", colouredFile(660, 460, painted));
    ASSERT_EQ(LoadPage("holly.TW4"), 1);
    // Three cases: ~tw12 has the program's prefix and is made old, ~tw34 has the prefix but is new
    // and could belong to a save still running, and ~other is made old but has a foreign name.
    writeFile("~tw12.TMP", Bytes(100, 1));
    writeFile("~tw34.TMP", Bytes(100, 2));
    writeFile("~other.TMP", Bytes(100, 3));
    // Counted back from the file's own time, 5 seconds past the limit, so the result does not hang
    // on the exact boundary.
    auto old = std::filesystem::last_write_time("~tw12.TMP") - std::chrono::seconds(TEMP_STALE_SECONDS + 5);
    std::filesystem::last_write_time("~tw12.TMP", old);
    std::filesystem::last_write_time("~other.TMP", old);
    ASSERT_EQ(SavePage("holly.TW4"), 1);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"holly.TW4", "~other.TMP", "~tw34.TMP"}));
}

}  // namespace
