// The application shell on the headless platform: screen states, command gating, the message
// texts, the memory handler, the assertion box and the log.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "state/ProgramState.h"
#include "colouring/ControlPanel.h"
#include "colouring/Input.h"
#include "page/Gmem.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "state/Diagnostics.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "platform/user/queue.h"
#include "program.h"
#include "support.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// Fixture for driving the shell through posted messages and recorded message boxes. Pages are
// copied to dir.path(), while tests open files by bare name, so both must be the same folder. The
// dir member outlives TearDown, so a page saved by ShutDown still has its folder.
class ShellTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetProgramState();
        // Set after the reset, so that the log test starts from a log that is off whatever the
        // reset leaves.
        bLogEnabled = 0;
    }
    void TearDown() override {
        // lpDib marks a program that still holds its page buffers. A test that has not started the
        // program has nothing to shut down.
        if (lpDib) ShutDown(hWndMain);
    }
    void copyPages(std::initializer_list<const char*> names) { copyDeliveredPages(dir.path(), names); }
    void copyAllPages() { copyDeliveredPages(dir.path()); }
    // ASSERT_TRUE returns from the function it stands in, so it needs a void helper. A failure
    // leaves start() alone and the test body goes on.
    void start() { ASSERT_TRUE(startProgram()); }
    void leaveIntro() { leaveIntroScreen(); }
    TempDir dir;
};

