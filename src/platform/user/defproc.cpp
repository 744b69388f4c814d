// DefWindowProcA: what a window does with a message its procedure leaves alone, as the classic
// default does (close destroys, erase fills with the class brush, a child asks its parent first).
#include "platform/user/display.h"
#include "platform/user/window.h"

using namespace platform;

LRESULT DefWindowProcA(HWND h, UINT m, WPARAM w, LPARAM l) {
    Window* win = windows::find(h);
    switch (m) {
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        if (!win || !win->cls || !win->cls->background) return 0;
        RECT r;
        GetClientRect(h, &r);
        FillRect(reinterpret_cast<HDC>(w), &r, win->cls->background);
        return 1;
    }
    case WM_SETCURSOR:
        // A child first lets its parent choose the cursor.
        if (win && win->isChild() && SendMessageA(win->parent, WM_SETCURSOR, w, l)) return TRUE;
        if (win && win->cls && win->cls->cursor) SetCursor(win->cls->cursor);
        return FALSE;
    case WM_SETTEXT:
        if (win) {
            win->text = l ? reinterpret_cast<const char*>(l) : "";
            win->wideText.clear();
        }
        return TRUE;
    case WM_GETTEXT:
        return GetWindowTextA(h, reinterpret_cast<LPSTR>(l), int(w));
    case WM_SETFONT:
        if (win) win->font = reinterpret_cast<HFONT>(w);
        if (win && l) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return win ? reinterpret_cast<LRESULT>(win->font) : 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORMSGBOX:
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_SYSKEYDOWN:
        if (w == VK_F4) PostMessageA(h, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND h, UINT m, WPARAM w, LPARAM l) {
    return proc ? proc(h, m, w, l) : 0;
}
