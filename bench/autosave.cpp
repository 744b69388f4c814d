// What keeping the page on disk as the child colours costs: the window's thread handing a copy
// of a 660x460 page to the writer, the write itself (temporary, flush, rename, on the disk the
// bench runs on), and the frames of a whole-page fill while writes go on beside it against
// none. The fill runs on the headless screen with the test clock standing still, so a frame's
// time is its own work (2,501 points and the page drawn) measured by the real clock; a write
// that held the window's thread up would show in the frames' slowest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "colouring/FloodFill.h"
#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageWriter.h"
#include "page_model.h"
#include "platform/testing/testing.h"
#include "shell/Startup.h"
#include "platform/win32.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A blank page of the real size, shown, with its file in a folder of the bench's own.
struct Page {
    fs::path folder;
    Page()
    {
        folder = fs::temp_directory_path() / ("tw-bench-autosave-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
        if (!startPageModel("BenchAutosave"))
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
        h.biSizeImage = PAGE_IMAGE_BYTES;
        bmfPage.bfType = 0x3454;
        bmfPage.bfOffBits = 14 + 1064;
        bmfPage.bfSize = bmfPage.bfOffBits + PAGE_IMAGE_BYTES;
        std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
        platform::testing::pumpMessages();
    }
    ~Page()
    {
        StopPageWriter();
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder);
    }
};

Page& ThePage()
{
    static Page page;
    return page;
}

// The window's side of a change: the copy handed over. The writer writes meanwhile, as it does.
void BM_HandOver(benchmark::State& state)
{
    ThePage();
    for (auto _ : state) {
        lpDib[0]++;
        QueuePageWrite("page.tw4");
    }
    FinishPageWrites(NULL);
    state.counters["writes"] = PageWritesMade();
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The writer's side: one whole write of the page (14 + 1064 + 303,600 bytes), flushed and
// renamed over the page.
void BM_Write(benchmark::State& state)
{
    ThePage();
    for (auto _ : state) {
        if (!WritePageFile("page.tw4", &bmfPage, &bmiPage, lpDib))
            state.SkipWithError("the page could not be written");
    }
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The frames of a whole-page fill; Arg(1): a thread writes the page again and again meanwhile
// (far more often than the writer's once a second). Counters: the frames' median, 99th
// percentile and slowest, in milliseconds.
void BM_FillFrames(benchmark::State& state)
{
    ThePage();
    const bool writing = state.range(0) != 0;
    std::vector<double> frames;
    Clock::time_point last;
    platform::testing::watchPresents([&](const platform::Surface&) {
        const Clock::time_point now = Clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    });
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::vector<BYTE> copy(lpDib, lpDib + PAGE_IMAGE_BYTES);
    std::thread writer;
    if (writing)
        writer = std::thread([&] {
            while (!stop) {
                WritePageFile("other.tw4", &bmfPage, &bmiPage, copy.data());
                writes++;
            }
        });
    int colour = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(lpDib, PIXEL_BLANK, PAGE_IMAGE_BYTES);
        colour = colour % 200 + 1;
        state.ResumeTiming();
        last = Clock::now();
        FloodFill(PAGE_WIDTH / 2, PAGE_HEIGHT / 2, colour);
    }
    stop = true;
    if (writer.joinable())
        writer.join();
    platform::testing::watchPresents(nullptr);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["frame_median_ms"] = frames[frames.size() / 2];
        state.counters["frame_p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["frame_max_ms"] = frames.back();
    }
    state.counters["frames"] = double(frames.size());
    state.counters["writes_beside"] = writes.load();
}
BENCHMARK(BM_FillFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
