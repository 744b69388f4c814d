// The headless screen with a main window that routes owner drawing to DrawButton, and
// bitmaps made in the test whose every pixel says where it came from.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "colouring/ControlPanel.h"
#include "colouring/DrawButton.h"
#include "page/Palette.h"
#include "platform/gdi/objects.h"
#include "platform/testing/testing.h"
#include "support.h"
#include "platform/win32.h"
#include "shell/Startup.h"
#include "state/ProgramState.h"

namespace screentest {

// A pixel value that names its bitmap (tag) and its place in it.
inline uint32_t sourcePixel(int tag, int x, int y) { return uint32_t(tag) << 16 | uint32_t(y * 128 + x); }

inline HBITMAP taggedBitmap(int tag, int w, int h, int bits = 24)
{
    platform::Surface s(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            s.row(y)[x] = sourcePixel(tag, x, y) & 0xFFFFFF;
    return platform::createBitmapFromSurface(s, bits);
}

inline LRESULT CALLBACK panelWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM)
        return DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::resetPlatform();
        ResetProgramState();
        hInst = GetModuleHandleA(NULL);
        hWndMain = makeMainWindow(panelWndProc, "ScreenTestMain");
    }
    void TearDown() override
    {
        DeleteControlPanelBitmaps();
        if (IsWindow(hWndMain))
            DestroyWindow(hWndMain);
    }
};

}  // namespace screentest
