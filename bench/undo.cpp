// What undo costs: the bytes one fill keeps in the history, over every area of the six delivered
// pages, and the time to record a step and to undo it. Run:
//   build/bench_undo --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "colouring/Undo.h"
#include "page/Gmem.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "shell/Startup.h"
#include "page_model.h"

namespace {

void SetUpProgram() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    startPageModel("BenchUndo");
    if (chdir(TW_SOURCE_DIR "/data") != 0) std::perror("data");
}

// Every paper area of the page in lpDib, as the offsets of its pixels (4-connected, as the fill).
std::vector<std::vector<DWORD>> Areas() {
    const int W = PAGE_WIDTH, H = PAGE_HEIGHT;
    std::vector<uint8_t> seen(PAGE_IMAGE_BYTES, 0);
    std::vector<std::vector<DWORD>> areas;
    for (DWORD start = 0; start < DWORD(PAGE_IMAGE_BYTES); ++start) {
        if (lpDib[start] == PIXEL_LINE || seen[start]) continue;
        std::vector<DWORD> area{start};
        seen[start] = 1;
        for (size_t i = 0; i < area.size(); ++i) {
            DWORD p = area[i];
            int x = int(p % W), y = int(p / W);
            auto visit = [&](DWORD q) {
                if (lpDib[q] != PIXEL_LINE && !seen[q]) {
                    seen[q] = 1;
                    area.push_back(q);
                }
            };
            if (y > 0) visit(p - W);
            if (y + 1 < H) visit(p + W);
            if (x > 0) visit(p - 1);
            if (x + 1 < W) visit(p + 1);
        }
        areas.push_back(std::move(area));
    }
    return areas;
}

// One fill of every area of every delivered page, each recorded as the program records it.
void BM_UndoStepBytes(benchmark::State& state) {
    SetUpProgram();
    std::vector<double> bytes;
    for (auto _ : state) {
        bytes.clear();
        for (int p = 0; p < PAGE_COUNT; ++p) {
            ForgetPageChanges();
            dwUndoLimit = SIZE_T(1) << 40;
            iPage = p;
            if (!LoadPage(PageFiles[p])) continue;
            BYTE colour = 1;
            for (const auto& area : Areas()) {
                SIZE_T before = dwUndoBytes;
                BeginPageChange();
                for (DWORD o : area) lpDib[o] = colour;
                EndPageChange(UNDO_FILL);
                bytes.push_back(double(dwUndoBytes - before));
                colour = BYTE(colour % 224 + 1);
            }
        }
    }
    std::sort(bytes.begin(), bytes.end());
    double total = 0;
    for (double b : bytes) total += b;
    state.counters["fills"] = double(bytes.size());
    state.counters["median_B"] = bytes[bytes.size() / 2];
    state.counters["p90_B"] = bytes[bytes.size() * 9 / 10];
    state.counters["max_B"] = bytes.back();
    state.counters["mean_B"] = total / double(bytes.size());
    state.counters["fills_in_4MiB"] = double(UNDO_MEMORY_LIMIT) / (total / double(bytes.size()));
    ForgetPageChanges();
    dwUndoLimit = UNDO_MEMORY_LIMIT;
}
BENCHMARK(BM_UndoStepBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Recording the largest fill of a page (its background) and undoing it: the time between the
// fill's end and the window taking input again, and the time a Ctrl+Z takes.
void BM_RecordAndUndoBackground(benchmark::State& state) {
    SetUpProgram();
    ForgetPageChanges();
    iPage = 0;
    LoadPage(PageFiles[0]);
    auto areas = Areas();
    const auto& largest = *std::max_element(areas.begin(), areas.end(),
                                            [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (auto _ : state) {
        BeginPageChange();
        for (DWORD o : largest) lpDib[o] = 30;
        EndPageChange(UNDO_FILL);
        benchmark::DoNotOptimize(UndoPageChange());
    }
    state.counters["pixels"] = double(largest.size());
    ForgetPageChanges();
}
BENCHMARK(BM_RecordAndUndoBackground)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
