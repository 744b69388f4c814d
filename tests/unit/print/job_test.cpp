// The print job around the modes: the dialog cancelled, a printable area of nothing, what the
// window does while the job runs, the real dialog and the languages it speaks.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <vector>

#include "PrintFixture.h"
#include "colouring/Input.h"
#include "platform/kernel/language.h"
#include "platform/kernel/clock.h"
#include "platform/print/job.h"
#include "platform/user/passing_notice.h"
#include "print/Print.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// The notice's words, "" when none is shown.
std::string passingNotice() {
    char text[512] = "";
    if (HWND n = platform::notice::passing()) GetWindowTextA(n, text, sizeof text);
    return text;
}

TEST_F(PrintTest, ACancelledDialogPrintsNothingAndLeavesTheWindowAsItWas) {
    // The count is compared with its own earlier value, not with zero, so DCs already open do not
    // matter and one kept by the cancelled job would show.
    int dcs = liveDeviceContexts();
    // No answer is prepared, which counts as Cancel. PrintPage returns 1 whenever the page was not
    // delivered, and 0 when the job went through.
    EXPECT_EQ(PrintPage(hWndMain), 1);
    EXPECT_EQ(printDialogsShown(), 1);
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_TRUE(printedDocuments().empty());
    EXPECT_EQ(liveDeviceContexts(), dcs);
}

TEST_F(PrintTest, APrintableAreaOfNothingIsAssertedAndTheJobRunsOn) {
    // Both sizes must be 0 to trip the assertion: "xPage || yPage" still holds when just one of
    // them is.
    answerPdf(0, 0);
    EXPECT_EQ(PrintPage(hWndMain), 0);
    ASSERT_EQ(messageBoxes().size(), 1u);
    // The text includes the place of the assertion in Print, so moving the assertion there changes
    // the string expected here.
    EXPECT_EQ(messageBoxes()[0].text, "at line 49 in file Print: \"xPage || yPage\": OK to continue.");
    ASSERT_EQ(printedDocuments().size(), 1u);
    EXPECT_TRUE(printedDocuments()[0].delivered);
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
}

TEST_F(PrintTest, AQueueThatRefusesTheJobIsToldAndTheJobCountsAsFailed) {
    answerPrintDialogs([] {
        PrintDialogAnswer a;
        a.ok = true;
        // The dialog itself succeeds with this name. The failure comes when the finished job is
        // handed to the queue, which is why a document is recorded but not delivered.
        a.queue = "tintwell-no-such-queue";
        // 850 by 1100 pixels at 100 dpi is a sheet of 8.5 by 11 inches.
        a.width = 850, a.height = 1100, a.dpi = 100;
        return a;
    });
    EXPECT_EQ(PrintPage(hWndMain), 1);
    ASSERT_EQ(printedDocuments().size(), 1u);
    EXPECT_FALSE(printedDocuments()[0].delivered);
    ASSERT_EQ(messageBoxes().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason after the colon is left open.
    EXPECT_EQ(messageBoxes()[0].text.rfind("The page could not be printed on \"tintwell-no-such-queue\":", 0), 0u)
        << messageBoxes()[0].text;
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
}

// A window that notes, whenever a probe reaches it, what the main window is like; the first
// probe also repaints the page screen, as the abort procedure's dispatching may.
struct Probe {
    int seen = 0;
    // Neither 0 nor 1, so a probe that never ran cannot pass for a busy or an idle one.
    // enabledAfterPaint starts at TRUE for the same reason, since the test expects FALSE.
    int busy = -1;
    BOOL enabledAfterPaint = TRUE;
};
// Shared with the test because the window procedure is a plain callback and gets no pointer to the
// fixture.
Probe probe;
constexpr UINT kProbeMessage = 0x8000;  // the first message number free for programs
LRESULT CALLBACK probeProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != kProbeMessage) return DefWindowProcA(h, m, w, l);
    ++probe.seen;
    probe.busy = bBusy;
    // UpdateWindow paints only when something is invalid, and it paints before it returns. Both
    // calls are needed for the next line to see the state after a real paint.
    InvalidateRect(hWndMain, nullptr, FALSE);
    UpdateWindow(hWndMain);
    probe.enabledAfterPaint = IsWindowEnabled(hWndMain);
    return 0;
}

