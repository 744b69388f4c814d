// The whole program on the headless platform, its main window watched: every owner-drawn button
// drawn and every command that reaches the window is recorded on its way in. The page shown is
// replaced by one made in the test.
#pragma once
#include <cstring>
#include <filesystem>
#include <vector>

#include "ColouringFixture.h"
#include "colouring/ControlPanel.h"
#include "colouring/Input.h"
#include "page/Palette.h"
#include "colouring/Undo.h"
#include "page/PageList.h"
#include "shell/MainWnd.h"
#include "state/ProgramState.h"
#include "support.h"

namespace colourtest {

struct Drawn {
    int id;
    bool selected;
    uint64_t at;
};
struct Command {
    int id;
    uint64_t at;
};
inline std::vector<Drawn> drawn;
inline std::vector<Command> commands;
inline bool swallowCommands = false;  // record commands without acting on them

inline LRESULT CALLBACK watchedMainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const uint64_t t = platform::clock::nowMicros();
    if (msg == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawn.push_back({int(item->CtlID), (item->itemState & ODS_SELECTED) != 0, t});
    }
    if (msg == WM_COMMAND) {
        commands.push_back({LOWORD(wParam), t});
        if (swallowCommands)
            return 0;
    }
    return MainWndProc(hWnd, msg, wParam, lParam);
}

// The test's page, 660 x 460: blank, with a 10 x 10 box closed off in the top-left and in the
// bottom-right corner, and one line pixel at (300, 200).
inline void drawTestPage()
{
    std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
    auto at = [](int x, int y) -> BYTE& { return lpDib[size_t(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; };
    for (int i = 0; i <= 10; i++) {
        at(10, i) = at(i, 10) = PIXEL_LINE;
        at(649, 449 + i) = at(649 + i, 449) = PIXEL_LINE;
    }
    at(300, 200) = PIXEL_LINE;
}
inline BYTE pagePixel(int x, int y) { return lpDib[size_t(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; }

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::resetPlatform();
        ResetProgramState();
        swallowCommands = false;
        drawn.clear();
        commands.clear();
        for (const char* n : {"dogwood.TW4", "holly.TW4", "pansies.TW4", "prickly.TW4", "weeping.tw4", "buy_me4.TW4"})
            std::filesystem::copy_file(sourcePath(std::string("data/") + n), std::filesystem::path(dir.path()) / n);

        HINSTANCE hInstance = GetModuleHandleA(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = watchedMainProc;
        wc.hInstance = hInstance;
        wc.lpszClassName = MAIN_CLASS_NAME;
        RegisterClassA(&wc);
        ASSERT_TRUE(InitInstance(hInstance, SW_SHOW));
        platform::testing::pumpMessages();
    }
    void TearDown() override
    {
        if (lpDib)
            ShutDown(hWndMain);
    }
    // Onto the page screen, with the test's page shown and nothing recorded yet.
    void showTestPage()
    {
        PostMessageA(hWndMain, WM_COMMAND, IDC_OK, 0);
        platform::testing::pumpMessages();
        ASSERT_EQ(iScreenState, SCREEN_PAGE);
        drawTestPage();
        InvalidateRect(hWndMain, nullptr, FALSE);
        platform::testing::pumpMessages();
        forget();
    }
    static void forget()
    {
        platform::testing::clearSounds();
        drawn.clear();
        commands.clear();
    }
    static void pump() { platform::testing::pumpMessages(); }
    TempDir dir;
};

}  // namespace colourtest
