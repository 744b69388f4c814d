// Draws the frame the platform's in-screen boxes share: wooden edge, cream face, orange caption
// bar with white text. Every brush it makes is deleted before it returns.
#include "platform/user/box_frame.h"

namespace platform::box {
namespace {

constexpr COLORREF kEdge = RGB(120, 84, 48);
constexpr COLORREF kCaption = RGB(232, 150, 40);

void fill(HDC hdc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

}  // namespace

HFONT makeFont(bool bold) {
    return CreateFontA(bold ? -15 : -16, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                       ANTIALIASED_QUALITY, 0, "arial");
}

void drawPlain(HDC hdc, const RECT& r) {
    fill(hdc, r, kEdge);
    fill(hdc, RECT{2, 2, r.right - 2, r.bottom - 2}, kFace);
}

void drawFrame(HDC hdc, const RECT& r, const char* caption, HFONT captionFont) {
    drawPlain(hdc, r);
    fill(hdc, RECT{2, 2, r.right - 2, kCaptionHeight}, kCaption);
    HGDIOBJ oldFont = SelectObject(hdc, captionFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    RECT cr{12, 2, r.right - 12, kCaptionHeight};
    DrawTextA(hdc, caption, -1, &cr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
}

}  // namespace platform::box