TEST_F(PrintTest, WhileTheJobRunsTheWindowPaintsButTakesNoInput) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = probeProc;
    wc.lpszClassName = "PrintProbe";
    RegisterClassA(&wc);
    HWND hProbe = CreateWindowExA(0, "PrintProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    probe = Probe{};
    // A4 at 150 dpi: 210 mm / 25.4 * 150 is 1240, and 297 mm gives 1754.
    answerPdf(1240, 1754, 150);
    // A copy of the page's 660 by 460 bytes, one for each pixel, to show afterwards that the click
    // coloured nothing.
    std::vector<BYTE> before(lpDib, lpDib + 660 * 460);
    // The pointer rests on the page before the job starts, so the cursor check at the end is about
    // the page area.
    moveMouse(400, 300);
    pumpMessages();

    // Behind the Print command: the probe, the Down button and a click on the page.
    PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0);
    PostMessageA(hProbe, kProbeMessage, 0, 0);
    PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
    PostMessageA(hWndMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 300));
    pumpMessages();

    EXPECT_EQ(probe.seen, 1) << "the abort procedure dispatches what waits";
    EXPECT_EQ(probe.busy, 1);
    EXPECT_FALSE(probe.enabledAfterPaint) << "a paint during the job must not enable the window";
    EXPECT_EQ(iPage, 0);
    EXPECT_EQ(std::vector<BYTE>(lpDib, lpDib + 660 * 460), before);
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(currentCursor(), hEditCursor) << "the pointer over the page gets the edit cursor back";
    ASSERT_EQ(printedDocuments().size(), 1u);
    EXPECT_TRUE(printedDocuments()[0].delivered);
    DestroyWindow(hProbe);
}

LRESULT CALLBACK quitProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The exit code 3 is checked later, to tell that this very quit came through.
    if (m == kProbeMessage) PostQuitMessage(3);
    return DefWindowProcA(h, m, w, l);
}

