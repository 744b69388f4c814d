// The window tree: every window of the program, its class, place, state and update region.
// Top-level windows (the main window, message boxes, dialogs) each own a surface that their
// children draw into; the screen is those surfaces composed in z-order.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/win32.h"

namespace platform {

struct WindowClass {
    std::string name;  // compared without regard to case
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // screen coordinates
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows: the window they are modal to
    std::vector<HWND> children;
    int id = 0;
    bool enabled = true;
    bool visible = false;
    bool destroying = false;
    std::string text;
    std::u16string wideText;  // set by SetWindowTextW: the text as spelled, drawn in place of 'text'
    LONG_PTR userData = 0;
    HFONT font = nullptr;
    RECT update{};  // screen coordinates; empty means nothing to paint
    bool erase = false;
    unsigned paintsBegun = 0;  // BeginPaint calls, so a paint handler's own validation is seen
    std::unique_ptr<Surface> surface;  // top-level windows only
    bool colourKeyed = false;          // layered: pixels of colourKey show what lies below
    uint32_t colourKey = 0;            // 0x00RRGGBB, as the surface holds it

    // Built-in controls
    bool pressed = false;   // button highlighted (BM_SETSTATE, or held by the pointer)
    bool tracking = false;  // the left button went down on it and is still held
    UINT check = BST_UNCHECKED;

    // Dialogs and message boxes
    DLGPROC dlgProc = nullptr;
    LONG_PTR dlgResult = 0;
    LONG_PTR dlgUser = 0;
    bool dialogEnded = false;
    INT_PTR endResult = 0;
    HWND defaultButton = nullptr;

    bool isChild() const { return (style & WS_CHILD) != 0; }
};

namespace windows {

Window* find(HWND hwnd);            // null for unknown, destroyed or foreign handles
Window* topLevelOf(Window* w);      // the top-level window that w is drawn into
const std::vector<HWND>& topLevels();  // bottom to top
HWND mainWindow();                  // the first top-level window created
bool isEnabledForInput(Window* w);  // it and every ancestor enabled
bool isShown(Window* w);            // it and every ancestor visible
POINT clientOrigin(Window* w);      // screen position of its client (0, 0)
Window* windowAt(int x, int y);     // deepest visible, enabled-for-hit-testing window there
void registerBuiltinClasses();
void resetAll();                    // tests: forget every window and class

// The update region (kept as one bounding rectangle).
void invalidate(Window* w, const RECT* screenRect, bool erase);
void validate(Window* w);
Window* nextToPaint(HWND filter);  // parents before children, bottom window first
bool anyPaintPending();

// Focus
HWND focus();
void setFocus(Window* w);

}  // namespace windows
}  // namespace platform

namespace platform::windows {
// A DC for a control redrawing itself outside WM_PAINT: shown with the next present.
HDC controlDC(Window* w);
}  // namespace platform::windows