TEST_F(ShellTest, TheIntroCreatesItsOkButtonOnceAndOkLeadsToThePageScreen) {
    copyAllPages();
    start();
    EXPECT_EQ(iScreenState, SCREEN_INTRO);
    HWND ok = OkButton[0].hwnd;
    ASSERT_NE(ok, nullptr);
    // Forces another paint of the intro, and the same handle afterwards shows that the button was
    // kept.
    InvalidateRect(hWndMain, nullptr, FALSE);
    pumpMessages();
    EXPECT_EQ(OkButton[0].hwnd, ok) << "a later intro paint must not make a second button";
    EXPECT_EQ(ToolButtons[0].hwnd, nullptr);

    leaveIntro();
    EXPECT_EQ(iScreenState, SCREEN_PAGE);
    EXPECT_EQ(iPage, 0);
    EXPECT_EQ(OkButton[0].hwnd, nullptr);
    for (auto& b : SwatchButtons) EXPECT_NE(b.hwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    // printer.dta is made with the default mode.
    std::ifstream f("printer.dta", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(bytes, std::string(4, '\0'));
}

// "printer.dta" as the intro screen is left: four bytes little-endian, and a shorter file
// gives only the low-order bytes it has; bytes after the fourth are not read.
TEST_F(ShellTest, ThePrintModeIsReadFromTheBytesTheFileHas) {
    const struct {
        std::string bytes;
        LONG mode;
    } cases[] = {
        {std::string("\x02\x00\x00\x00", 4), 2},     {std::string("\x01\x00\x00\x00\x07", 5), 1},
        {std::string("\x02", 1), 2},                  {std::string("\x05\x01", 2), 0x105},
        {std::string("\x07\x00\x00", 3), 7},         {std::string(), 0},
        {std::string("\xff\xff\xff\xff", 4), -1},
    };
    copyAllPages();
    for (const auto& c : cases) {
        ResetProgramState();
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // LeaveIntro reads them. Opening it also empties the file of the row before.
        std::ofstream("printer.dta", std::ios::binary) << c.bytes;
        // No row expects 99, so a row passes when LeaveIntro really stores a mode. The bytes 05 01
        // give 5 + 1 * 256 = 0x105, and an empty file gives 0.
        PrintMode = 99;
        iScreenState = SCREEN_INTRO;
        LeaveIntro(hWndMain);
        EXPECT_EQ(PrintMode, c.mode) << c.bytes.size() << " bytes";
    }
}

TEST_F(ShellTest, MissingPagesAreSkippedWithTheirMessages) {
    copyPages({"pansies.TW4", "prickly.TW4"});
    start();
    leaveIntro();
    ASSERT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(messageBoxes()[0].text, "The file dogwood.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[1].text, "The file holly.TW4 is missing.");
    EXPECT_EQ(messageBoxes()[1].caption, "Tintwell");
    // Pages count from 0: dogwood is 0, holly 1, and pansies, the first one present, 2.
    EXPECT_EQ(iPage, 2);
}

TEST_F(ShellTest, WithNoPageAtAllTheProgramSaysSoAndEnds) {
    start();
    leaveIntro();
    // Six messages for the six missing pages, then the closing one at index 6.
    ASSERT_EQ(messageBoxes().size(), 7u);
    EXPECT_EQ(messageBoxes()[6].text,
              "All of the Tintwell pages are missing or damaged. The program is unusable.");
    EXPECT_TRUE(platform::queue::quitPending());
}

TEST_F(ShellTest, CommandsAreDroppedWhileBusy) {
    copyAllPages();
    start();
    leaveIntro();
    bBusy = 1;
    PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    typeChar('c');
    pumpMessages();
    EXPECT_EQ(iPage, 0);
    bBusy = 0;
    // A dropped command is lost, not put off: had the first IDC_DOWN been kept, the page would now
    // be 2.
    PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    pumpMessages();
    EXPECT_EQ(iPage, 1);
}

TEST_F(ShellTest, ClosingFromTheDesktopKeepsTheChildsColouring) {
    copyAllPages();
    start();
    leaveIntro();
    lpDib[1000] = 42;  // a painted pixel
    requestClose();
    pumpMessages();
    EXPECT_FALSE(IsWindow(hWndMain));
    std::ifstream f("dogwood.TW4", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // The size is checked before the byte is read, since the index 14 + 1064 + 1000 = 2078 needs a
    // file at least that long.
    ASSERT_EQ(bytes.size(), 14u + 1064u + 303600u) << "the page was not saved in its coloured form";
    EXPECT_EQ(uint8_t(bytes[14 + 1064 + 1000]), 42);
}

// The desktop's close that comes while a fill runs waits for the fill: the page is not freed
// under it. Then the farewell screen and the end, with the whole fill saved.
TEST_F(ShellTest, AClosingDuringAFillWaitsForItsEnd) {
    copyAllPages();
    start();
    leaveIntro();
    // A point of the open sky of the first page, left of the sun's disc.
    pressMouse(700, 120);
    releaseMouse(700, 120);
    // The close is asked for straight after the click, before this test pumps messages, so that it
    // meets the fill still at work.
    requestClose();
    pumpMessages();
    EXPECT_FALSE(IsWindow(hWndMain)) << "the close was carried out after the fill";
    std::ifstream f("dogwood.TW4", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(bytes.size(), 14u + 1064u + 303600u);
    // Rows are stored bottom up, 660 bytes apart: (459 - 50) * 660 + 630 = 270570, and with the
    // 1078 bytes before the pixels the offset is 271648. The click at (700, 120) is this page
    // point moved by 70 both ways.
    const size_t at = 14 + 1064 + size_t(459 - 50) * 660 + 630;  // page point (630, 50)
    EXPECT_EQ(uint8_t(bytes[at]), uint8_t(iColor)) << "the fill reached the page file";
}

TEST_F(ShellTest, LoadTextKeepsAMessageAndItsCaptionApart) {
    start();
    const char* text = LoadText(8, 0);
    const char* caption = LoadText(5, 1);
    EXPECT_STREQ(text, "The file %s is missing.");
    EXPECT_STREQ(caption, "Tintwell");
    // The second argument picks the buffer. This call refills buffer 0, so the old text pointer
    // shows the new message while the caption in buffer 1 stays. A returned pointer holds its text
    // until the next call with the same second argument.
    LoadText(7, 0);
    EXPECT_STREQ(text, "This is not a Tintwell page.");
    EXPECT_STREQ(caption, "Tintwell");
}

TEST_F(ShellTest, TheMemoryHandlerRetriesAsOftenAsTheChildAsks) {
    start();
    int asked = 0;
    answerMessageBoxes([&](const MessageBoxRecord& r) {
        EXPECT_EQ(r.text, "There is not enough memory to play this game.");
        EXPECT_EQ(r.caption, "Error");
        return ++asked < 3 ? IDRETRY : IDCANCEL;
    });
    // More failures than the handler will retry: the first try and two retries fail, and the third
    // box is answered with Cancel, which makes GmemAlloc return null.
    failAllocations(10);
    EXPECT_EQ(GmemAlloc(100), nullptr);
    EXPECT_EQ(asked, 3);
    asked = 0;
    answerMessageBoxes([&](const MessageBoxRecord&) { return ++asked, IDRETRY; });
    // Replaces what was left of the ten failures. Two tries fail, two boxes are answered with
    // Retry, and the third try succeeds.
    failAllocations(2);
    void* p = GmemAlloc(100);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(asked, 2);
    GmemFree(p);
}

TEST_F(ShellTest, AnAssertionBoxLetsThePersonGoOnOrEnd) {
    start();
    answerMessageBoxes([](const MessageBoxRecord&) { return IDOK; });
    AssertFailed("DeleteObject ( HBMSave )", "Drawbrdr", 97);
    ASSERT_EQ(messageBoxes().back().text, "at line 97 in file Drawbrdr: \"DeleteObject ( HBMSave )\": OK to continue.");
    EXPECT_EQ(messageBoxes().back().caption, "ASSERTION FAILURE");
    EXPECT_EQ(messageBoxes().back().type, UINT(MB_TASKMODAL | MB_ICONERROR | MB_OKCANCEL));
    EXPECT_TRUE(IsWindow(hWndMain));
    answerMessageBoxes([](const MessageBoxRecord&) { return IDCANCEL; });
    // The same call with Cancel as the answer destroys the main window and leaves a quit pending,
    // where OK changed nothing.
    AssertFailed("lpDib", "Gmem", 20);
    EXPECT_FALSE(IsWindow(hWndMain));
    EXPECT_TRUE(platform::queue::quitPending());
}

TEST_F(ShellTest, TheLogIsWrittenOnlyWhenSwitchedOnAndAppends) {
    // A log that is off still reports 1, so the return value does not tell whether a line was
    // written.
    EXPECT_EQ(LogMessage("WM_ACTIVATEAPP HWnd %i", 5), 1);
    EXPECT_FALSE(fs::exists("log.txt"));
    bLogEnabled = 1;
    platform::clock::advanceMicros(12345678);
    EXPECT_EQ(LogMessage("MIDI_MANAGER::ActivateApp %i", 1), 1);
    EXPECT_EQ(LogMessage("MidiManager.InitializedMIDI();"), 1);
    std::ifstream f("log.txt");
    std::stringstream all;
    all << f.rdbuf();
    // The stamp is matched as any run of digits, so its value is not tested. Finding both lines
    // shows that the second call appended.
    EXPECT_TRUE(std::regex_match(all.str(), std::regex("\\d+:  MIDI_MANAGER::ActivateApp 1\n\\d+:  MidiManager\\.InitializedMIDI\\(\\);\n")))
        << all.str();
}

}  // namespace
