// What GDI costs the program per frame: the page drawn from its 8-bit buffer (every frame of
// a fill or a wipe), a whole-screen copy (every composed paint), the intro's 8x8 tiling, a
// print tile enlarged, and a line of text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/win32.h"

namespace {

// A memory DC with its own bitmap selected, both owned by this object.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    Canvas(int w, int h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        // A bitmap cannot be deleted while a DC holds it, so the DC's first one goes back before
        // either is destroyed.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

// The colour table follows the header directly, as in a BITMAPINFO with room for 256 entries,
// which is what lets the calls below cast it.
struct PageInfo {
    BITMAPINFOHEADER header{};
    RGBQUAD colors[256]{};
};

void BM_StretchDIBitsPage(benchmark::State& state) {
    Canvas screen(800, 600);
    PageInfo info;
    // 660 is a multiple of 4, so the rows need no padding and 660 * 460 bytes hold the image; the
    // zero colour count means the full 256.
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 660, 460, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) info.colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    std::vector<uint8_t> page(660 * 460);
    // 31 shares no factor with 226, so the indexes run through all of 0 to 225 before repeating,
    // and neighbours differ: pixels 0, 1 and 8 get 0, 31 and 22.
    for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t(i * 31 % 226);
    for (auto _ : state) {
        // Source and target sizes match, so nothing is scaled; 70 centres the page both ways, (800
        // - 660) / 2 and (600 - 460) / 2.
        StretchDIBits(screen.dc, 70, 70, 660, 460, 0, 0, 660, 460, page.data(),
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 660 * 460);
}
BENCHMARK(BM_StretchDIBitsPage)->Unit(benchmark::kMicrosecond);

void BM_StretchDIBitsPrintedPage(benchmark::State& state) {
    // Print mode 0 on a 300 dpi A4 page: the framed 468x668 picture enlarged to 1754 x 2504.
    Canvas page(2480, 3508);
    PageInfo info;
    info.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 468, 668, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // One index everywhere and a colour table left at zero make the whole picture black.
    std::vector<uint8_t> bits(468 * 668, 56);
    for (auto _ : state) {
        StretchDIBits(page.dc, 363, 501, 1754, 2504, 0, 0, 468, 668, bits.data(),
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchDIBitsPrintedPage)->Unit(benchmark::kMillisecond);

void BM_BitBltScreen(benchmark::State& state) {
    Canvas source(800, 600), screen(800, 600);
    for (auto _ : state) {
        BitBlt(screen.dc, 0, 0, 800, 600, source.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_BitBltScreen)->Unit(benchmark::kMicrosecond);

void BM_TileIntroScreen(benchmark::State& state) {
    Canvas tile(8, 8), screen(800, 600);
    for (auto _ : state) {
        // 100 tiles across and 75 down divide the screen exactly, so one iteration is 7,500 small
        // copies.
        for (int y = 0; y < 600; y += 8)
            for (int x = 0; x < 800; x += 8) BitBlt(screen.dc, x, y, 8, 8, tile.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TileIntroScreen)->Unit(benchmark::kMicrosecond);

void BM_StretchBltPrintTile(benchmark::State& state) {
    // Print mode 2 at 600 dpi: a 20x20 square enlarged 8 times, 1,000 times per page.
    Canvas band(500, 400), tile(160, 160);
    for (auto _ : state) {
        StretchBlt(tile.dc, 0, 0, 160, 160, band.dc, 40, 20, 20, 20, SRCCOPY);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltPrintTile)->Unit(benchmark::kMicrosecond);

void BM_DrawTextLine(benchmark::State& state) {
    Canvas screen(800, 600);
    HFONT font = CreateFontA(-13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    HGDIOBJ old = SelectObject(screen.dc, font);
    SetBkMode(screen.dc, TRANSPARENT);
    const char* text = "Choose the way your pages are printed.";
    RECT r{10, 10, 500, 40};
    for (auto _ : state) {
        // The -1 has the length taken from the terminating zero, and DT_VCENTER takes effect only
        // together with DT_SINGLELINE.
        DrawTextA(screen.dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        benchmark::ClobberMemory();
    }
    SelectObject(screen.dc, old);
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
