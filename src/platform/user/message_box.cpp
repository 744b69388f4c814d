// Message boxes, drawn inside the program's screen (a full-screen program has no desktop
// behind it): a caption bar, an icon, the text and the classic buttons, run by the modal loop.
// The buttons speak the family's language, and so do the program's own English texts given
// here (texts from the string table are in that language already).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/language.h"
#include "platform/user/box_frame.h"
#include "platform/user/box_text.h"
#include "platform/user/modal.h"
#include "platform/user/window.h"

namespace platform {
namespace {

// Each box goes one way through showBox: it picks the buttons, lets the backend answer in place of
// a person, and otherwise measures the text, lays out a window and waits in runModal. The Box on
// showBox's stack carries what boxProc paints and how it treats a cancel, reached through the
// window's user data. boxProc turns a button press or a close into endModal, whose result becomes
// the return value. MessageBoxA and MessageBoxW differ only in how they bring text and caption
// into shape first. MessageBeep stands apart and plays a chime built in memory.
constexpr int kCaptionHeight = box::kCaptionHeight;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;
constexpr int kMargin = 18;
constexpr int kIconSize = 36;
constexpr int kTextWidth = 460;    // the widest a line of text may be
constexpr int kScreenMargin = 8;   // kept clear between a box and the screen's edge

// Lives on showBox's stack while the window holds a plain pointer to it, so it must outlast the
// modal loop.
struct Box {
    std::string caption;
    std::u16string text;  // drawn by the box itself, so that it may hold any letter
    // In client coordinates; filled in after the window exists but before it is shown, so the
    // first paint finds it set.
    RECT textRect{};
    UINT type = 0;
    HFONT font = nullptr;
    HFONT captionFont = nullptr;
    bool hasCancel = false;
};

struct ButtonSpec {
    int id;
    std::string label;
};

// Buttons in left-to-right order, never an empty list. The first one matters: showBox gives it the
// focus, makes it the default and returns its id if no window can be made. An unlisted type gets
// OK alone.
std::vector<ButtonSpec> buttonsFor(UINT type) {
    using language::translateAnsi;
    const ButtonSpec ok{IDOK, translateAnsi("platform", "OK")}, cancel{IDCANCEL, translateAnsi("platform", "Cancel")},
        retry{IDRETRY, translateAnsi("platform", "&Retry")}, yes{IDYES, translateAnsi("platform", "&Yes")},
        no{IDNO, translateAnsi("platform", "&No")};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_RETRYCANCEL: return {retry, cancel};
    case MB_YESNO: return {yes, no};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, translateAnsi("platform", "&Abort")}, retry, {IDIGNORE, translateAnsi("platform", "&Ignore")}};
    default: return {ok};
    }
}