TEST_F(PrintTest, AQuitArrivingDuringTheJobAbandonsItAndStaysForTheMessageLoop) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = quitProc;
    wc.lpszClassName = "QuitProbe";
    RegisterClassA(&wc);
    HWND hProbe = CreateWindowExA(0, "QuitProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    answerPdf(850, 1100, 100);
    PostMessageA(hProbe, kProbeMessage, 0, 0);
    EXPECT_EQ(PrintPage(hWndMain), 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was swallowed";
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_EQ(printedDocuments().size(), 1u);
    EXPECT_FALSE(printedDocuments()[0].delivered);
    EXPECT_TRUE(fs::is_empty(dir.path() + "/") || printFilesIn(dir.path()).empty());
    DestroyWindow(hProbe);
}

TEST_F(PrintTest, TheRealDialogOffersPdfFileLastAndSavesInDocuments) {
    std::string home = dir.path() + "/home";
    fs::create_directories(home + "/Documents");
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    std::string label;
    scriptPrintDialogs([&](HWND dlg) {
        pumpMessages();
        RECT r;
        GetWindowRect(dlg, &r);
        EXPECT_EQ((r.left + r.right) / 2, 400) << "centred on the screen";
        // The last choice is the PDF file: choose it with the arrow keys, then Enter.
        for (int i = 0; i < 12; ++i) pressKey(VK_DOWN);
        pumpMessages();
        if (const char* keep = std::getenv("TW_KEEP_PRINTS")) savePng(screen(), std::string(keep) + "/dialog.png");
        HWND focus = GetFocus();
        char text[128] = "";
        GetWindowTextA(focus, text, sizeof text);
        label = text;
        pressKey(VK_RETURN);
    });
    const mode_t oldMask = umask(022);
    EXPECT_EQ(PrintPage(hWndMain), 0);
    umask(oldMask);
    EXPECT_EQ(label, "PDF file in Documents") << "the folder by its name, as the desktop shows it";
    // Named as Ctrl+S names a picture of the page, and readable as the saved pictures are.
    const std::vector<std::string> saved = printFilesIn(home + "/Documents");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(std::regex_match(saved[0], std::regex(R"(Dogwood Tree \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.pdf)"))) << saved[0];
    struct stat st {};
    ASSERT_EQ(stat((home + "/Documents/" + saved[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // The screen says where it went for a few seconds, then shows the page again.
    EXPECT_EQ(passingNotice(), "The page is saved as a PDF file in Documents:\n" + saved[0]);
    pumpMessages();
    const COLORREF face = RGB(252, 248, 236);
    const auto shows = [&] { return screen().at(400, 500) == ((GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face)); };
    EXPECT_TRUE(shows()) << "the notice stands over the lower part of the page";
    // A click on it reaches the page beneath: the child is not stopped.
    POINT paper{0, 0};
    for (int y = 500; y < 515 && !paper.x; ++y)
        for (int x = 120; x < 680 && !paper.x; ++x)
            if (lpDib[size_t(459 - (y - 70)) * 660 + size_t(x - 70)] == PIXEL_BLANK) paper = {x, y};
    ASSERT_NE(paper.x, 0) << "no paper under the notice";
    click(paper.x, paper.y);
    pumpMessages();
    EXPECT_NE(lpDib[size_t(459 - (paper.y - 70)) * 660 + size_t(paper.x - 70)], PIXEL_BLANK) << "the click filled the area";
    platform::clock::advanceMicros(uint64_t(platform::notice::kPassingMs) * 1000);
    pumpMessages();
    EXPECT_EQ(passingNotice(), "");
    EXPECT_FALSE(shows());

    // Without a documents folder the printout goes to the home folder, named in words.
    fs::remove_all(home + "/Documents");
    scriptPrintDialogs([&](HWND) {
        pumpMessages();
        for (int i = 0; i < 12; ++i) pressKey(VK_DOWN);
        pumpMessages();
        char text[128] = "";
        GetWindowTextA(GetFocus(), text, sizeof text);
        label = text;
        pressKey(VK_ESCAPE);
    });
    PrintPage(hWndMain);
    setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(label, "PDF file in your home folder");

    scriptPrintDialogs([](HWND) { pressKey(VK_ESCAPE); });
    EXPECT_EQ(PrintPage(hWndMain), 1);
    EXPECT_EQ(printedDocuments().size(), 1u);
}

// A documents folder named in a script the code page lacks (a Greek desktop's) takes the PDF,
// and the dialog and the notice name it as the desktop spells it.
TEST_F(PrintTest, TheNoticeNamesADocumentsFolderInAnyScript) {
    const std::string home = dir.path() + "/home";
    const std::string greek = "\xCE\x88\xCE\xB3\xCE\xB3\xCF\x81\xCE\xB1\xCF\x86\xCE\xB1";  // Έγγραφα
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/" + greek);
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << greek << "\"\n";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    setLanguageEnvironment({{"LANG", "el_GR.UTF-8"}});
    std::u16string label;
    scriptPrintDialogs([&](HWND) {
        for (int i = 0; i < 12; ++i) pressKey(VK_DOWN);
        pumpMessages();
        WCHAR text[128] = u"";
        GetWindowTextW(GetFocus(), text, 128);
        label = text;
        pressKey(VK_RETURN);
    });
    EXPECT_EQ(PrintPage(hWndMain), 0);
    setenv("HOME", savedHome.c_str(), 1);
    setLanguageEnvironment({});
    const std::vector<std::string> saved = printFilesIn(home + "/" + greek);
    ASSERT_EQ(saved.size(), 1u);
    const std::string words = "The page is saved as a PDF file in " + greek + ":\n" + saved[0];
    EXPECT_EQ(platform::notice::passingWords(), fs::path(words).u16string());
    EXPECT_EQ(label, fs::path("PDF file in " + greek).u16string());
}

// In the family's language the dialog says where the PDF goes in its words, the file is named
// after the page's translated title (UTF-8 on disk) and the notice says where it went.
TEST_F(PrintTest, ThePrintDialogAndThePdfFileSpeakTheLocalesLanguage) {
    const struct {
        const char* lang;
        const char* label;  // in the code page, as the dialog shows it
        const char* page;   // the page's title, which names the file
        const char* notice;
    } cases[] = {
        {"de_DE.UTF-8", "PDF-Datei im Ordner Documents", "Hartriegel", "Die Seite ist als PDF-Datei im Ordner Documents gespeichert:"},
        {"pt_BR.UTF-8", "Arquivo PDF na pasta Documents", "Corniso", "A p\xE1gina foi salva como arquivo PDF na pasta Documents:"},
    };
    std::string home = dir.path() + "/home";
    fs::create_directories(home + "/Documents");
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    for (const auto& c : cases) {
        setLanguageEnvironment({{"LANG", c.lang}});
        if (platform::language::uiLanguage() == "en") GTEST_SKIP() << "the translations are not built in";
        std::string label;
        scriptPrintDialogs([&](HWND) {
            for (int i = 0; i < 12; ++i) pressKey(VK_DOWN);
            pumpMessages();
            char text[128] = "";
            GetWindowTextA(GetFocus(), text, sizeof text);
            label = text;
            pressKey(VK_RETURN);
        });
        EXPECT_EQ(PrintPage(hWndMain), 0) << c.lang;
        EXPECT_EQ(label, c.label) << c.lang;
        const std::vector<std::string> saved = printFilesIn(home + "/Documents");
        ASSERT_EQ(saved.size(), 1u) << c.lang;
        EXPECT_EQ(saved[0].rfind(std::string(c.page) + " ", 0), 0u) << c.lang << ": " << saved[0];
        EXPECT_EQ(passingNotice(), std::string(c.notice) + "\n" + saved[0]) << c.lang;
        fs::remove(home + "/Documents/" + saved[0]);
    }
    setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
