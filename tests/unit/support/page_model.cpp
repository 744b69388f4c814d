// The page model on its own: a stand-in main window, the palette and the page buffers.
#include "page_model.h"

#include <cstring>

#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "platform/testing/testing.h"
#include "shell/Startup.h"
#include "support.h"

bool startPageModel(const char* className, WNDPROC proc) {
    platform::testing::resetPlatform();
    hInst = GetModuleHandleA(nullptr);
    hWndMain = makeMainWindow(proc, className);
    std::memset(&bmfPage, 0, sizeof bmfPage);
    std::memset(&bmiPage, 0, sizeof bmiPage);
    BuildPalette();
    return AllocPageBuffers() == 1;
}
