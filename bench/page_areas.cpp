// What finding the page's areas costs (the labelling pass Tab and scanning stand on), and the
// look that every paint with a highlight makes to see whether the lines are still the same.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "colouring/PageAreas.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page_model.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

const char* const kPages[] = {"dogwood.TW4", "holly.TW4", "pansies.TW4", "prickly.TW4", "weeping.tw4", "buy_me4.TW4"};

void LoadDelivered(int i)
{
    static bool started = false;
    if (!started) {
        if (!startPageModel("BenchPageAreas")) std::abort();
        started = true;
    }
    const std::string path = std::string(TW_SOURCE_DIR) + "/data/" + kPages[i];
    if (!LoadPage(path.c_str())) std::abort();
}

void BM_LabelPage(benchmark::State& state)
{
    LoadDelivered(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // One pixel made a line and back: the next look must label again.
        const BYTE v = lpDib[0];
        lpDib[0] = v == PIXEL_LINE ? PIXEL_BLANK : PIXEL_LINE;
        EnsurePageAreas();
        lpDib[0] = v;
        state.ResumeTiming();
        EnsurePageAreas();
    }
    state.SetLabel(kPages[state.range(0)]);
    state.counters["areas"] = nPageAreas;
}
BENCHMARK(BM_LabelPage)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_LinesUnchanged(benchmark::State& state)
{
    LoadDelivered(0);
    EnsurePageAreas();
    for (auto _ : state) benchmark::DoNotOptimize(EnsurePageAreas());
}
BENCHMARK(BM_LinesUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
