// What a child waits for when a dialog opens: the template built from its table, and the
// whole opening of each dialog until its first complete paint (bitmaps loaded and drawn,
// controls and text painted) and its closing, on the headless platform.
#include <benchmark/benchmark.h>

#include "furniture/DialogTemplates.h"
#include "furniture/SkinnedDialogs.h"
#include "platform/testing/testing.h"
#include "shell/Startup.h"

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

HWND start() {
    platform::testing::resetPlatform();
    hInst = GetModuleHandleA(nullptr);
    FillControlTables();
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "BenchOwner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "BenchOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                           nullptr);
}

void BuildTemplate(benchmark::State& state) {
    start();
    for (auto _ : state) {
        HGLOBAL h = BuildDialogTemplate(DLG_ABOUT);
        benchmark::DoNotOptimize(h);
        GlobalFree(h);
    }
}
BENCHMARK(BuildTemplate);

// The modal loop goes idle only once everything is painted: that is where it is closed.
void OpenPaintClose(benchmark::State& state) {
    HWND owner = start();
    const int dialog = int(state.range(0));
    DLGPROC procs[] = {InfoDlgProc, PrintOptionsDlgProc, AboutDlgProc, EndingDlgProc};
    platform::testing::onModalIdle([](HWND dlg) { EndDialog(dlg, IDOK); });
    for (auto _ : state) RunDialog(owner, dialog, procs[dialog], 0);
    platform::testing::onModalIdle(nullptr);
    const char* names[] = {"Info", "Printing Options", "About", "Ending"};
    state.SetLabel(names[dialog]);
}
BENCHMARK(OpenPaintClose)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
