// A family's picture made a page: named at start, dropped on the window, handed over by a second
// copy. The converter is a stand-in script that answers as the real one does (a page written and
// its path, or the status that says why not), so these tests see what the program makes of it.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "colouring/Input.h"
#include "colouring/Undo.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "program.h"
#include "state/ProgramState.h"
#include "shell/MainWnd.h"
#include "shell/PictureImport.h"
#include "shell/Startup.h"
#include "support.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

class PictureImportTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetProgramState();
        copyDeliveredPages(dir.path());
        // The stand-in converter: a picture's name says how it fares; a good one becomes a copy
        // of the holly page under the picture's name. It notes the picture it was given.
        const std::string tool = dir.path() + "/converter";
        std::ofstream(tool) << "#!/bin/sh\n"
                               "[ \"$1\" = import ] && [ \"$2\" = --porcelain ] && [ \"$3\" = -- ] && [ $# -eq 4 ] || exit 2\n"
                               "shift 3\n"
                               "printf '%s\\n' \"$1\" >> '" << dir.path() << "/given.txt'\n"
                               "echo $$ > '" << dir.path() << "/pid.txt'\n"
                               "case \"$1\" in *broken*) exit 3;; *huge*) exit 4;; *busy*) exit 5;; "
                               "*unwritable*) exit 6;; *open*) exit 10;; *dark*) exit 11;; *plain*) exit 12;; "
                               "*newer*) exit 99;; *crash*) kill -9 $$;; *slow*) exec sleep 60;; esac\n"
                               "name=$(basename \"$1\"); name=${name%.*}\n"
                               "mkdir -p '" << dir.path() << "/pages'\n"
                               "cp '" << sourcePath("data/holly.TW4") << "' '" << dir.path() << "/pages/'\"$name.tw4\"\n"
                               "echo '" << dir.path() << "/pages/'\"$name.tw4\"\n";
        ::chmod(tool.c_str(), 0755);
        std::snprintf(szPageTool, sizeof szPageTool, "%s", tool.c_str());
    }
    void TearDown() override {
        if (lpDib) ShutDown(hWndMain);
        szPageTool[0] = 0;
    }

    std::string picture(const std::string& name) { return dir.path() + "/pictures/" + name; }
    void drop(std::vector<std::string> names) {
        std::vector<std::string> paths;
        for (auto& n : names) paths.push_back(picture(n));
        dropFiles(paths);
        settle();
    }
    // Runs the program while the converter works (it is a real process, so real time passes),
    // until it has nothing left to make. False when it is still at work after 'seconds'.
    bool settle(double seconds = 20) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            pumpMessages();
            if (!PictureBeingMade()) {
                pumpMessages();
                if (!PictureBeingMade()) return true;
            }
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            platform::clock::advanceMicros(PICTURE_POLL_MS * 1000);
        }
    }
    // Whether the converter last started still runs.
    bool converterRuns() {
        std::string pid = readAll(dir.path() + "/pid.txt");
        return !pid.empty() && ::kill(std::stoi(pid), 0) == 0;
    }
    std::string given() { return readAll(dir.path() + "/given.txt"); }
    bool showing(const char* file) { return lstrcmpiA(PageFileName(iPage), file) == 0; }

    TempDir dir;
};

TEST_F(PictureImportTest, APictureNamedAtStartIsTheFirstPageAfterTheIntro) {
    ASSERT_TRUE(startProgram());
    std::string cat = picture("our cat.png"), broken = picture("broken.png");
    char* args[] = {&cat[0], &broken[0]};
    QueuePictures(hWndMain, 2, args);
    ASSERT_TRUE(settle());
    EXPECT_EQ(iScreenState, SCREEN_INTRO) << "the intro screen still shows first";
    EXPECT_TRUE(fs::exists("pages/our cat.tw4"));
    EXPECT_TRUE(messageBoxes().empty()) << "no box over the intro";
    leaveIntroScreen();
    ASSERT_EQ(iScreenState, SCREEN_PAGE);
    EXPECT_TRUE(showing("pages\\our cat.tw4")) << PageFileName(iPage);
    ASSERT_EQ(messageBoxes().size(), 1u) << "the refusal is told on the page screen";
    EXPECT_EQ(messageBoxes()[0].text.find("The picture broken.png cannot be read."), 0u) << messageBoxes()[0].text;
    EXPECT_EQ(nPages, PAGE_COUNT + 1);
    EXPECT_STREQ(PageTitleText(iPage), "OUR CAT");
}

