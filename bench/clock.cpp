// What reading the clock costs: the fill reads GetTickCount between batches of points and the
// animations poll it for the next frame, so it must stay cheap, and a poll for the next tick
// should cost little CPU while it waits.
#include <benchmark/benchmark.h>

#include "platform/kernel/clock.h"
#include "platform/testing/test_clock.h"
#include "platform/win32.h"

namespace {

// A reading after other work, as in the fill (the queue reports its activity in between).
void BM_GetTickCount(benchmark::State& state) {
    platform::clock::useTestClock(false);
    for (auto _ : state) {
        platform::clock::noteActivity();
        benchmark::DoNotOptimize(GetTickCount());
    }
}
BENCHMARK(BM_GetTickCount);

void BM_TimeGetTime(benchmark::State& state) {
    platform::clock::useTestClock(false);
    for (auto _ : state) benchmark::DoNotOptimize(timeGetTime());
}
BENCHMARK(BM_TimeGetTime);

// The animations' wait for the next tick after drawing a frame: real time is one tick (15.6 ms),
// CPU time is what the spinning costs.
void BM_WaitForNextTick(benchmark::State& state) {
    platform::clock::useTestClock(false);
    for (auto _ : state) {
        platform::clock::noteActivity();  // the frame drawn since the last wait
        const DWORD last = GetTickCount();
        while (GetTickCount() - last < 1) {
        }
    }
}
BENCHMARK(BM_WaitForNextTick)->Unit(benchmark::kMillisecond)->Iterations(64);

}  // namespace

BENCHMARK_MAIN();
