// The music's costs on the real clock: how late the 1 ms sequencer timer fires with another core
// busy, what playing the tune costs the processor and memory, and how long opening the
// software synthesizer takes the first time and on reactivation.
//
//   bench_music --benchmark_filter=Lateness   (30 s)   p50/p99/max lateness in ms
//   bench_music --benchmark_filter=Playing    (10 s)   CPU percent of one core, resident MB
//   bench_music --benchmark_filter=Open                 first open and reopen in ms
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "music/MidiMessages.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mixer.h"
#include "platform/win32.h"

namespace {

struct Lateness {
    std::vector<uint64_t> firedAt;
    std::atomic<size_t> count{0};
};

void CALLBACK recordFiring(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* lateness = reinterpret_cast<Lateness*>(user);
    size_t n = lateness->count.load(std::memory_order_relaxed);
    if (n < lateness->firedAt.size()) lateness->firedAt[n] = platform::clock::nowMicros();
    lateness->count.store(n + 1, std::memory_order_release);
}

void BM_TimerLateness(benchmark::State& state) {
    const int seconds = int(state.range(0));
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread busy([&] {  // another core kept busy, as a child's other programs might
            volatile uint64_t spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
        });
        Lateness lateness;
        lateness.firedAt.resize(size_t(seconds) * 1000 + 100);
        timeBeginPeriod(1);
        uint64_t start = platform::clock::nowMicros();
        UINT id = timeSetEvent(1, 0, recordFiring, DWORD_PTR(&lateness), TIME_PERIODIC);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        timeKillEvent(id);
        timeEndPeriod(1);
        stop = true;
        busy.join();

        size_t n = std::min(lateness.count.load(std::memory_order_acquire), lateness.firedAt.size());
        std::vector<double> late(n);
        for (size_t k = 0; k < n; k++) late[k] = double(lateness.firedAt[k] - (start + (k + 1) * 1000)) / 1000.0;
        std::sort(late.begin(), late.end());
        state.counters["fired"] = double(n);
        state.counters["p50_ms"] = n ? late[n / 2] : 0;
        state.counters["p99_ms"] = n ? late[n * 99 / 100] : 0;
        state.counters["max_ms"] = n ? late.back() : 0;
    }
}
BENCHMARK(BM_TimerLateness)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

double processCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Opened first, so its figure includes loading the soundfont.
void BM_SynthFirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        HMIDIOUT hMidiOut = nullptr;
        auto begin = std::chrono::steady_clock::now();
        MMRESULT result = midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        if (result != MMSYSERR_NOERROR) {
            state.SkipWithError("no software synthesizer (soundfont missing?)");
            return;
        }
        state.counters["open_ms"] = ms;
        midiOutClose(hMidiOut);
    }
}
BENCHMARK(BM_SynthFirstOpen)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SynthReopen(benchmark::State& state) {
    for (auto _ : state) {
        HMIDIOUT hMidiOut = nullptr;
        if (midiOutOpen(&hMidiOut, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
            state.SkipWithError("no software synthesizer");
            return;
        }
        midiOutClose(hMidiOut);
    }
}
BENCHMARK(BM_SynthReopen)->Unit(benchmark::kMillisecond);

// The delivered tune on the synthesizer, with a thread pulling the mix at the audio device's
// pace (10 ms blocks), for state.range(0) seconds.
void BM_Playing(benchmark::State& state) {
    const int seconds = int(state.range(0));
    std::string tune = std::string(TW_SOURCE_DIR) + "/data/twell4.mid";
    for (auto _ : state) {
        double residentBefore = residentMegabytes();
        MidiMessages.objFile.hMidiOut = OpenMidiOut(0);
        if (MidiMessages.objFile.hMidiOut == nullptr || !MidiMessages.User_Playfile(tune.c_str())) {
            state.SkipWithError("cannot play the tune on the synthesizer");
            return;
        }
        std::atomic<bool> stop{false};
        std::thread audio([&] {
            std::vector<int16_t> block(2 * platform::mixer::kRate / 100);
            auto next = std::chrono::steady_clock::now();
            while (!stop) {
                platform::mixer::render(block.data(), platform::mixer::kRate / 100);
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });
        double cpuBefore = processCpuSeconds();
        auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        double cpu = processCpuSeconds() - cpuBefore;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["resident_MB"] = residentMegabytes();
        state.counters["music_MB"] = residentMegabytes() - residentBefore;  // meaningful when run alone
        stop = true;
        audio.join();
        MidiMessages.User_Closedevice();
    }
}
BENCHMARK(BM_Playing)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