// FillRect leaves out the right and bottom edges, so a rectangle from x - 2 to x + 2 is exactly 4
// pixels wide.
void fill(HDC hdc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// Every object selected here is put back before its brush or pen is deleted, because GDI must not
// lose an object that a DC still holds.
void drawIcon(HDC hdc, int x, int y, UINT type) {
    UINT icon = type & MB_ICONMASK;
    if (!icon) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(60, 40, 20));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HBRUSH body;
    if (icon == MB_ICONEXCLAMATION) {
        body = CreateSolidBrush(RGB(250, 200, 40));
        HGDIOBJ ob = SelectObject(hdc, body);
        POINT tri[3] = {{x + kIconSize / 2, y}, {x + kIconSize, y + kIconSize - 2}, {x, y + kIconSize - 2}};
        Polygon(hdc, tri, 3);
        SelectObject(hdc, ob);
        fill(hdc, RECT{x + kIconSize / 2 - 2, y + 10, x + kIconSize / 2 + 2, y + 24}, RGB(40, 30, 20));
        fill(hdc, RECT{x + kIconSize / 2 - 2, y + 27, x + kIconSize / 2 + 2, y + 31}, RGB(40, 30, 20));
    } else {
        // Any icon other than the exclamation and the error, the question included, becomes the
        // blue disc with an "i".
        COLORREF c = icon == MB_ICONERROR ? RGB(210, 50, 40) : RGB(60, 120, 210);
        body = CreateSolidBrush(c);
        HGDIOBJ ob = SelectObject(hdc, body);
        POINT disc[32];
        for (int i = 0; i < 32; ++i) {
            // The circle is a polygon of 32 points, 11.25 degrees apart: i = 0 gives (x + 36, y +
            // 18), and i = 8 gives (x + 18, y + 36).
            double a = i * 2 * 3.14159265358979 / 32;
            disc[i] = POINT{LONG(std::lround(x + kIconSize / 2.0 + kIconSize / 2.0 * std::cos(a))),
                            LONG(std::lround(y + kIconSize / 2.0 + kIconSize / 2.0 * std::sin(a)))};
        }
        Polygon(hdc, disc, 32);
        SelectObject(hdc, ob);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        ob = SelectObject(hdc, white);
        // Without the null pen the white cross would get the brown outline still selected for the
        // disc.
        HGDIOBJ op = SelectObject(hdc, GetStockObject(NULL_PEN));
        int c0 = kIconSize / 2;
        if (icon == MB_ICONERROR) {
            // Two slanted bars that cross at the disc's centre, (x + 18, y + 18).
            POINT a[4] = {{x + 9, y + 12}, {x + 12, y + 9}, {x + 27, y + 24}, {x + 24, y + 27}};
            POINT b[4] = {{x + 24, y + 9}, {x + 27, y + 12}, {x + 12, y + 27}, {x + 9, y + 24}};
            Polygon(hdc, a, 4);
            Polygon(hdc, b, 4);
        } else {
            fill(hdc, RECT{x + c0 - 2, y + 15, x + c0 + 2, y + 28}, RGB(255, 255, 255));
            fill(hdc, RECT{x + c0 - 2, y + 8, x + c0 + 2, y + 12}, RGB(255, 255, 255));
        }
        SelectObject(hdc, op);
        SelectObject(hdc, ob);
        DeleteObject(white);
    }
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    DeleteObject(body);
}

LRESULT CALLBACK boxProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Window* w = windows::find(h);
    // Null for messages that arrive during creation, since showBox stores the pointer only after
    // CreateWindowExA returns; hence the checks on box below.
    Box* box = w ? reinterpret_cast<Box*>(w->userData) : nullptr;
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc && box) {
            RECT r;
            GetClientRect(h, &r);
            box::drawFrame(hdc, r, box->caption.c_str(), box->captionFont);
            drawIcon(hdc, kMargin, kCaptionHeight + kMargin, box->type);
            HGDIOBJ old = SelectObject(hdc, box->font);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, box::kText);
            RECT tr = box->textRect;
            DrawTextW(hdc, box->text.c_str(), int(box->text.size()), &tr, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(hdc, old);
        }
        EndPaint(h, &ps);
        return 0;
    }
    case WM_COMMAND: {
        // Both a button's own id and a cancel from the keyboard or WM_CLOSE arrive here. With Yes
        // and No only, a cancel is swallowed and the box stays up; with OK alone it counts as OK.
        int id = LOWORD(wp);
        if (id == IDCANCEL && box && !box->hasCancel) {
            // Escape closes a box without Cancel only when it has a single OK button.
            if ((box->type & MB_TYPEMASK) != MB_OK) return 0;
            id = IDOK;
        }
        endModal(h, id);
        return 0;
    }
    case WM_CLOSE:
        // Sent on as a Cancel press, so closing obeys the same rule as Escape.
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

void ensureClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = boxProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TwMessageBox";
    RegisterClassA(&wc);  // refused harmlessly when already registered
}

