// What printing a page costs: the whole job of each print mode on A4 at 300 dpi into a PDF
// file (dialog answered at once, page drawn, PDF written and saved), and the PDF writing alone.
// Counters: the PDF's size and the process's peak resident memory.
#include <fcntl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "colouring/ControlPanel.h"
#include "page/PageImage.h"
#include "platform/print/drivers.h"
#include "platform/testing/testing.h"
#include "print/Print.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "support.h"

namespace fs = std::filesystem;
using namespace platform::testing;

namespace {

// The program on its first page, coloured in stripes so that colours meet the outlines.
struct Program {
    TempDir dir;
    Program() {
        resetPlatform();
        for (const char* n : {"dogwood.TW4", "holly.TW4", "pansies.TW4", "prickly.TW4", "weeping.tw4", "buy_me4.TW4"})
            fs::copy_file(sourcePath(std::string("data/") + n), fs::path(dir.path()) / n);
        iScreenState = SCREEN_UNPAINTED;
        RegisterMainClass(GetModuleHandleA(nullptr));
        InitInstance(GetModuleHandleA(nullptr), SW_SHOW);
        pumpMessages();
        PostMessageA(hWndMain, WM_COMMAND, IDC_OK, 0);
        pumpMessages();
        for (int i = 0; i < 660 * 460; ++i)
            if (lpDib[i] == PIXEL_BLANK && (i % 660) < 330) lpDib[i] = BYTE(1 + (i % 660) / 40 % 8 * 28 + 10);
        std::string folder = dir.path() + "/out";
        fs::create_directories(folder);
        answerPrintDialogs([folder] {
            PrintDialogAnswer a;
            a.ok = true;
            a.folder = folder;
            a.width = 2480, a.height = 3508, a.dpi = 300;
            return a;
        });
    }
    ~Program() { ShutDown(hWndMain); }
    uintmax_t clearOutput() {
        uintmax_t bytes = 0;
        for (auto& e : fs::directory_iterator(dir.path() + "/out")) {
            bytes += fs::file_size(e.path());
            fs::remove(e.path());
        }
        return bytes;
    }
};

double peakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_PrintPageJob(benchmark::State& state) {
    Program program;
    PrintMode = LONG(state.range(0));
    uintmax_t bytes = 0;
    for (auto _ : state) {
        PrintPage(hWndMain);
        state.PauseTiming();
        bytes = program.clearOutput();
        state.ResumeTiming();
    }
    state.counters["pdf_kB"] = double(bytes) / 1024.0;
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_PrintPageJob)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PdfWriterPage(benchmark::State& state) {
    Program program;
    PrintMode = 0;
    PrintPage(hWndMain);
    const platform::Surface page = lastPrintedPage();
    std::string path = program.dir.path() + "/out/bench.pdf";
    for (auto _ : state) {
        std::string error;
        auto writer = platform::printing::createPdfWriter(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
                                                          595.3, 841.9, "bench", error);
        writer->addPage(page, 300, nullptr);
        writer->finish(error);
    }
    state.counters["pdf_kB"] = double(fs::file_size(path)) / 1024.0;
}
BENCHMARK(BM_PdfWriterPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
