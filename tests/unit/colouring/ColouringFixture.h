// Pages made in the test, drawn as text, and a bare main window for the fill and the wipe to
// draw on. A page's buffers sit between guard bytes, so a write outside the page shows.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/ProgramState.h"
#include "colouring/RandomGen.h"
#include "music/Waves.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "platform/kernel/clock.h"
#include "platform/testing/testing.h"
#include "support.h"
#include "platform/win32.h"
#include "shell/Startup.h"

namespace colourtest {

// When tick k of the system clock (1/64 s) begins, in microseconds: the clock counts whole ms.
constexpr uint64_t tickStart(int k) { return (uint64_t(k) * 1000 + 63) / 64 * 1000; }
constexpr BYTE kGuard = 0xA5;
constexpr size_t kGuardBytes = 64;

// '#' line, '.' blank, 'a'-'z' the colours 1-26, 'X' colour 29 (the tests' fill colour).
inline BYTE pixelOf(char c)
{
    if (c == '#')
        return PIXEL_LINE;
    if (c == '.')
        return PIXEL_BLANK;
    if (c == 'X')
        return 29;
    return BYTE(c - 'a' + 1);
}
inline char charOf(BYTE v)
{
    if (v == PIXEL_LINE)
        return '#';
    if (v == PIXEL_BLANK)
        return '.';
    if (v == 29)
        return 'X';
    if (v >= 1 && v <= 26)
        return char('a' + v - 1);
    return '?';
}

// Owns the page image and the wipe's mask that lpDib and lpDibClear point into while it lives.
class FixturePage {
public:
    FixturePage(int w, int h, BYTE fill = PIXEL_BLANK)
        : w_(w), h_(h), dib_(size_t(w) * h + 2 * kGuardBytes, kGuard), mask_(dib_.size(), kGuard)
    {
        std::fill(dib_.begin() + kGuardBytes, dib_.end() - kGuardBytes, fill);
        lpDib = dib_.data() + kGuardBytes;
        lpDibClear = mask_.data() + kGuardBytes;
        BITMAPINFOHEADER& hd = bmiPage.bmiHeader;
        hd = BITMAPINFOHEADER{};
        hd.biSize = sizeof hd;
        hd.biWidth = w;
        hd.biHeight = h;
        hd.biPlanes = 1;
        hd.biBitCount = 8;
        hd.biCompression = BI_RGB;
    }
    explicit FixturePage(const std::vector<std::string>& rows) : FixturePage(int(rows[0].size()), int(rows.size()))
    {
        for (int y = 0; y < h_; y++)
            for (int x = 0; x < w_; x++)
                at(x, y) = pixelOf(rows[y][x]);
    }
    ~FixturePage()
    {
        lpDib = nullptr;
        lpDibClear = nullptr;
        bmiPage.bmiHeader = BITMAPINFOHEADER{};
    }
    FixturePage(const FixturePage&) = delete;
    FixturePage& operator=(const FixturePage&) = delete;

    // Page point (x, y) from the top-left: rows are stored bottom-up.
    BYTE& at(int x, int y) { return lpDib[size_t(h_ - 1 - y) * w_ + x]; }
    BYTE& maskAt(int x, int y) { return lpDibClear[size_t(h_ - 1 - y) * w_ + x]; }
    std::vector<std::string> rows()
    {
        std::vector<std::string> r(size_t(h_), std::string(size_t(w_), ' '));
        for (int y = 0; y < h_; y++)
            for (int x = 0; x < w_; x++)
                r[y][x] = charOf(at(x, y));
        return r;
    }
    size_t count(BYTE v) const
    {
        return size_t(std::count(dib_.begin() + kGuardBytes, dib_.end() - kGuardBytes, v));
    }
    bool guardsIntact() const
    {
        auto intact = [](const std::vector<BYTE>& b) {
            for (size_t i = 0; i < kGuardBytes; i++)
                if (b[i] != kGuard || b[b.size() - 1 - i] != kGuard)
                    return false;
            return true;
        };
        return intact(dib_) && intact(mask_);
    }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<BYTE> dib_, mask_;
};

// Which effect an image is: its resource id, 0 when none.
inline int waveId(const void* image)
{
    for (int id = 1; id <= NUM_WAVES; id++)
        if (image && lpWave[id] == image)
            return id;
    return 0;
}

// The sounds started so far as (kind, effect id, microseconds).
struct Heard {
    platform::testing::SoundRecord::Kind kind;
    int id;
    uint64_t at;
};
inline std::vector<Heard> heard()
{
    std::vector<Heard> out;
    for (const auto& r : platform::testing::sounds())
        out.push_back({r.kind, waveId(r.image), r.atMicros});
    return out;
}

// Messages of this number, posted to the bare main window, are counted as they are dispatched:
// the fill pumps one after every point it processes, the wipe one after every frame.
constexpr UINT WM_COUNTED = WM_USER + 0x100;
inline int nDispatched = 0;

inline LRESULT CALLBACK bareMainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COUNTED) {
        nDispatched++;
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Runs an action when the running fill or wipe pumps its first message: after the fill's first
// point, after the wipe's first frame.
class AtFirstPump {
public:
    explicit AtFirstPump(std::function<void()> action)
    {
        pending() = std::move(action);
        WNDCLASSA wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = hInst;
        wc.lpszClassName = "ColouringTestAtFirstPump";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, hInst, NULL);
        PostMessageA(hwnd_, WM_COUNTED, 0, 0);
    }
    ~AtFirstPump()
    {
        DestroyWindow(hwnd_);
        pending() = nullptr;
    }
    AtFirstPump(const AtFirstPump&) = delete;
    AtFirstPump& operator=(const AtFirstPump&) = delete;

private:
    static std::function<void()>& pending()
    {
        static std::function<void()> action;
        return action;
    }
    static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        if (m == WM_COUNTED && pending()) {
            auto action = std::move(pending());
            pending() = nullptr;
            action();
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    HWND hwnd_;
};

// A main window that only counts, the effects loaded, the shuffle bag empty, the clock at 0.
class BareWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::resetPlatform();
        ResetProgramState();
        hInst = GetModuleHandleA(NULL);
        hWndMain = makeMainWindow(bareMainProc, "ColouringTestMain");
        BuildPalette();
        ASSERT_EQ(LoadWaves(hInst), 1);
        nDispatched = 0;
        platform::testing::pumpMessages();
        platform::testing::clearSounds();
    }
    void TearDown() override
    {
        if (IsWindow(hWndMain))
            DestroyWindow(hWndMain);
        hWndMain = NULL;
    }
    static void postCounted(int n)
    {
        for (int i = 0; i < n; i++)
            PostMessageA(hWndMain, WM_COUNTED, 0, 0);
    }
    static uint64_t now() { return platform::clock::nowMicros(); }
};

}  // namespace colourtest
