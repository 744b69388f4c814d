// The page screen's costs: drawing the page, painting the whole page screen (border, page,
// title and the 42 buttons) and loading a page in each of its two forms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colouring/ControlPanel.h"
#include "colouring/DrawButton.h"
#include "furniture/Drawbrdr.h"
#include "furniture/OffscreenSurface.h"
#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/testing/testing.h"
#include "page_model.h"
#include "platform/win32.h"
#include "shell/Startup.h"

namespace {

// The page screen as the main window paints it: composed off screen, copied in one piece,
// the buttons painted after it.
LRESULT CALLBACK PageScreenProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        OFFSCREEN_SURFACE Surface(hdc, 800, 600);
        DrawBorder(Surface.hDC);
        DrawPage(Surface.hDC);
        DrawTitle(Surface.hDC);
        Surface.Blit(hdc, 0, 0);
        // The surface was made from hdc, so it is released while that DC is still valid, before
        // EndPaint.
        Surface.Release();
        EndPaint(hWnd, &ps);
        return 0;
    }
    if (msg == WM_DRAWITEM)
        return DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// A line-art page of the real size: 1 bit a pixel, rows of 84 bytes.
std::vector<unsigned char> LineArt()
{
    // 62 bytes are a 14-byte file header, a 40-byte info header and two 4-byte colours; fields not
    // set below stay zero.
    std::vector<unsigned char> b(62, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'T', b[1] = '4';
    // The file size, 38,702 bytes. A row of 660 bits fills 82.5 bytes and is padded to 84, the
    // next multiple of 4.
    put32(2, 62 + 84 * 460);
    put32(10, 62);
    put32(14, 40), put32(18, 660), put32(22, 460);
    b[26] = 1, b[28] = 1;
    // One byte in five is 0x81, six clear bits between two set ones, and the rest are solid. The
    // place shifts with the row: bytes 0, 5, 10 in row 0, but 2, 7, 12 in row 1.
    for (int r = 0; r < 460; r++)
        for (int i = 0; i < 84; i++)
            b.push_back(uint8_t((r * 31 + i * 7) % 5 ? 0xFF : 0x81));
    return b;
}

struct PageScreen {
    PageScreen()
    {
        if (!startPageModel("BenchMain", PageScreenProc))
            std::abort();
        // The process id keeps two runs at once out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("tw-bench-page-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        hbmTopBottomBorder = LoadBitmapA(hInst, "TopBottomBorder");
        hbmLeftRightBorder = LoadBitmapA(hInst, "LeftRightBorder");
        hbmTitles = LoadBitmapA(hInst, "Titles");

        auto art = LineArt();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadPage opens it.
        std::ofstream("line.TW4", std::ios::binary).write(reinterpret_cast<const char*>(art.data()), std::streamsize(art.size()));
        // The second file is saved from the page just loaded, so the load must come first.
        if (!LoadPage("line.TW4") || !SavePage("coloured.TW4"))
            std::abort();
        CreateControlPanel(hWndMain);
        platform::testing::pumpMessages();
    }
    ~PageScreen()
    {
        // The process steps out of the folder before deleting it, as some systems refuse to remove
        // a current directory.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

PageScreen& Screen()
{
    // Built at the first call and kept until exit, so a benchmark works when run alone and
    // repeated runs don't set up again.
    static PageScreen screen;
    return screen;
}

void BM_DrawPage(benchmark::State& state)
{
    Screen();
    // Drawn straight onto the window, without the off-screen copy that PageScreenProc makes.
    HDC hdc = GetDC(hWndMain);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawPage(hdc));
    ReleaseDC(hWndMain, hdc);
}
BENCHMARK(BM_DrawPage)->Unit(benchmark::kMicrosecond);

void BM_PageScreenPaint(benchmark::State& state)
{
    Screen();
    for (auto _ : state) {
        // Without this nothing would need painting and the pump would send no WM_PAINT.
        InvalidateRect(hWndMain, NULL, FALSE);
        benchmark::DoNotOptimize(platform::testing::pumpMessages());
    }
}
BENCHMARK(BM_PageScreenPaint)->Unit(benchmark::kMicrosecond);

// The name is relative and is found because the PageScreen constructor made its folder the current
// one.
void BM_LoadPage(benchmark::State& state, const char* name)
{
    Screen();
    for (auto _ : state)
        if (!LoadPage(name))
            state.SkipWithError("the page did not load");
}
BENCHMARK_CAPTURE(BM_LoadPage, line_art_1_bit, "line.TW4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPage, coloured_8_bit, "coloured.TW4")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
