// The message loop's costs that the animations pay: PeekMessageA on an empty queue (once per
// pixel of a fill) and presenting one 800x600 frame to the display (once per frame; needs a
// display, e.g. Xvfb, else it is skipped).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/testing/testing.h"
#include "platform/backend/sdl/letterbox_scaler.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/win32.h"

namespace {

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

HWND MakeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "BenchMain";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "BenchMain", "Tintwell 4", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(h, SW_SHOW);
    platform::testing::pumpMessages();
    return h;
}

void PeekEmptyQueue(benchmark::State& state) {
    platform::testing::resetPlatform();
    MakeWindow();
    MSG msg;
    for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}
BENCHMARK(PeekEmptyQueue);

// Presents alternate between two frames that differ everywhere (full) or in one 200x150
// rectangle, as a step of the fill changes (fill).
void PresentFrame(benchmark::State& state, bool fullScreen, bool fillOnly) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    auto backend = platform::makeSdlBackend();
    std::string error;
    if (!backend->open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (fullScreen) backend->enterFullScreen();
    backend->show(true);
    // Let the window manager and the display settle the window's size first.
    for (int i = 0; i < 20; ++i) {
        platform::InputEvent e;
        while (backend->pollEvent(e)) {
        }
        backend->waitEvent(10000);
    }
    platform::Surface frames[2] = {platform::Surface(800, 600, 0x336699), platform::Surface(800, 600, 0x336699)};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            bool inFill = x >= 300 && x < 500 && y >= 220 && y < 370;
            if (!fillOnly || inFill) frames[1].pixels[size_t(y) * 800 + x] = 0xFFCC00 ^ uint32_t(x * 7 + y);
        }
    backend->present(frames[0]);
    uint32_t n = 0;
    for (auto _ : state) backend->present(frames[++n % 2]);
    backend->close();
}
// The scaler's own work for one whole frame, no display needed.
void ScaleFrame(benchmark::State& state) {
    platform::LetterboxScaler scaler;
    scaler.configure(800, 600, int(state.range(0)), int(state.range(1)));
    platform::Surface frame(800, 600, 0x336699), out(int(state.range(0)), int(state.range(1)));
    for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
    for (auto _ : state) {
        scaler.scale(frame.pixels.data(), out.pixels.data(), out.width, scaler.picture());
        benchmark::DoNotOptimize(out.pixels.data());
    }
}
BENCHMARK(ScaleFrame)->Args({1920, 1080})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(PresentFrame, window, false, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Scaled over the whole display (run it on a display larger than 800x600).
BENCHMARK_CAPTURE(PresentFrame, full_screen/full, true, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(PresentFrame, full_screen/fill, true, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
