// The built-in control classes: "button" (owner-drawn, push, radio, group box) and "STATIC".
// They draw and notify as the classic controls do, asking the parent for colours and owner drawing.
#include <algorithm>
#include <cmath>

#include "platform/user/queue.h"
#include "platform/user/window.h"

namespace platform {
namespace {

// Draws and runs the button and static controls through two window procedures, registered as
// classes that must exist before such a window is made. Each procedure looks up the window's
// record by handle and keeps the control's state there. Mouse, key and BM_ messages change that
// state, and redraw then shows it, either at once or by having the parent repaint. A finished
// press ends in clicked, which marks the radio button and tells the parent. Messages sent to the
// parent can run the program's own code in the middle of these steps.
constexpr COLORREF kFace = RGB(246, 240, 226);
constexpr COLORREF kFacePressed = RGB(222, 212, 190);
constexpr COLORREF kEdge = RGB(96, 72, 40);
constexpr COLORREF kText = RGB(40, 30, 20);

// The type is a number in the low bits of the style, not a set of flags, so it is compared with ==
// after masking.
UINT buttonType(Window* w) { return UINT(w->style & BS_TYPEMASK); }

// The state in the form an owner-drawing parent gets it: pressed and focused together give
// ODS_SELECTED | ODS_FOCUS, 0x11.
UINT itemState(Window* w) {
    UINT s = 0;
    if (w->pressed) s |= ODS_SELECTED;
    if (windows::focus() == w->handle) s |= ODS_FOCUS;
    if (!windows::isEnabledForInput(w)) s |= ODS_DISABLED;
    if (w->check) s |= ODS_CHECKED;
    return s;
}

void fillRect(HDC hdc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// Each turn draws four strips one pixel thick, one pixel further in, so the frame grows inwards
// and stays within r. With a 100 x 30 rectangle at 0,0 the second turn's top strip runs from 1,1
// to 99,2; right and bottom are exclusive.
void frameRect(HDC hdc, RECT r, COLORREF c, int width) {
    for (int i = 0; i < width; ++i) {
        fillRect(hdc, RECT{r.left + i, r.top + i, r.right - i, r.top + i + 1}, c);
        fillRect(hdc, RECT{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, c);
        fillRect(hdc, RECT{r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, c);
        fillRect(hdc, RECT{r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, c);
    }
}

// The wide text wins when there is one. The caller sets the text colour beforehand, and the font
// is put back so that the DC does not keep the control's font selected.
void drawLabel(HDC hdc, Window* w, RECT r, UINT format) {
    HGDIOBJ oldFont = w->font ? SelectObject(hdc, w->font) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    if (!w->wideText.empty())
        DrawTextW(hdc, w->wideText.c_str(), int(w->wideText.size()), &r, format);
    else
        DrawTextA(hdc, w->text.c_str(), int(w->text.size()), &r, format);
    if (oldFont) SelectObject(hdc, oldFont);
}

// Background brush and text colour for a control, as its parent chooses them.
HBRUSH controlColours(Window* w, HDC hdc) {
    // The defaults are set before the parent is asked, so colours it sets while handling the
    // message stand. A null brush means nothing is to be filled and what lies beneath stays.
    SetTextColor(hdc, kText);
    SetBkColor(hdc, RGB(255, 255, 255));
    if (!w->isChild()) return nullptr;
    return reinterpret_cast<HBRUSH>(SendMessageA(w->parent, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)w->handle));
}

void drawPush(Window* w, HDC hdc) {
    RECT r;
    GetClientRect(w->handle, &r);
    // A default push button has the thick frame even without the focus.
    bool focused = windows::focus() == w->handle || (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    fillRect(hdc, r, w->pressed ? kFacePressed : kFace);
    frameRect(hdc, r, kEdge, focused ? 2 : 1);
    RECT t = r;
    // The label moves one pixel right and down with the press; the frame stays where it is.
    if (w->pressed) OffsetRect(&t, 1, 1);
    SetTextColor(hdc, windows::isEnabledForInput(w) ? kText : RGB(150, 140, 130));
    drawLabel(hdc, w, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The radio mark fills the control's left 18 pixels; its label starts at 21, where artwork
// drawn behind label-less buttons puts its own labels.
constexpr int kRadioMark = 18;
constexpr int kRadioLabel = 21;
constexpr COLORREF kRadioDot = RGB(232, 118, 24);

// Mixes each channel on its own, with a from 0 (all under) to 1 (all over): 200 under and 100 over
// at 0.25 give 175.
COLORREF blend(COLORREF under, COLORREF over, double a) {
    auto mix = [a](int u, int o) { return int(std::lround(u + (o - u) * a)); };
    return RGB(mix(GetRValue(under), GetRValue(over)), mix(GetGValue(under), GetGValue(over)),
               mix(GetBValue(under), GetBValue(over)));
}

// A round mark drawn smooth over whatever lies beneath: each pixel is sampled 4x4 times and
// mixed into the pixel already there, so it sits cleanly on a bitmap background too.
void drawRadioMark(HDC hdc, int top, int height, bool checked) {
    // The centre is at 9 across, so the disc reaches from 1.5 to 16.5 and stays inside the 18
    // pixels. In a control 20 high with top 0, cy is 10 and the rows visited are 1 to 18, one
    // spare on each side for partly covered pixels.
    const double cx = kRadioMark / 2.0, cy = top + height / 2.0, outer = 7.5, ring = 1.4, dot = 3.6;
    for (int y = int(cy - outer) - 1; y <= int(cy + outer) + 1; ++y) {
        for (int x = 0; x < kRadioMark; ++x) {
            int inDisc = 0, inFill = 0, inDot = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel each way, so each count
                    // runs from 0 to 16 and is divided by 16 for the share covered.
                    double d = std::hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy);
                    inDisc += d <= outer;
                    inFill += d <= outer - ring;
                    inDot += checked && d <= dot;
                }
            if (!inDisc) continue;
            COLORREF under = GetPixel(hdc, x, y);
            // GetPixel fails outside the clip region, where there is no colour to mix with.
            if (under == CLR_INVALID) continue;
            // The order matters: the edge colour covers the whole disc, white then covers all but
            // the ring, and the dot comes last. A rim pixel with 8 samples in the disc and none in
            // the fill ends half edge colour, half background.
            COLORREF c = blend(under, kEdge, inDisc / 16.0);
            c = blend(c, RGB(255, 255, 255), inFill / 16.0);
            c = blend(c, kRadioDot, inDot / 16.0);
            SetPixel(hdc, x, y, c);
        }
    }
}

void drawRadio(Window* w, HDC hdc) {
    RECT r;
    GetClientRect(w->handle, &r);
    HBRUSH bg = controlColours(w, hdc);
    // The background goes down before the mark, which reads the pixels beneath it.
    if (bg) FillRect(hdc, &r, bg);
    drawRadioMark(hdc, r.top, r.bottom - r.top, w->check != 0);
    // Without a label there is no focus frame either, since the frame goes round the label.
    if (w->text.empty()) return;
    RECT t{r.left + kRadioLabel, r.top, r.right, r.bottom};
    drawLabel(hdc, w, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (windows::focus() == w->handle) frameRect(hdc, RECT{t.left - 2, r.top, r.right, r.bottom}, RGB(120, 110, 90), 1);
}

// The frame starts 8 pixels down, so its top line runs at half the height of the 16-pixel label
// strip. The parent is asked only for its text colours: the brush is not used, and the inside is
// left as it is.
void drawGroup(Window* w, HDC hdc) {
    RECT r;
    GetClientRect(w->handle, &r);
    controlColours(w, hdc);
    frameRect(hdc, RECT{r.left, r.top + 8, r.right, r.bottom}, kEdge, 1);
    RECT t{r.left + 8, r.top, r.right - 8, r.top + 16};
    drawLabel(hdc, w, t, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void drawButton(Window* w, HDC hdc, UINT action) {
    if (!hdc) return;
    switch (buttonType(w)) {
    case BS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(w->id);
        dis.itemAction = action;
        dis.itemState = itemState(w);
        dis.hwndItem = w->handle;
        dis.hDC = hdc;
        GetClientRect(w->handle, &dis.rcItem);
        // The structure is on the stack, which works because SendMessageA returns only after the
        // parent has handled it. The parent must not keep the pointer.
        SendMessageA(w->parent, WM_DRAWITEM, WPARAM(w->id), reinterpret_cast<LPARAM>(&dis));
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_CHECKBOX:
    // Check boxes share the radio button's round mark.
    case BS_AUTOCHECKBOX: drawRadio(w, hdc); break;
    case BS_GROUPBOX: drawGroup(w, hdc); break;
    default: drawPush(w, hdc); break;
    }
}

void redraw(Window* w, UINT action) {
    if (!windows::isShown(w)) return;
    UINT type = buttonType(w);
    if (w->isChild() && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX ||
                         type == BS_AUTOCHECKBOX)) {
        // Its background may be the parent's picture showing through: the parent paints that
        // again first, so that a smooth mark is never drawn over its own old edge.
        if (Window* p = windows::find(w->parent)) {
            // The action is dropped on this path, which does no harm as only owner-drawn buttons
            // use it. If the parent is not found, the control is drawn directly below.
            windows::invalidate(p, &w->rect, true);
            return;
        }
    }
    // Drawn at once rather than through WM_PAINT, so a press shows before the next message is
    // handled.
    HDC hdc = windows::controlDC(w);
    drawButton(w, hdc, action);
    ReleaseDC(w->handle, hdc);
}

void setPressed(Window* w, bool pressed) {
    // Mouse moves during a press call this again and again; only crossing the control's edge draws
    // anything.
    if (w->pressed == pressed) return;
    w->pressed = pressed;
    redraw(w, ODA_SELECT);
}

void clicked(Window* w) {
    // The handle is copied because it is still needed after messages that run other code.
    HWND h = w->handle;
    // All auto radio buttons of one parent form a single group here. The loop goes over a copy of
    // the child list and looks each child up again, since a handler may change the list or destroy
    // a child. A plain BS_RADIOBUTTON only notifies, and its marks are left to the program.
    if (buttonType(w) == BS_AUTORADIOBUTTON && w->isChild()) {
        if (Window* p = windows::find(w->parent))
            for (HWND c : std::vector<HWND>(p->children))
                if (Window* cw = windows::find(c); cw && buttonType(cw) == BS_AUTORADIOBUTTON)
                    SendMessageA(c, BM_SETCHECK, c == h ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Sent after the marks have changed, so a handler that asks for BM_GETCHECK gets the new
    // choice.
    if (w->isChild()) SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(w->id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
}

// With the capture held the pointer can be left of or above the control, so the halves are read as
// signed: 0xFFFB is -5. Only the size of rect is used, as the point is already relative to the
// control.
bool inside(Window* w, LPARAM l) {
    int x = int16_t(LOWORD(l)), y = int16_t(HIWORD(l));
    return x >= 0 && y >= 0 && x < w->rect.right - w->rect.left && y < w->rect.bottom - w->rect.top;
}

LRESULT CALLBACK buttonProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Window* w = windows::find(h);
    if (!w) return 0;
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        drawButton(w, hdc, ODA_DRAWENTIRE);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (buttonType(w) == BS_GROUPBOX) return 0;
        w->tracking = true;
        // The capture brings moves and the release here even when the pointer has left the
        // control.
        queue::setCapture(h);
        SetFocus(h);
        // SetFocus sends messages that may destroy this window, so the record is looked up again
        // before use.
        if ((w = windows::find(h))) setPressed(w, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button lifts it and dragging back presses it again.
        if (w->tracking) setPressed(w, inside(w, lp));
        return 0;
    case WM_LBUTTONUP:
        if (!w->tracking) return 0;
        // The press is over before the click is reported, so a handler that runs its own message
        // loop finds neither tracking nor capture left on.
        w->tracking = false;
        if (queue::capture() == h) queue::setCapture(nullptr);
        // Letting go outside the button leaves pressed false, and so makes no click.
        if (w->pressed) {
            setPressed(w, false);
            clicked(w);
        }
        return 0;
    case WM_KEYDOWN:
        // A held key repeats this message; setPressed ignores the repeats.
        if (wp == VK_SPACE) setPressed(w, true);
        return 0;
    case WM_KEYUP:
        if (wp == VK_SPACE && w->pressed) {
            setPressed(w, false);
            clicked(w);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        redraw(w, ODA_FOCUS);
        return 0;
    case WM_ENABLE:
        redraw(w, ODA_DRAWENTIRE);
        return 0;
    case BM_SETSTATE:
        setPressed(w, wp != 0);
        return 0;
    case BM_GETSTATE:
        // One number holds all three: a checked button with the focus gives 1 | 8 = 9.
        return (w->pressed ? BST_PUSHED : 0) | w->check | (windows::focus() == h ? BST_FOCUS : 0);
    case BM_SETCHECK:
        if (w->check != UINT(wp)) {
            w->check = UINT(wp);
            redraw(w, ODA_DRAWENTIRE);
        }
        return 0;
    case BM_GETCHECK:
        return w->check;
    case BM_CLICK:
        // Notifies as a real click does, but without showing the button pressed.
        clicked(w);
        return 0;
    case WM_SETTEXT:
        // The text is stored first, because redraw may draw it straight away.
        DefWindowProcA(h, m, wp, lp);
        redraw(w, ODA_DRAWENTIRE);
        return TRUE;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

LRESULT CALLBACK staticProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Window* w = windows::find(h);
    if (!w) return 0;
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc) {
            RECT r;
            GetClientRect(h, &r);
            HBRUSH bg = controlColours(w, hdc);
            if ((w->style & SS_TYPEMASK) == SS_ICON) {
                if (bg) FillRect(hdc, &r, bg);
                // The icon's handle is kept in userData, where STM_SETICON puts it; with 0 there
                // only the background is drawn.
                if (w->userData) DrawIcon(hdc, 0, 0, reinterpret_cast<HICON>(w->userData));
            } else {
                if (bg) FillRect(hdc, &r, bg);
                UINT align = (w->style & SS_TYPEMASK) == SS_CENTER ? DT_CENTER
                             : (w->style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT
                                                                     : DT_LEFT;
                // Static text wraps at the control's width, unlike button labels, which stay on
                // one line.
                drawLabel(hdc, w, r, align | DT_WORDBREAK);
            }
        }
        EndPaint(h, &ps);
        return 0;
    }
    case STM_SETICON: {
        LRESULT old = w->userData;
        w->userData = LONG_PTR(wp);
        InvalidateRect(h, nullptr, TRUE);
        // The previous icon goes back to the caller; the control does not destroy it.
        return old;
    }
    case WM_SETTEXT:
        DefWindowProcA(h, m, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case WM_SETCURSOR:
        return DefWindowProcA(h, m, wp, lp);
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

}  // namespace

void windows::registerBuiltinClasses() {
    // The zeroed structure leaves the class without a background brush; the procedures fill the
    // background themselves where they need one.
    WNDCLASSA button{};
    button.lpfnWndProc = buttonProc;
    button.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    button.lpszClassName = "button";
    RegisterClassA(&button);
    WNDCLASSA stat{};
    stat.lpfnWndProc = staticProc;
    stat.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    stat.lpszClassName = "STATIC";
    RegisterClassA(&stat);
}

}  // namespace platform
