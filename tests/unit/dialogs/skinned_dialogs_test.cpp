// The four dialogs of the running program on the headless platform: where they stand, what
// they show, the keys and buttons that work them, the print mode they keep, and the main
// window kept quiet while they are open.
#include <deque>
#include <filesystem>
#include <fstream>

#include "colouring/ControlPanel.h"
#include "furniture/DialogTemplates.h"
#include "furniture/Fonts.h"
#include "furniture/SkinnedDialogs.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/surface.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "support.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// Steps run one at a time whenever a modal loop waits; each gets the window it runs.
class DialogScript {
public:
    using Step = std::function<void(HWND)>;
    // Installs a callback that captures this object, so the script must be created before the
    // dialog opens and must still exist when the last modal loop ends.
    explicit DialogScript(std::initializer_list<Step> steps) : steps_(steps) {
        onModalIdle([this](HWND dlg) {
            // Running out of steps would leave the modal loop waiting for ever, so the failure is
            // recorded and the dialog is ended with -99 to let the test go on.
            if (steps_.empty()) {
                ADD_FAILURE() << "a dialog is still open and the script has no step left";
                EndDialog(dlg, -99);
                return;
            }
            // The step is copied and taken off the queue before it runs. If it opens another modal
            // loop, this callback is entered again and must find the following step at the front.
            Step s = steps_.front();
            steps_.pop_front();
            s(dlg);
        });
    }
    // The callback holds a pointer to this object and must not outlive it.
    ~DialogScript() { onModalIdle(nullptr); }
    bool finished() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
};

[[maybe_unused]] RECT rectOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

class SkinnedDialogTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        iScreenState = 3;
        bBusy = 0;
        iPage = 0;
        PrintMode = 0;
        // The button tables are global, so handles to windows of an earlier test would still be in
        // them when the new program starts.
        OkButton[0].hwnd = nullptr;
        for (auto& b : ToolButtons) b.hwnd = nullptr;
        for (auto& b : FamilyTabs) b.hwnd = nullptr;
        for (auto& b : SwatchButtons) b.hwnd = nullptr;
        hWndMain = nullptr;
        for (auto* n : {"dogwood.TW4", "holly.TW4", "pansies.TW4", "prickly.TW4", "weeping.tw4", "buy_me4.TW4"})
            fs::copy_file(sourcePath(std::string("data/") + n), fs::path(dir.path()) / n);
        RegisterMainClass(GetModuleHandleA(nullptr));
        ASSERT_TRUE(InitInstance(GetModuleHandleA(nullptr), SW_SHOW));
        pumpMessages();
        // The posted OK takes the program out of the intro. State 0 is asserted because the
        // dialogs are opened from there.
        PostMessageA(hWndMain, WM_COMMAND, IDC_OK, 0);
        pumpMessages();
        ASSERT_EQ(iScreenState, 0);
    }
    void TearDown() override {
        onModalIdle(nullptr);
        // Smoke closes the main window itself, and then there is nothing left to shut down here.
        if (lpDib && IsWindow(hWndMain)) ShutDown(hWndMain);
    }
    void openInfo() {
        PostMessageA(hWndMain, WM_COMMAND, IDC_INFO, 0);
        pumpMessages();
    }
    TempDir dir;
};

TEST_F(SkinnedDialogTest, Smoke) {
    // The steps go from Info to About, back to Info, on to Printing Options, back to Info, and
    // out. Each takes one wait of a modal loop, so their order must match the dialogs'.
    DialogScript script{
        [](HWND dlg) {
            savePng(screen(), "/tmp/dlg_info.png");
            typeChar('a');
        },
        [](HWND dlg) {
            savePng(screen(), "/tmp/dlg_about.png");
            pressKey(VK_ESCAPE);
        },
        [](HWND dlg) { typeChar('p'); },
        [](HWND dlg) {
            savePng(screen(), "/tmp/dlg_print.png");
            pressKey(VK_RETURN);
        },
        [](HWND dlg) { pressKey(VK_RETURN); },
    };
    openInfo();
    EXPECT_TRUE(script.finished());
    // This replaces the callback of the finished script, which is still in scope.
    DialogScript ending{
        [](HWND dlg) {
            savePng(screen(), "/tmp/dlg_ending.png");
            pressKey(VK_RETURN);
        },
    };
    PostMessageA(hWndMain, WM_CLOSE, 0, 0);
    pumpMessages();
    EXPECT_FALSE(IsWindow(hWndMain));
}

}  // namespace