// A round made at the intro ends there: the next picture's page is shown as the first of its own.
TEST_F(PictureImportTest, AfterARoundMadeAtTheIntroTheNextPageIsShown) {
    ASSERT_TRUE(startProgram());
    std::string cat = picture("our cat.png");
    char* args[] = {&cat[0]};
    QueuePictures(hWndMain, 1, args);
    ASSERT_TRUE(settle());
    leaveIntroScreen();
    ASSERT_TRUE(showing("pages\\our cat.tw4"));
    drop({"kite.png"});
    EXPECT_TRUE(showing("pages\\kite.tw4")) << PageFileName(iPage);
}

// What a drop, or a second copy's pictures, do on the page screen: the colouring of the page
// left is saved first, the new page is shown, and the page left keeps its colours and its undo.
TEST_F(PictureImportTest, DroppedAndHandedOverPicturesAreShownWithNothingLost) {
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();

    // A family page already in the ring, coloured by the child, with a step to undo.
    fs::create_directory("pages");
    fs::copy_file(sourcePath("data/pansies.TW4"), "pages/zebra.tw4");
    drop({"zoo.png"});
    ASSERT_TRUE(showing("pages\\zoo.tw4"));
    PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0);
    pumpMessages();
    ASSERT_TRUE(showing("pages\\zebra.tw4"));
    BeginPageChange();
    lpDib[1000] = 42;
    EndPageChange(UNDO_FILL);

    // "apple" comes before "zebra" in the ring: zebra's place moves, its history stays its own.
    drop({"apple.svg"});
    EXPECT_TRUE(showing("pages\\apple.tw4"));
    EXPECT_EQ(nPages, PAGE_COUNT + 3);
    std::string saved = readAll("pages/zebra.tw4");
    ASSERT_GT(saved.size(), 14u + 1064u + 1000u);
    EXPECT_EQ(uint8_t(saved[14 + 1064 + 1000]), 42) << "the colouring was saved before the new page came";
    EXPECT_STREQ(given().c_str(), (picture("zoo.png") + "\n" + picture("apple.svg") + "\n").c_str());

    // A second copy's WM_COPYDATA, as it arrives: the paths each ended by a zero byte. A path
    // with spaces, quotes and backslashes reaches the converter as it is.
    const std::string odd = picture("odd \\dir\\\"/a \"b\" 2.png");
    std::string data = odd + '\0';
    COPYDATASTRUCT cds{PICTURES_COPYDATA, DWORD(data.size()), &data[0]};
    EXPECT_TRUE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&cds));
    COPYDATASTRUCT other{1234, DWORD(data.size()), &data[0]};
    EXPECT_FALSE(SendMessageA(hWndMain, WM_COPYDATA, 0, (LPARAM)&other)) << "only pictures are taken";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(given().find(odd + "\n") != std::string::npos) << given();
    EXPECT_TRUE(showing("pages\\a \"b\" 2.tw4")) << PageFileName(iPage);

    // Back to zebra: the colours are there and the step can still be undone.
    for (int i = 0; i < nPages && !showing("pages\\zebra.tw4"); i++) {
        PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
        pumpMessages();
    }
    ASSERT_TRUE(showing("pages\\zebra.tw4"));
    EXPECT_EQ(lpDib[1000], 42);
    EXPECT_EQ(UndoPageChange(), UNDO_FILL);
    EXPECT_NE(lpDib[1000], 42) << "the step undone";

    // A picture named in letters the code page lacks is shown as its new page, titled as spelled.
    drop({"\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png"});
    EXPECT_TRUE(fs::exists("pages/\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.tw4"));
    EXPECT_TRUE(std::u16string(PageWideTitle(iPage)) == u"\u0395\u039B\u0388\u039D\u0397") << PageFileName(iPage);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(PictureImportTest, APictureThatMakesNoPageIsAnsweredWithWhy) {
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"broken.png", "The picture broken.png cannot be read."},
        {"huge.jpg", "The picture huge.jpg is too large to make a page."},
        {"busy.jpg", "The picture busy.jpg is too busy to make a page a child can colour."},
        // A sparse drawing is told the opposite of a busy one: its lines are to close.
        {"open.png", "The lines of the picture open.png do not close round its shapes"},
        {"dark.jpg", "The picture dark.jpg is too dark to make a page"},
        {"plain.png", "The picture plain.png has no shapes to colour"},
        {"newer.png", "No page could be made from the picture newer.png."},
        {"unwritable.png", "could not be saved in the pages folder."},
        {"crash.png", "No page could be made from the picture crash.png."},
    };
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    lpDib[1000] = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearMessageBoxes();
        drop({c.name});
        ASSERT_EQ(messageBoxes().size(), 1u);
        EXPECT_NE(messageBoxes()[0].text.find(c.words), std::string::npos) << messageBoxes()[0].text;
        EXPECT_EQ(iPage, 0);
        EXPECT_EQ(nPages, PAGE_COUNT);
        EXPECT_EQ(lpDib[1000], 42) << "the page on screen is as the child left it";
    }
    // A name reaches the converter as the desktop gave its bytes, whatever letters it has or
    // whether it is UTF-8 at all, and the box names it as the desktop spells it (bytes that are
    // not UTF-8 as the replacement character, control characters left out), in the words of
    // the family's language.
    const struct {
        const char* name;
        const char* shown;
    } names[] = {
        {"broken caf\xC3\xA9.png", "broken caf\xC3\xA9.png"},
        {"broken \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png", "broken \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png"},
        {"broken \xE7\x8C\xAB.png", "broken \xE7\x8C\xAB.png"},
        {"broken \xC5\x81\xC3\xB3" "d\xC5\xBA.png", "broken \xC5\x81\xC3\xB3" "d\xC5\xBA.png"},
        {"broken \xF0\x9F\x90\xB1\x01.png", "broken \xF0\x9F\x90\xB1.png"},
        {"broken \xFF\xFEx.png", "broken \xEF\xBF\xBD\xEF\xBF\xBDx.png"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        clearMessageBoxes();
        drop({n.name});
        ASSERT_EQ(messageBoxes().size(), 1u);
        EXPECT_NE(messageBoxes()[0].utf8.find(std::string("The picture ") + n.shown + " cannot be read."),
                  std::string::npos)
            << messageBoxes()[0].utf8;
        EXPECT_NE(given().find("/" + std::string(n.name) + "\n"), std::string::npos) << given();
    }
    platform::testing::setLanguageEnvironment({{"LANG", "pl_PL.UTF-8"}});
    clearMessageBoxes();
    drop({"broken \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png"});
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].utf8.find("Nie mo\xC5\xBCna odczyta\xC4\x87 obrazka broken \xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png."), 0u)
        << messageBoxes()[0].utf8;
    platform::testing::setLanguageEnvironment({});

    // One good picture among refused ones is still shown, and one box gives every refusal, in
    // the plural for a reason that several share.
    clearMessageBoxes();
    drop({"busy.png", "broken.gif", "kite.png", "broken2.png", "broken3.png", "dark1.png", "dark2.png"});
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text.find("The picture busy.png is too busy"), 0u) << messageBoxes()[0].text;
    EXPECT_NE(messageBoxes()[0].text.find("\n\nThe pictures broken.gif, broken2.png and broken3.png cannot be read."),
              std::string::npos)
        << messageBoxes()[0].text;
    EXPECT_NE(messageBoxes()[0].text.find("\n\nThe pictures dark1.png and dark2.png are too dark to make pages"),
              std::string::npos)
        << messageBoxes()[0].text;
    EXPECT_TRUE(showing("pages\\kite.tw4"));

    // In the family's language, with its own "and".
    platform::testing::setLanguageEnvironment({{"LANG", "pl_PL.UTF-8"}});
    clearMessageBoxes();
    drop({"broken.gif", "broken2.png"});
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text.find("Nie mo\xBFna odczyta\xE6 obrazk\xF3w broken.gif i broken2.png."), 0u)
        << messageBoxes()[0].text;
    platform::testing::setLanguageEnvironment({});

    // Without a converter at all, the picture is refused in the same way.
    std::snprintf(szPageTool, sizeof szPageTool, "%s", (dir.path() + "/no-such-converter").c_str());
    clearMessageBoxes();
    drop({"sun.png"});
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_NE(messageBoxes()[0].text.find("No page could be made from the picture sun.png."), std::string::npos);
}

