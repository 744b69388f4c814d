// A school's settings, lock = on and print = off: the child's ways out do nothing, the
// grown-up's chord held long enough ends the program through its farewell with the page saved,
// the keyboard is kept meanwhile, and printing is not offered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "colouring/ControlPanel.h"
#include "furniture/SkinnedDialogs.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/testing/testing.h"
#include "platform/user/queue.h"
#include "program.h"
#include "shell/Lock.h"
#include "shell/Startup.h"
#include "state/Commands.h"
#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Settings.h"
#include "support.h"

namespace {

using namespace platform::testing;

class LockTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetProgramState();
        bLockOn = 1;
        bPrintOn = 0;
        copyDeliveredPages(dir.path());
        ASSERT_TRUE(startProgram());
        leaveIntroScreen();
        onModalIdle([this](HWND dialog) {
            ++dialogsIdle;
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
    }
    void TearDown() override {
        onModalIdle(nullptr);
        if (lpDib) ShutDown(hWndMain);
    }
    // The chord held for 'ms' on the test clock, the program running meanwhile.
    static void holdChord(int ms) {
        holdKey(VK_CONTROL, true);
        holdKey(VK_MENU, true);
        holdKey('Q', true);
        pumpMessages();
        for (int t = 0; t < ms; t += 50) {
            platform::clock::advanceMicros(50000);
            pumpMessages();
        }
        holdKey('Q', false);
        holdKey(VK_MENU, false);
        holdKey(VK_CONTROL, false);
        pumpMessages();
    }
    TempDir dir;
    int dialogsIdle = 0;
};

TEST_F(LockTest, TheChildsWaysOutDoNothing) {
    EXPECT_TRUE(static_cast<platform::HeadlessBackend&>(platform::backend()).keyboardKept);
    EXPECT_FALSE(IsWindowEnabled(ToolButtons[0].hwnd)) << "the Quit button takes no click";
    typeChar('q');
    pressKey(VK_ESCAPE);
    click(ToolButtons[0].x + 20, ToolButtons[0].y + 20);
    requestClose();
    PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0);
    PostMessageA(hWndMain, WM_CLOSE, 0, 0);
    pumpMessages();
    holdChord(LOCK_CHORD_MS / 2);
    EXPECT_EQ(dialogsIdle, 0) << "no farewell screen";
    EXPECT_FALSE(platform::queue::quitPending());
    EXPECT_TRUE(IsWindow(hWndMain));
}

TEST_F(LockTest, TheChordHeldTwoSecondsSavesThePageAndEndsThroughTheFarewell) {
    lpDib[1000] = 77;
    holdChord(LOCK_CHORD_MS + 200);
    EXPECT_EQ(dialogsIdle, 1) << "the farewell screen";
    EXPECT_TRUE(platform::queue::quitPending());
    std::ifstream in(PageFileName(0), std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 1078u + 1000u);
    EXPECT_EQ((unsigned char)saved[1078 + 1000], 77);
}

// A dialog's loop takes the keys: held over a dialog, the chord closes it (and the one it
// opened) as if cancelled, and the program then ends as after Quit, the page saved.
struct OpenDialog {
    const char* lpszName;
    int iOpen, iInner;  // the button pressed on the page, then the one pressed in its dialog
};
void PrintTo(const OpenDialog& d, std::ostream* os) { *os << d.lpszName; }

class LockDialogTest : public LockTest, public ::testing::WithParamInterface<OpenDialog> {};

TEST_P(LockDialogTest, TheChordHeldOverItClosesItAndEndsThroughTheFarewell) {
    const OpenDialog& c = GetParam();
    bPrintOn = 1;
    scriptPrintDialogs([](HWND) {});
    lpDib[1000] = 77;
    std::set<HWND> Held;
    int nFarewells = 0, nSteps = 0;
    onModalIdle([&](HWND dialog) {
        if (bUnlocked && !Held.count(dialog)) {
            ++nFarewells;
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        if (c.iInner && Held.empty()) {
            Held.insert(dialog);
            PostMessageA(dialog, WM_COMMAND, c.iInner, 0);
            return;
        }
        Held.insert(dialog);
        if (nSteps == 0) {
            holdKey(VK_CONTROL, true);
            holdKey(VK_MENU, true);
            holdKey('Q', true);
        }
        // Never closed by the chord: the test ends the dialogs itself rather than wait for ever.
        if (++nSteps > 2 * LOCK_CHORD_MS / 50) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        platform::clock::advanceMicros(50000);
    });
    PostMessageA(hWndMain, WM_COMMAND, c.iOpen, 0);
    for (int i = 0; i < 20 && !platform::queue::quitPending(); i++) {
        pumpMessages();
        platform::clock::advanceMicros(50000);
    }
    holdKey('Q', false);
    holdKey(VK_MENU, false);
    holdKey(VK_CONTROL, false);
    EXPECT_EQ(Held.size(), c.iInner ? 2u : 1u) << "the dialogs were open";
    EXPECT_LT(nSteps, 2 * LOCK_CHORD_MS / 50) << "the chord did not close them";
    EXPECT_EQ(nFarewells, 1) << "the farewell screen";
    EXPECT_TRUE(platform::queue::quitPending());
    EXPECT_TRUE(printedDocuments().empty()) << "the print dialog was cancelled";
    std::ifstream in(PageFileName(0), std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 1078u + 1000u);
    EXPECT_EQ((unsigned char)saved[1078 + 1000], 77);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LockDialogTest,
                         ::testing::Values(OpenDialog{"Info", IDC_INFO, 0}, OpenDialog{"AboutOverInfo", IDC_INFO, IDC_ABOUT},
                                           OpenDialog{"Print", IDC_PRINT, 0}),
                         [](const ::testing::TestParamInfo<OpenDialog>& info) { return std::string(info.param.lpszName); });

TEST_F(LockTest, PrintingOffIsNotOffered) {
    answerPrintDialogs([] { return PrintDialogAnswer{}; });
    EXPECT_FALSE(IsWindowEnabled(ToolButtons[1].hwnd));
    EXPECT_TRUE(IsWindowEnabled(ToolButtons[2].hwnd)) << "Clear is the child's";
    typeChar('p');
    PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0);
    pumpMessages();
    EXPECT_EQ(printDialogsShown(), 0);
    EXPECT_EQ(dialogsIdle, 0);

    // Nor are its options: Info's button takes no click, and its command opens nothing.
    std::set<HWND> Seen;
    int bOptionsOffered = -1;
    onModalIdle([&](HWND dialog) {
        if (Seen.insert(dialog).second) {
            bOptionsOffered = IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_OPTIONS));
            PostMessageA(dialog, WM_COMMAND, IDC_PRINT_OPTIONS, 0);
        }
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    PostMessageA(hWndMain, WM_COMMAND, IDC_INFO, 0);
    pumpMessages();
    EXPECT_EQ(bOptionsOffered, 0);
    EXPECT_EQ(Seen.size(), 1u) << "only Info opened";
}

}  // namespace