int showBox(HWND owner, const std::u16string& text, const std::string& title, UINT type) {
    auto buttons = buttonsFor(type);
    // A nonzero answer from the backend is returned at once, before any font or window is made, so
    // nothing needs freeing on this path. Zero means the box is shown.
    if (hasBackend())
        if (int answer = backend().answerMessageBox(language::fromWide(CP_ACP, text), language::fromWide(CP_UTF8, text), title, type,
                                                    buttons.front().id))
            return answer;

    ensureClass();
    Box box;
    box.caption = title;
    box.type = type;
    box.font = box::makeFont(false);
    box.captionFont = box::makeFont(true);
    for (auto& b : buttons)
        if (b.id == IDCANCEL) box.hasCancel = true;

    // Measure the text to size the box: at most 460 pixels wide, wrapped.
    int iconSpace = (type & MB_ICONMASK) ? kIconSize + kMargin : 0;
    RECT tr{0, 0, kTextWidth, 0};
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ of = SelectObject(measure, box.font);
    // The broken-up text is kept in the box, so that what is measured here is exactly what
    // WM_PAINT draws.
    box.text = box::breakLongWords(measure, text, kTextWidth);
    DrawTextW(measure, box.text.c_str(), int(box.text.size()), &tr, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    int textW = std::max<int>(tr.right - tr.left, 120), textH = std::max<int>(tr.bottom - tr.top, 20);
    // Buttons are as wide as the longest label needs, and never narrower than the classic 96.
    int buttonW = kButtonWidth;
    for (auto& b : buttons) {
        RECT br{0, 0, 0, 0};
        DrawTextA(measure, b.label.c_str(), -1, &br, DT_CALCRECT | DT_SINGLELINE);
        // The label gets 24 pixels of room: one 80 wide makes all buttons 104, one 60 wide leaves
        // them at 96.
        buttonW = std::max<int>(buttonW, br.right - br.left + 24);
    }
    SelectObject(measure, of);
    DeleteDC(measure);
    // Gaps of 12 lie between buttons only: three of 96 take 288 + 24 = 312.
    int buttonsW = int(buttons.size()) * buttonW + (int(buttons.size()) - 1) * 12;
    int width = std::max(kMargin * 2 + iconSpace + textW, kMargin * 2 + buttonsW);
    // However much it says, the box stays on the screen; text past its foot is cut off.
    width = std::min(width, 800 - 2 * kScreenMargin);
    textW = std::min(textW, width - kMargin * 2 - iconSpace);
    // The subtracted part is everything in the height but the text, so a capped text gives a box
    // of exactly 584, with 8 pixels free above and below.
    textH = std::min(textH, 600 - 2 * kScreenMargin - (kCaptionHeight + 3 * kMargin + kButtonHeight));
    int bodyH = std::max(textH, (type & MB_ICONMASK) ? kIconSize : 0);
    int height = kCaptionHeight + kMargin + bodyH + kMargin + kButtonHeight + kMargin;
    int x = (800 - width) / 2, y = (600 - height) / 2;

    std::vector<HWND> disabled;
    if (type & (MB_TASKMODAL | MB_SYSTEMMODAL)) {
        // Only windows enabled now are noted, so one that was already disabled stays so
        // afterwards. The owner is left out because runModal disables it.
        for (HWND t : windows::topLevels())
            if (t != owner && IsWindowEnabled(t)) disabled.push_back(t);
        for (HWND t : disabled) EnableWindow(t, FALSE);
    }

    // Created without WS_VISIBLE, so nothing shows until the text rectangle and the buttons are in
    // place.
    HWND dlg = CreateWindowExA(WS_EX_TOPMOST, "TwMessageBox", title.c_str(), WS_POPUP, x, y, width, height,
                               owner, nullptr, nullptr, nullptr);
    int result = buttons.front().id;
    if (dlg) {
        SetWindowLongPtrA(dlg, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
        // Text shorter than the icon is centred beside it: 20 high against 36 starts 8 pixels
        // lower.
        const int textTop = kCaptionHeight + kMargin + (bodyH - textH) / 2;
        box.textRect = RECT{kMargin + iconSpace, textTop, kMargin + iconSpace + textW + 4, textTop + textH};
        int bx = (width - buttonsW) / 2, by = height - kMargin - kButtonHeight;
        HWND first = nullptr;
        for (auto& b : buttons) {
            // For a child window the menu argument is its id, which comes back in the low word of
            // WM_COMMAND.
            HWND bh = CreateWindowExA(0, "button", b.label.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                      bx, by, buttonW, kButtonHeight, dlg, reinterpret_cast<HMENU>(intptr_t(b.id)),
                                      nullptr, nullptr);
            SendMessageA(bh, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), 0);
            if (!first) first = bh;
            bx += buttonW + 12;
        }
        if (Window* w = windows::find(dlg)) w->defaultButton = first;
        ShowWindow(dlg, SW_SHOW);
        SetFocus(first);
        result = int(runModal(dlg, owner));
    }
    for (HWND t : disabled) EnableWindow(t, TRUE);
    // The buttons and WM_PAINT use these fonts for as long as the loop runs, so they can go only
    // now.
    DeleteObject(box.font);
    DeleteObject(box.captionFont);
    return result;
}

}  // namespace

}  // namespace platform

