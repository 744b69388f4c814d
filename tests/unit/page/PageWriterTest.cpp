// The page writer: copies handed over in a quick run make few writes and the last one wins; a
// save on leaving is never overtaken by an older copy; a write that fails is told once a page
// until one works again, and leaves the file on disk as it was.
#include <cerrno>
#include <chrono>
#include <thread>

#include "PageFixture.h"
#include "page/PageWriter.h"
#include "platform/kernel/files.h"

using namespace pagetest;

namespace {

const char* kPage = "dogwood.TW4";

class PageWriterTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        writeFile(kPage, colouredFile(PAGE_WIDTH, PAGE_HEIGHT, [](int, int) { return uint8_t(PIXEL_BLANK); }));
        ASSERT_EQ(LoadPage(kPage), 1);
        platform::testing::clearMessageBoxes();
    }
    void TearDown() override
    {
        StopPageWriter();
        PageTest::TearDown();
    }
    // The page on screen changed: its first pixel becomes v, and the copy goes to the writer.
    static void change(uint8_t v)
    {
        lpDib[0] = v;
        QueuePageWrite(kPage);
    }
    static int firstPixelOnDisk()
    {
        Bytes b = readFile(kPage);
        return b.size() > 1078 ? b[1078] : -1;
    }
};

TEST_F(PageWriterTest, AChangeReachesTheDiskByItselfAndAQuickRunIsWrittenOnceMore)
{
    change(7);
    // Nobody asks for it: the writer writes of its own accord (the wait is only a bound).
    for (int i = 0; i < 1000 && firstPixelOnDisk() != 7; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(firstPixelOnDisk(), 7);
    ASSERT_EQ(PageWritesMade(), 1);

    // Twenty changes within the second that follows a write: one write carries the last.
    for (int v = 10; v < 30; v++)
        change(uint8_t(v));
    FinishPageWrites(NULL);
    EXPECT_EQ(firstPixelOnDisk(), 29);
    EXPECT_EQ(PageWritesMade(), 2);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{kPage})) << "no temporary left";
}

TEST_F(PageWriterTest, TheSaveOnLeavingIsNeverOvertakenByAnOlderCopy)
{
    for (int round = 0; round < 20; round++) {
        change(uint8_t(40 + round));
        lpDib[0] = uint8_t(100 + round);
        ASSERT_EQ(SavePage(kPage), 1);
        FinishPageWrites(NULL);
        ASSERT_EQ(firstPixelOnDisk(), 100 + round) << "round " << round;
    }
}

TEST_F(PageWriterTest, AFailedWriteIsToldOncePerPageUntilOneWorksAgain)
{
    const Bytes before = readFile(kPage);
    char szFull[512], szNotWritable[512];
    LoadStringA(hInst, IDS_SAVE_DISK_FULL, szFull, sizeof szFull);
    LoadStringA(hInst, IDS_SAVE_NOT_WRITABLE, szNotWritable, sizeof szNotWritable);
    const struct {
        int err;  // 0: the folder is only read in (the parent was told at start)
        const char* told;
    } cases[] = {{ENOSPC, szFull}, {EACCES, szNotWritable}, {EROFS, szNotWritable}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        platform::testing::clearMessageBoxes();
        auto failing = [&](uint8_t v) {
            if (c.err) platform::testing::failFileWrites(c.err, 1);
            else platform::files::refuseWrites(true);
            change(v);
            FinishPageWrites(NULL);
            platform::files::refuseWrites(false);
            TellPageWriteFailures();
        };
        failing(1);
        failing(2);
        EXPECT_EQ(readFile(kPage), before) << "the page on disk is as it was";
        EXPECT_EQ(filesHere(), (std::vector<std::string>{kPage}));
        if (!c.told) {
            EXPECT_TRUE(platform::testing::messageBoxes().empty());
            continue;
        }
        ASSERT_EQ(platform::testing::messageBoxes().size(), 1u) << "told once, not after every fill";
        EXPECT_EQ(platform::testing::messageBoxes()[0].text, c.told);

        // A write that works ends the warning: the next failure is told again.
        change(3);
        FinishPageWrites(NULL);
        TellPageWriteFailures();
        EXPECT_EQ(firstPixelOnDisk(), 3);
        failing(4);
        EXPECT_EQ(platform::testing::messageBoxes().size(), 2u);
        // Back to the file of before for the next case.
        writeFile(kPage, before);
        lpDib[0] = PIXEL_BLANK;
        change(PIXEL_BLANK);
        FinishPageWrites(NULL);
        TellPageWriteFailures();
    }
}

}  // namespace
