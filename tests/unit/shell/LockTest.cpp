// A school's settings, lock = on and print = off: the child's ways out do nothing, the
// grown-up's chord held long enough ends the program through its farewell with the page saved,
// the keyboard is kept meanwhile, and printing is not offered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "colouring/ControlPanel.h"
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

TEST_F(LockTest, PrintingOffIsNotOffered) {
    answerPrintDialogs([] { return PrintDialogAnswer{}; });
    EXPECT_FALSE(IsWindowEnabled(ToolButtons[1].hwnd));
    EXPECT_TRUE(IsWindowEnabled(ToolButtons[2].hwnd)) << "Clear is the child's";
    typeChar('p');
    PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0);
    pumpMessages();
    EXPECT_EQ(printDialogsShown(), 0);
    EXPECT_EQ(dialogsIdle, 0);
}

}  // namespace
