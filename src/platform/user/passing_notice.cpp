// The passing notice (passing_notice.h): a disabled pop-up in the look of the platform's boxes,
// destroyed by its own timer.
#include "platform/user/passing_notice.h"

#include <algorithm>

#include "platform/kernel/language.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/box_frame.h"

namespace platform::notice {
namespace {

constexpr int kWidth = 600;
constexpr int kMargin = 14;
constexpr int kLineHeight = 22;
constexpr int kBottom = 522;  // just inside the page's lower edge, clear of the frame's buttons
constexpr UINT_PTR kTimerId = 1;

HWND shown = nullptr;
HFONT font = nullptr;
std::u16string words;  // the shown notice's, drawn by itself so that they may hold any letter

ServiceReset resetHook([] {
    shown = nullptr;  // the window and the font went with the test's platform
    font = nullptr;
    words.clear();
});

LRESULT CALLBACK noticeProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) {
            RECT r;
            GetClientRect(h, &r);
            box::drawPlain(hdc, r);
            HGDIOBJ old = SelectObject(hdc, font);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, box::kText);
            const int length = h == shown ? int(words.size()) : 0;
            RECT t{kMargin, 0, r.right - kMargin, 0};
            DrawTextW(hdc, words.c_str(), length, &t, DT_CENTER | DT_NOPREFIX | DT_CALCRECT);
            const int tall = t.bottom - t.top;
            t = RECT{kMargin, (r.bottom - tall) / 2, r.right - kMargin, (r.bottom - tall) / 2 + tall};
            DrawTextW(hdc, words.c_str(), length, &t, DT_CENTER | DT_NOPREFIX);
            SelectObject(hdc, old);
        }
        EndPaint(h, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wp == kTimerId) DestroyWindow(h);
        return 0;
    case WM_DESTROY:
        KillTimer(h, kTimerId);
        if (shown == h) shown = nullptr;
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace

void pass(HWND owner, const std::string& lines) {
    if (shown) DestroyWindow(shown);
    words = language::toWide(CP_UTF8, lines);
    WNDCLASSA wc{};
    wc.lpfnWndProc = noticeProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TwPassingNotice";
    RegisterClassA(&wc);  // refused harmlessly when already registered
    if (!font) font = box::makeFont(false);
    const int rows = 1 + int(std::count(lines.begin(), lines.end(), '\n'));
    const int height = 2 * kMargin + rows * kLineHeight - 8;
    shown = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "TwPassingNotice",
                            language::utf8ToAnsi(lines).c_str(), WS_POPUP | WS_DISABLED, (800 - kWidth) / 2,
                            kBottom - height, kWidth, height, owner, nullptr, nullptr, nullptr);
    if (!shown) return;
    SetTimer(shown, kTimerId, kPassingMs, nullptr);
    ShowWindow(shown, SW_SHOW);
}

HWND passing() { return shown; }

std::u16string passingWords() { return shown ? words : std::u16string(); }

}  // namespace platform::notice
