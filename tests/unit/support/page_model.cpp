// The page model on its own: a stand-in main window, the palette and the page buffers.
#include "page_model.h"

#include <cstring>

#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "platform/testing/testing.h"
#include "shell/Startup.h"
#include "state/Commands.h"
#include "state/ProgramState.h"
#include "support.h"

LRESULT CALLBACK PageModelProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GIVEUP) return ShutDown(hWnd);
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

bool startPageModel(const char* className, WNDPROC proc) {
    platform::testing::resetPlatform();
    ResetProgramState();
    hInst = GetModuleHandleA(nullptr);
    hWndMain = makeMainWindow(proc, className);
    BuildPalette();
    return AllocPageBuffers() == 1;
}
