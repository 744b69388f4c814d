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
#include "page_model.h"

static void SetUpOnce()
{
    if (!startPageModel("FuzzMain"))
        std::abort();
    char folder[] = "/tmp/tw-fuzz-page-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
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
