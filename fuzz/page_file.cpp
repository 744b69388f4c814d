// Arbitrary bytes as a page file: LoadPage must refuse or load them without reading or
// writing outside its buffers; whatever loads must draw, save and load again unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "shell/Startup.h"

static LRESULT CALLBACK FuzzWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

static void SetUpOnce()
{
    platform::testing::resetPlatform();
    char folder[] = "/tmp/tw-fuzz-page-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    hInst = GetModuleHandleA(NULL);
    WNDCLASSA wc{};
    wc.lpfnWndProc = FuzzWndProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "FuzzMain";
    RegisterClassA(&wc);
    hWndMain = CreateWindowExA(0, "FuzzMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL, hInst, NULL);
    BuildPalette();
    if (!AllocPageBuffers())
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (SetUpOnce(), true);
    (void)ready;
    platform::testing::clearMessageBoxes();

    FILE* f = std::fopen("fuzz.TW4", "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (!LoadPage("fuzz.TW4"))
        return 0;
    HDC hdc = GetDC(hWndMain);
    if (!DrawPage(hdc))
        std::abort();
    ReleaseDC(hWndMain, hdc);

    size_t pixels = size_t(bmiPage.bmiHeader.biWidth) * size_t(bmiPage.bmiHeader.biHeight);
    std::vector<BYTE> image(lpDib, lpDib + pixels);
    PAGEINFO bmi = bmiPage;
    if (!SavePage("fuzz.TW4") || !LoadPage("fuzz.TW4"))
        std::abort();
    if (std::memcmp(&bmi, &bmiPage, sizeof bmi) != 0 || std::memcmp(image.data(), lpDib, pixels) != 0)
        std::abort();
    return 0;
}