using namespace platform;

// A null caption becomes the translated "Error" and a null text an empty one. Translation works on
// code page text, so it comes before the widening.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string title =
        caption ? language::translateAnsi("", caption) : language::translateAnsi("platform", "Error");
    return showBox(owner, language::toWide(CP_ACP, language::translateAnsi("", text ? text : "")), title, type);
}

// Unlike MessageBoxA, this looks up no translation for the text or a given caption.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    // The caption is the program's own word, drawn in the code page like every caption bar.
    const std::string title = caption ? language::fromWide(CP_ACP, caption) : language::translateAnsi("platform", "Error");
    return showBox(owner, text ? std::u16string(text) : std::u16string(), title, type);
}

BOOL MessageBeep(UINT) {
    // A soft two-note chime on the effect voice, made once.
    static std::vector<unsigned char> wave = [] {
        // 22050 * 22 / 100 = 4851 samples, or 0.22 seconds; at two bytes each, after a 44-byte WAV
        // header, the buffer holds 9746 bytes.
        const int rate = 22050, n = rate * 22 / 100;
        std::vector<unsigned char> w(44 + n * 2);
        // WAV fields are little-endian, so the bytes are written one by one, lowest first.
        auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) w[at + i] = (v >> (8 * i)) & 0xFF; };
        auto put16 = [&](size_t at, uint16_t v) { w[at] = v & 0xFF; w[at + 1] = v >> 8; };
        std::copy_n("RIFF", 4, w.begin());
        put32(4, uint32_t(36 + n * 2));
        std::copy_n("WAVEfmt ", 8, w.begin() + 8);
        put32(16, 16);
        // PCM, one channel; further down, 2 bytes per sample frame and 16 bits per sample.
        put16(20, 1);
        put16(22, 1);
        put32(24, rate);
        put32(28, rate * 2);
        put16(32, 2);
        put16(34, 16);
        std::copy_n("data", 4, w.begin() + 36);
        put32(40, uint32_t(n * 2));
        for (int i = 0; i < n; ++i) {
            double t = double(i) / rate, f = i < n / 2 ? 880.0 : 1174.66;
            // The volume rises over the first 5 ms (t * 200 reaches 1), then decays. The decay
            // starts afresh at 0.11 s, where the second note begins. The peak of about 6000 stays
            // well inside 16 bits.
            double env = std::min(1.0, t * 200) * std::exp(-6.0 * (i < n / 2 ? t : t - 0.11));
            put16(44 + size_t(i) * 2, uint16_t(int16_t(std::lround(6000 * env * std::sin(2 * 3.14159265358979 * f * t)))));
        }
        return w;
    }();
    return PlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_MEMORY | SND_ASYNC);
}
