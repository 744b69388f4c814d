// Starting the program in a test: its globals reset, the delivered pages copied into the test's
// folder, and WinMain's start-up steps run without the music.
#include "program.h"

#include <filesystem>

#include "colouring/ControlPanel.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/testing/testing.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "state/ProgramState.h"
#include "support.h"

// The extension's case matters where file names are case sensitive, so weeping.tw4 stays in small
// letters.
const std::initializer_list<const char*> kDeliveredPages = {"dogwood.TW4", "holly.TW4",   "pansies.TW4",
                                                            "prickly.TW4", "weeping.tw4", "buy_me4.TW4"};

void copyDeliveredPages(const std::string& folder, std::initializer_list<const char*> names) {
    namespace fs = std::filesystem;
    // Overwriting brings back a page as delivered when the folder already holds a coloured one.
    for (const char* n : names)
        fs::copy_file(sourcePath(std::string("data/") + n), fs::path(folder) / n, fs::copy_options::overwrite_existing);
}

bool startProgram() {
    // The window class must be registered before InitInstance creates the main window.
    RegisterMainClass(GetModuleHandleA(nullptr));
    if (!InitInstance(GetModuleHandleA(nullptr), SW_SHOW)) return false;
    platform::testing::pumpMessages();
    return true;
}

void leaveIntroScreen() {
    // The command is posted, so nothing happens until the messages are pumped.
    PostMessageA(hWndMain, WM_COMMAND, IDC_OK, 0);
    platform::testing::pumpMessages();
}

// The pages must be in place before the intro is left, which is when a missing one is reported.
void PageScreenTest::SetUp() {
    PlatformTest::SetUp();
    ResetProgramState();
    copyDeliveredPages(dir.path());
    ASSERT_TRUE(startProgram());
    leaveIntroScreen();
    ASSERT_EQ(iScreenState, SCREEN_PAGE);
}

void PageScreenTest::TearDown() {
    // Skipped when no page buffers are held, as after a start that failed early.
    if (lpDib) ShutDown(hWndMain);
}