// A drop while a dialog is open waits until the dialog is gone, and is made a page then.
TEST_F(PictureImportTest, APictureDroppedUnderTheInfoDialogWaitsForIt) {
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    bool droppedUnder = false;
    onModalIdle([&](HWND dialog) {
        if (!droppedUnder) {
            droppedUnder = true;
            dropFiles({picture("moon.png")});
            return;
        }
        // The converter works meanwhile; its page waits for the dialog to go.
        if (!settle()) ADD_FAILURE() << "the converter did not end";
        EXPECT_TRUE(fs::exists("pages/moon.tw4"));
        EXPECT_TRUE(showing(PageFiles[0])) << "no page changes under the dialog";
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    PostMessageA(hWndMain, WM_COMMAND, IDC_INFO, 0);
    pumpMessages();
    onModalIdle(nullptr);
    ASSERT_TRUE(droppedUnder);
    // Timer 1 comes back to the waiting page.
    platform::clock::advanceMicros(100000);
    pumpMessages();
    EXPECT_TRUE(showing("pages\\moon.tw4"));
}

// Many pictures that make no page: one box for all of them, naming a few and counting the rest.
TEST_F(PictureImportTest, ThirtyRefusedPicturesGiveOneBox) {
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    std::vector<std::string> names;
    for (int i = 0; i < 30; i++) names.push_back("broken" + std::to_string(i) + ".png");
    drop(names);
    ASSERT_EQ(messageBoxes().size(), 1u);
    const std::string& text = messageBoxes()[0].text;
    EXPECT_NE(text.find("The pictures broken0.png, broken1.png, broken2.png, broken3.png and 26 more cannot be read."),
              std::string::npos)
        << text;
    EXPECT_EQ(nPages, PAGE_COUNT);
}

// A converter that never finishes: the child goes on turning pages while the page screen says a
// page is being made, and once its patience is spent it is ended and the box says why.
TEST_F(PictureImportTest, AConverterThatTakesTooLongNeverHoldsTheProgram) {
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    // The notice's paper, at its corner over the page.
    auto noticeShown = [] { return platform::testing::screen().at(80, 502) == 0xFFFAE1u; };
    ASSERT_FALSE(noticeShown());
    dropFiles({picture("slow.svg")});
    pumpMessages();
    ASSERT_TRUE(PictureBeingMade());
    for (int i = 0; i < 200 && !converterRuns(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(converterRuns());
    EXPECT_TRUE(noticeShown()) << "the notice shows on the page";

    PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    pumpMessages();
    EXPECT_TRUE(showing(PageFiles[1])) << "a page turn is answered while the converter works";
    EXPECT_TRUE(noticeShown()) << "the notice stays over the new page";
    EXPECT_TRUE(messageBoxes().empty());

    // A key pressed while the notice is drawn again is answered, not dropped with the paint (a
    // paint of the whole screen still drops what came while it was built).
    MSG msg;
    RECT rcNotice = {80, 502, 200, 520};
    PostMessageA(hWndMain, WM_KEYDOWN, 'M', 0);
    InvalidateRect(hWndMain, &rcNotice, FALSE);
    UpdateWindow(hWndMain);
    EXPECT_TRUE(PeekMessageA(&msg, hWndMain, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the key was kept";
    PostMessageA(hWndMain, WM_KEYDOWN, 'M', 0);
    InvalidateRect(hWndMain, NULL, FALSE);
    UpdateWindow(hWndMain);
    EXPECT_FALSE(PeekMessageA(&msg, hWndMain, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the screen built dropped it";

    platform::clock::advanceMicros(PAGE_TOOL_PATIENCE * 1000ull);
    ASSERT_TRUE(settle(2));
    EXPECT_FALSE(converterRuns()) << "the converter was ended";
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_NE(messageBoxes()[0].text.find("The picture slow.svg took too long to make a page."), std::string::npos)
        << messageBoxes()[0].text;
    EXPECT_TRUE(showing(PageFiles[1]));
    pumpMessages();
    EXPECT_FALSE(noticeShown()) << "the notice is gone";
}

// The session ends while a page is made: the page is saved and the converter ended at once.
TEST_F(PictureImportTest, TheSessionsEndEndsTheConverter) {
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    lpDib[1000] = 42;
    dropFiles({picture("slow.png")});
    pumpMessages();
    for (int i = 0; i < 200 && !converterRuns(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(converterRuns());
    SendMessageA(hWndMain, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(converterRuns());
    EXPECT_FALSE(PictureBeingMade());
    std::string saved = readAll(PageFiles[0]);
    ASSERT_GT(saved.size(), 14u + 1064u + 1000u);
    EXPECT_EQ(uint8_t(saved[14 + 1064 + 1000]), 42);
}

}  // namespace
