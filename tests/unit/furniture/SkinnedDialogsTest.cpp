// The four dialogs of the running program on the headless platform: where they stand, what
// they show, the keys and buttons that work them, the print mode they keep, and the main
// window kept quiet while they are open.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "colouring/ControlPanel.h"
#include "dialog_support.h"
#include "program.h"
#include "furniture/DialogTemplates.h"
#include "furniture/Fonts.h"
#include "furniture/SkinnedDialogs.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// A file that does not exist reads as an empty string: the stream fails to open and its iterator
// equals the end iterator at once. Binary mode keeps each byte as it is on disk, which the
// comparisons with embedded zeros rely on.
std::string fileBytes(const char* name) {
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement, and the program can open the file straight after.
void writeFile(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// Where a control of a dialog placed at (220, 120) stands on the screen.
RECT onScreen(HWND dlg, int id) { return windowRect(GetDlgItem(dlg, id)); }

// Aims at the middle of the control's real rectangle, so it follows the control wherever the
// dialog stands. For Done in Info: left 298 and right 506 give x 402, top 368 and bottom 414 give
// y 391.
void clickControl(HWND dlg, int id) {
    RECT r = onScreen(dlg, id);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class SkinnedDialogTest : public PageScreenTest {
protected:
    // The idle callback goes first, because a test's steps capture its local variables by
    // reference and must not run during the shutdown. ShutDown is skipped when the window is
    // already gone, as it is after the ending screen has quit the program.
    void TearDown() override {
        onModalIdle(nullptr);
        if (lpDib && IsWindow(hWndMain)) ShutDown(hWndMain);
    }
    // The dialog runs its modal loop inside this pump, so the call returns only once the dialog
    // has closed. The script that closes it must therefore exist before the call.
    void openInfo() {
        PostMessageA(hWndMain, WM_COMMAND, IDC_INFO, 0);
        pumpMessages();
    }
    void expectPlaced(HWND dlg, int x, int y, int w, int h) {
        RECT r = windowRect(dlg);
        EXPECT_EQ(r.left, x);
        EXPECT_EQ(r.top, y);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
    }
};

// The button has to be seen held down, so the click is split: the first step presses and leaves it
// down, the second looks at the pressed face and then lets go, which closes the dialog.
TEST_F(SkinnedDialogTest, InfoStandsCentredInItsArtworkAndKeepsTheMainWindowQuiet) {
    int page = iPage;
    DialogScript script{[&](HWND dlg) {
        expectPlaced(dlg, 220, 120, 360, 360);
        EXPECT_EQ(bBusy, 1);
        EXPECT_FALSE(IsWindowEnabled(hWndMain));
        // The wood behind, the three faces at their places.
        EXPECT_EQ(screenPixel(230, 130), bitmapPixel("IntroBackGrd", 10, 10));
        // Positions are relative to the dialog's corner at (220, 120). Each face is 208 by 46, so
        // the pixel compared below, (104, 23), is its centre.
        struct {
            int id;
            int x, y;
            const char* up;
        } buttons[] = {{1, 78, 248, "DoneBtnUp"}, {110, 78, 70, "AboutUp"}, {111, 78, 136, "PrintOptUp"}};
        for (auto& b : buttons) {
            RECT r = onScreen(dlg, b.id);
            EXPECT_EQ(r.left, 220 + b.x);
            EXPECT_EQ(r.top, 120 + b.y);
            EXPECT_EQ(r.right - r.left, 208);
            EXPECT_EQ(r.bottom - r.top, 46);
            EXPECT_EQ(screenPixel(r.left + 104, r.top + 23), bitmapPixel(b.up, 104, 23)) << b.up;
        }
        // A command already on its way to the main window is dropped.
        PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
        // Sent as well as posted: a sent message reaches the window procedure directly and
        // bypasses the queue, so dropping queued messages would not be enough. The page number
        // compared at the end shows that neither one turned the page.
        SendMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
        pressMouse(402, 391);  // Done, held down
    },
                        [&](HWND dlg) {
                            EXPECT_EQ(screenPixel(402, 391), bitmapPixel("DoneBtnDown", 104, 23));
                            releaseMouse(402, 391);
                        }};
    openInfo();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(bBusy, 0);
    EXPECT_EQ(iPage, page);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(GetFocus(), hWndMain);
    EXPECT_EQ(GetActiveWindow(), hWndMain) << "no dialog is left on the screen";
}

// The dialog is opened afresh for each way of closing it, so a busy flag or a disabled window left
// by one way would also upset the next.
TEST_F(SkinnedDialogTest, EnterEscapeAndDoneAllCloseInfo) {
    std::function<void(HWND)> ways[] = {[](HWND) { pressKey(VK_RETURN); }, [](HWND) { pressKey(VK_ESCAPE); },
                                        [](HWND) { typeChar('d'); },
                                        [](HWND dlg) { clickControl(dlg, IDOK); }};
    for (auto& way : ways) {
        DialogScript script{way};
        openInfo();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(bBusy, 0);
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
    }
}

// Five steps in turn: Info, About closed by Escape, Info again, About closed by its letter key,
// and Info closed by Enter.
TEST_F(SkinnedDialogTest, AboutOpensOverInfoWithItsFontsAndIconAndReturnsToIt) {
    HWND info = nullptr;
    DialogScript script{[&](HWND dlg) {
                            // Kept so that later steps can tell About from Info and check that the
                            // very same Info window comes back.
                            info = dlg;
                            typeChar('a');
                        },
                        [&](HWND about) {
                            EXPECT_NE(about, info);
                            EXPECT_TRUE(IsWindowVisible(info)) << "Info stays open underneath";
                            EXPECT_FALSE(IsWindowEnabled(info));
                            EXPECT_EQ(bBusy, 1);
                            expectPlaced(about, 220, 120, 360, 360);
                            EXPECT_EQ(screenPixel(238 + 160, 140 + 5), bitmapPixel("AboutTextFrame", 160, 5));
                            // A null font means that none was set, for which WM_GETFONT answers 0.
                            // The others are compared by handle, so GetFont must give the same
                            // handle for a size each time it is asked.
                            struct {
                                int id;
                                HFONT font;
                            } fonts[] = {{2501, ArialBoldFonts.GetFont(10)}, {2509, ArialBoldFonts.GetFont(12)},
                                         {2502, ArialFonts.GetFont(8)},      {2503, ArialFonts.GetFont(8)},
                                         {2510, ArialFonts.GetFont(8)},      {2506, ArialFonts.GetFont(10)},
                                         {2507, ArialFonts.GetFont(10)},     {2500, nullptr},
                                         {1, nullptr}};
                            for (auto& f : fonts) {
                                // Needed because a message to a control that does not exist also
                                // returns 0, which would pass for the entries with a null font.
                                EXPECT_NE(GetDlgItem(about, f.id), nullptr) << f.id;
                                EXPECT_EQ(SendDlgItemMessageA(about, f.id, WM_GETFONT, 0, 0), LRESULT(f.font)) << f.id;
                            }
                            RECT icon = onScreen(about, 2500);
                            EXPECT_EQ(icon.left, 220 + 164);
                            EXPECT_EQ(icon.top, 120 + 44);
                            // The frame bitmap starts 18 across and 20 down in the dialog. The
                            // point 16 pixels into the icon is thus (162, 40) in the frame, and a
                            // colour different from the frame's there means the icon was painted
                            // over it.
                            EXPECT_NE(screenPixel(icon.left + 16, icon.top + 16),
                                      bitmapPixel("AboutTextFrame", 164 + 16 - 18, 44 + 16 - 20))
                                << "no icon drawn";
                            pressKey(VK_ESCAPE);
                        },
                        [&](HWND dlg) {
                            EXPECT_EQ(dlg, info) << "back in the Info dialog";
                            EXPECT_TRUE(IsWindowEnabled(info));
                            // Closing the inner dialog must not clear the busy flag while the
                            // outer one is still open.
                            EXPECT_EQ(bBusy, 1);
                            typeChar('a');
                        },
                        [&](HWND) { typeChar('o'); },
                        [&](HWND) { pressKey(VK_RETURN); }};
    // Counted before the first dialog opens and compared after the last has closed. About opens
    // twice in between, so a handle lost on each opening shows up too.
    int objects = liveGdiObjects(), dcs = liveDeviceContexts();
    openInfo();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(bBusy, 0);
    pumpMessages();
    EXPECT_EQ(liveGdiObjects(), objects) << "the dialogs left GDI objects behind";
    EXPECT_EQ(liveDeviceContexts(), dcs);
}

// One visit to Printing Options: the mode it starts with, what the child does, how it ends.
struct PrintCase {
    const char* what;
    LONG mode;
    // The bytes of the file: the mode as four bytes, lowest first, then anything that may follow.
    const char* fileBefore;  // null: no file
    std::vector<int> clicks;  // radio buttons clicked, in order
    bool ok;                  // OK, or Escape
    LONG modeAfter;
    std::string fileAfter;
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its
// description.
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.what; }

class PrintOptionsTest : public SkinnedDialogTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintOptionsTest, TheChosenModeIsKeptOnlyThroughOk) {
    const PrintCase& c = GetParam();
    PrintMode = c.mode;
    // The mode's own bytes contain zeros, so strlen may only start after the first four. With
    // "tail" following, the length is 4 + 4 = 8; with nothing following, it is 4 + 0.
    if (c.fileBefore) writeFile("printer.dta", std::string(c.fileBefore, 4 + std::strlen(c.fileBefore + 4)));
    std::vector<UINT> shown;
    DialogScript script{[](HWND) { typeChar('p'); },
                        [&](HWND dlg) {
                            expectPlaced(dlg, 220, 120, 360, 360);
                            // Read before any click, so this records what the dialog showed on
                            // opening. Button 112 stands for mode 0, 113 for mode 1 and 114 for
                            // mode 2.
                            for (int id = 112; id <= 114; ++id) shown.push_back(IsDlgButtonChecked(dlg, id));
                            for (int id : c.clicks) clickControl(dlg, id);
                        },
                        [&](HWND) { c.ok ? typeChar('o') : pressKey(VK_ESCAPE); },
                        [](HWND) { pressKey(VK_ESCAPE); }};
    openInfo();
    EXPECT_TRUE(script.finished());
    std::vector<UINT> expectedShown(3, BST_UNCHECKED);
    // A mode outside 0 to 2, such as 7, has no button, so all three are expected unchecked.
    if (c.mode >= 0 && c.mode <= 2) expectedShown[size_t(c.mode)] = BST_CHECKED;
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(PrintMode, c.modeAfter);
    EXPECT_EQ(fileBytes("printer.dta"), c.fileAfter);
}

// The file as leaving the intro made it: mode 0.
const std::string kZero("\0\0\0\0", 4);

// Tests are named by index because the descriptions hold spaces and commas, which test names do
// not allow. The expected files are given with explicit lengths, since a plain literal would stop
// at its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Modes, PrintOptionsTest,
    ::testing::Values(
        PrintCase{"middle shown, third clicked, Escape", 1, "\1\0\0\0", {114}, false, 1, std::string("\1\0\0\0", 4)},
        PrintCase{"a foreign mode is written back unchanged", 7, "\7\0\0\0", {}, true, 7, std::string("\7\0\0\0", 4)},
        PrintCase{"a foreign mode, then a choice", 7, "\7\0\0\0", {112}, true, 0, kZero},
        PrintCase{"the last click counts", 0, nullptr, {114, 113}, true, 1, std::string("\1\0\0\0", 4)},
        PrintCase{"OK rewrites an unchanged mode and keeps what follows", 2, "\2\0\0\0tail", {}, true, 2,
                  std::string("\2\0\0\0tail", 8)}),
    [](const ::testing::TestParamInfo<PrintCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(SkinnedDialogTest, TheSavedModeIsWhatTheNextRunReads) {
    DialogScript script{[](HWND) { typeChar('p'); }, [](HWND dlg) { clickControl(dlg, 114); },
                        [](HWND dlg) { clickControl(dlg, IDOK); }, [](HWND) { pressKey(VK_RETURN); }};
    openInfo();
    EXPECT_EQ(PrintMode, 2);
    // Leaving the intro is where a run reads the mode.
    PrintMode = 0;
    iScreenState = SCREEN_INTRO;
    // PrintMode was set to 0 just before, so the 2 expected after this call can only have come
    // from the saved file.
    EXPECT_EQ(LeaveIntro(hWndMain), 0);
    EXPECT_EQ(PrintMode, 2);
    pumpMessages();
}

TEST_F(SkinnedDialogTest, TheEndingScreenFillsTheScreenAndOnlyQuitEnterOrSpaceEndIt) {
    enum { ByEnter, BySpace, ByButton };
    // Each way ends the program and destroys the main window, so the second and third need the
    // fixture torn down and set up again by hand.
    for (int way : {ByEnter, BySpace, ByButton}) {
        if (way != ByEnter) {  // a fresh program
            TearDown();
            SetUp();
        }
        DialogScript script{[&](HWND dlg) {
                                expectPlaced(dlg, 0, 0, 800, 600);
                                EXPECT_EQ(bBusy, 1);
                                EXPECT_EQ(screenPixel(400, 100), bitmapPixel("EndingScrn", 400, 100));
                                RECT quit = onScreen(dlg, IDOK);
                                EXPECT_EQ(quit.left, 354);
                                EXPECT_EQ(quit.top, 544);
                                EXPECT_EQ(screenPixel(402, 567), bitmapPixel("QuitBtnUpEnd", 48, 23));
                                // Both attempts are made in this step and judged in the next,
                                // which finds the dialog still visible only if neither ended it.
                                pressKey(VK_ESCAPE);
                                PostMessageA(dlg, WM_CLOSE, 0, 0);  // the window manager's close
                            },
                            [&](HWND dlg) {
                                EXPECT_TRUE(IsWindowVisible(dlg)) << "Escape and closing must not end it";
                                if (way == ByButton)
                                    click(402, 567);
                                else
                                    pressKey(way == BySpace ? VK_SPACE : VK_RETURN);
                            }};
        PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0);
        pumpMessages();
        EXPECT_TRUE(script.finished()) << "way " << way;
        EXPECT_EQ(bBusy, 0);
        EXPECT_FALSE(IsWindow(hWndMain)) << "the program ends after the ending screen, way " << way;
        MSG msg;
        // Taking WM_QUIT out of the queue also keeps it from reaching the program started for the
        // next way.
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

// The starting position must not matter, only the size. Odd leftovers round down: a window of 101
// by 51 gets (800 - 101) / 2 = 349 and (600 - 51) / 2 = 274.
TEST_F(SkinnedDialogTest, PlacingCentresAnyDialogWhateverItsTemplateSaid) {
    struct {
        int x, y, w, h, left, top;
    } cases[] = {{0, 0, 360, 360, 220, 120}, {500, 400, 360, 360, 220, 120}, {13, 7, 800, 600, 0, 0},
                 {0, 0, 101, 51, 349, 274}};
    for (auto& c : cases) {
        HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, c.x, c.y, c.w, c.h, nullptr, nullptr, nullptr, nullptr);
        PlaceDialog(w, DLG_NONE);
        expectPlaced(w, c.left, c.top, c.w, c.h);
        DestroyWindow(w);
    }
}

}  // namespace
