// The audio output's costs: mixing one device buffer, starting an effect, decoding an image the
// first time, and how long a started effect waits before the device plays it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/backend/sdl/sdl_audio.h"
#include "platform/mm/wave_decoder.h"
#include "platform/mm/mixer.h"
#include "platform/win32.h"

namespace {

constexpr int kDeviceFrames = 512;

// A 0.45 s effect of the program's kind: 22050 Hz mono.
std::vector<unsigned char> makeEffect(int bits, int samples = 9923) {
    const int bytes = bits / 8;
    const uint32_t dataBytes = uint32_t(samples * bytes);
    std::vector<unsigned char> w(44 + dataBytes);
    auto set = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w[at + i] = (v >> (8 * i)) & 0xFF;
    };
    for (int i = 0; i < 4; ++i) w[i] = "RIFF"[i], w[8 + i] = "WAVE"[i], w[12 + i] = "fmt "[i], w[36 + i] = "data"[i];
    set(4, 36 + dataBytes, 4);
    set(16, 16, 4);
    set(20, 1, 2);
    set(22, 1, 2);
    set(24, 22050, 4);
    set(28, 22050u * bytes, 4);
    set(32, bytes, 2);
    set(34, bits, 2);
    set(40, dataBytes, 4);
    for (int i = 0; i < samples; ++i) {
        double v = 0.4 * std::sin(i * 0.125);
        if (bits == 8) w[44 + i] = (unsigned char)std::lround(128 + 127 * v);
        else set(44 + 2 * size_t(i), uint16_t(int16_t(std::lround(32767 * v))), 2);
    }
    return w;
}

void BM_MixBlock_Silent(benchmark::State& state) {
    std::vector<int16_t> out(2 * kDeviceFrames);
    for (auto _ : state) {
        platform::mixer::render(out.data(), kDeviceFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock_Silent);

// The effect voice looping, plus a stand-in for the synthesizer adding a block of its own.
void BM_MixBlock_EffectAndSynth(benchmark::State& state) {
    auto effect = makeEffect(16);
    PlaySoundA(reinterpret_cast<LPCSTR>(effect.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_LOOP);
    int synth = platform::mixer::addSource([](float* stereo, int frames) {
        for (int i = 0; i < 2 * frames; ++i) stereo[i] += 0.3f * float(i & 7) / 7.0f;
        return true;
    });
    std::vector<int16_t> out(2 * kDeviceFrames);
    for (auto _ : state) {
        platform::mixer::render(out.data(), kDeviceFrames);
        benchmark::DoNotOptimize(out.data());
    }
    platform::mixer::removeSource(synth);
    PlaySoundA(nullptr, nullptr, 0);
}
BENCHMARK(BM_MixBlock_EffectAndSynth);

// What a fill pays to start its sound once the image is known.
void BM_PlaySound_Cached(benchmark::State& state) {
    auto effect = makeEffect(8);
    PlaySoundA(reinterpret_cast<LPCSTR>(effect.data()), nullptr, SND_MEMORY | SND_ASYNC);
    std::vector<int16_t> out(2 * 64);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlaySoundA(reinterpret_cast<LPCSTR>(effect.data()), nullptr, SND_MEMORY | SND_ASYNC));
        platform::mixer::render(out.data(), 64);  // let the voice take the request
    }
    PlaySoundA(nullptr, nullptr, 0);
}
BENCHMARK(BM_PlaySound_Cached);

// The one-off cost of the first play of an effect: SDL reads and resamples it.
void BM_DecodeFirstPlay(benchmark::State& state) {
    auto effect = makeEffect(int(state.range(0)));
    std::vector<float> samples;
    size_t extent = 0;
    std::string error;
    for (auto _ : state) {
        platform::wave::decodeWave(effect.data(), platform::mixer::kRate, state.range(1) != 0, samples, extent, error);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_DecodeFirstPlay)->Args({8, 0})->Args({16, 0})->Args({16, 1})->Unit(benchmark::kMicrosecond);

// From PlaySoundA to the mix handing the sound's first sample to the device, on SDL's dummy
// driver (it pulls at the real pace); the device's own buffer adds its length on top.
void BM_PlaySoundToFirstSample(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::atomic<int64_t> heardAt{0};
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    platform::sdl::openAudioDevice(platform::mixer::kRate, [&](platform::AudioLane lane, int16_t* frames, int count) {
        const bool sounding = platform::mixer::renderLane(lane, frames, count);
        if (heardAt.load() == 0)
            for (int i = 0; i < 2 * count; ++i)
                if (frames[i] != 0) {
                    heardAt.store(now());
                    break;
                }
        return sounding;
    });
    const double bufferMs = platform::sdl::audioBufferFrames() * 1000.0 / platform::mixer::kRate;
    auto effect = makeEffect(16);
    for (auto _ : state) {
        heardAt.store(0);
        const int64_t start = now();
        PlaySoundA(reinterpret_cast<LPCSTR>(effect.data()), nullptr, SND_MEMORY | SND_ASYNC);
        while (heardAt.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        state.SetIterationTime(double(heardAt.load() - start) / 1e6);
        PlaySoundA(nullptr, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // let the fade end
    }
    state.counters["device_buffer_ms"] = bufferMs;
    platform::sdl::closeAudioDevice();
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_PlaySoundToFirstSample)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
