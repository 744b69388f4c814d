// The message loop's costs that the animations pay: PeekMessageA on an empty queue (once per
// pixel of a fill) and presenting one 800x600 frame to the display (once per frame; needs a
// display, e.g. Xvfb, else it is skipped).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/backend/backend.h"
#include "platform/testing/testing.h"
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

void PresentFrame(benchmark::State& state, bool fullScreen) {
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
    platform::Surface frame(800, 600, 0x336699);
    uint32_t n = 0;
    for (auto _ : state) {
        frame.pixels[n++ % frame.pixels.size()] ^= 0xFFFFFF;
        backend->present(frame);
    }
    backend->close();
}
BENCHMARK_CAPTURE(PresentFrame, window, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Scaled over the whole display (run it on a display larger than 800x600).
BENCHMARK_CAPTURE(PresentFrame, full_screen, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
