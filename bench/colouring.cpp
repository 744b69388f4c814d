// What colouring costs the machine: a fill over a whole blank page and a whole wipe, frames
// drawn onto the headless screen. The test clock stands still while they work, so the waits
// for the next tick cost nothing and what is measured is the operation's own work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "colouring/ClearPage.h"
#include "colouring/FloodFill.h"
#include "music/Waves.h"
#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page_model.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "shell/Startup.h"

namespace {

struct BlankPage {
    BlankPage()
    {
        if (!startPageModel("BenchColouring"))
            std::abort();
        platform::testing::keepPresentedFrames(false);
        if (!LoadWaves(hInst))
            std::abort();
        BITMAPINFOHEADER& h = bmiPage.bmiHeader;
        h.biSize = sizeof h;
        h.biWidth = PAGE_WIDTH;
        h.biHeight = PAGE_HEIGHT;
        h.biPlanes = 1;
        h.biBitCount = 8;
        h.biCompression = BI_RGB;
        platform::testing::pumpMessages();
    }
    void blank() { std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES); }
};

BlankPage& Page()
{
    static BlankPage page;
    return page;
}

void BM_WholePageFill(benchmark::State& state)
{
    BlankPage& page = Page();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.blank();
        const int before = platform::testing::presentCount();
        state.ResumeTiming();
        FloodFill(PAGE_WIDTH / 2, PAGE_HEIGHT / 2, 29);
        frames = platform::testing::presentCount() - before;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholePageFill)->Unit(benchmark::kMillisecond);

void BM_WholeWipe(benchmark::State& state)
{
    BlankPage& page = Page();
    page.blank();
    int frames = 0;
    for (auto _ : state) {
        const int before = platform::testing::presentCount();
        ClearPage();
        frames = platform::testing::presentCount() - before;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WholeWipe)->Unit(benchmark::kMillisecond);

// One animation frame of either: the whole page drawn on the window and presented.
void BM_Frame(benchmark::State& state)
{
    Page().blank();
    for (auto _ : state)
        DrawPageFrame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
