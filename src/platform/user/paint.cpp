// BeginPaint, InvalidateRect, GetDC and their partners: update regions and the DCs that draw on a
// window's part of its top-level surface, clipped to the window and its parents.
#include <algorithm>

#include "platform/user/display.h"
#include "platform/gdi/objects.h"
#include "platform/user/window.h"

namespace platform {
namespace {

// Intersects the window's rectangle with that of each parent up to the top-level window: a child
// spanning 50 to 150 in a parent spanning 0 to 100 leaves 50 to 100. A child wholly outside a
// parent gives an inverted rectangle, which windowDC flattens.
RECT clipOf(Window* w) {
    RECT r = w->rect;
    for (Window* p = w->isChild() ? windows::find(w->parent) : nullptr; p; p = p->isChild() ? windows::find(p->parent) : nullptr) {
        r.left = std::max(r.left, p->rect.left);
        r.top = std::max(r.top, p->rect.top);
        r.right = std::min(r.right, p->rect.right);
        r.bottom = std::min(r.bottom, p->rect.bottom);
    }
    return r;
}

// A DC on the window's top-level surface, logical (0, 0) at the window's client origin.
HDC windowDC(Window* w, const RECT* limit, bool presentOnRelease) {
    Window* top = windows::topLevelOf(w);
    if (!top || !top->surface) return nullptr;
    RECT clip = clipOf(w);
    // 'limit' uses the same coordinates as the window rectangles, not the window's client
    // coordinates.
    if (limit) {
        clip.left = std::max(clip.left, limit->left);
        clip.top = std::max(clip.top, limit->top);
        clip.right = std::min(clip.right, limit->right);
        clip.bottom = std::min(clip.bottom, limit->bottom);
    }
    // The surface starts at the top-level window's corner: with that window at x 100 and a child
    // at x 130, the child's origin on the surface is 30.
    LONG ox = top->rect.left, oy = top->rect.top;
    RECT local{clip.left - ox, clip.top - oy, clip.right - ox, clip.bottom - oy};
    // An inverted clip becomes an empty one: left 120 with right 100 turns into 120 to 120.
    if (local.right < local.left) local.right = local.left;
    if (local.bottom < local.top) local.bottom = local.top;
    POINT origin{w->rect.left - ox, w->rect.top - oy};
    return createWindowDC(w->handle, top->surface.get(), origin, local, [presentOnRelease](DeviceContext&) {
        display::markDirty();
        if (presentOnRelease) display::presentNow();
    });
}

bool emptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace
}  // namespace platform

using namespace platform;

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
    Window* w = windows::find(h);
    if (!w || !ps) return nullptr;
    RECT update = w->update;
    bool erase = w->erase;
    // Validated after the region is copied but before any handler code runs, so an invalidation
    // made while painting survives for the next WM_PAINT. The count below tells DispatchMessageA
    // that BeginPaint was called, and it then leaves the region alone.
    windows::validate(w);
    ++w->paintsBegun;
    if (emptyRect(update)) update = RECT{0, 0, 0, 0};
    HDC hdc = windowDC(w, &update, false);
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = RECT{update.left - w->rect.left, update.top - w->rect.top, update.right - w->rect.left,
                       update.bottom - w->rect.top};
    // fErase tells the handler that the background still needs erasing.
    ps->fErase = FALSE;
    // A nonzero answer means the handler erased the background, so fErase becomes FALSE.
    if (erase && hdc) ps->fErase = SendMessageA(h, WM_ERASEBKGND, (WPARAM)hdc, 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) destroyDC(ps->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
    if (!h) {
        // Walks a copy, so a change to the list of top-level windows cannot upset the loop.
        for (HWND t : std::vector<HWND>(windows::topLevels()))
            if (Window* w = windows::find(t)) windows::invalidate(w, nullptr, erase);
        return TRUE;
    }
    Window* w = windows::find(h);
    if (!w) return FALSE;
    if (r) {
        // The caller's rectangle is relative to the window: (5, 5) in a window at (100, 50) is
        // stored as (105, 55).
        RECT s{r->left + w->rect.left, r->top + w->rect.top, r->right + w->rect.left, r->bottom + w->rect.top};
        windows::invalidate(w, &s, erase);
    } else {
        windows::invalidate(w, nullptr, erase);
    }
    return TRUE;
}

HDC GetDC(HWND h) {
    // A null handle stands for the main window here, not for the whole screen. The DC presents on
    // release, since no paint cycle surrounds this drawing.
    Window* w = windows::find(h ? h : windows::mainWindow());
    if (!w) return nullptr;
    return windowDC(w, nullptr, true);
}

int ReleaseDC(HWND, HDC hdc) {
    if (!hdc) return 0;
    destroyDC(hdc);
    return 1;
}

HDC platform::windows::controlDC(Window* w) { return windowDC(w, nullptr, false); }
