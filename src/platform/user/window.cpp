// The window tree and the window calls over it (CreateWindowExA, ShowWindow, MoveWindow,
// SetFocus ...): classes, places, focus and which window is painted next.
#include "platform/user/window.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/backend/backend.h"
#include "platform/user/cursor.h"
#include "platform/user/display.h"
#include "platform/user/remote_windows.h"
#include "platform/user/queue.h"
#include "platform/kernel/language.h"
#include "platform/kernel/service_reset.h"

namespace platform::windows {
namespace {

// Keeps the program's windows in one table keyed by handle, and answers the classic window calls
// from it. CreateWindowExA turns a registered class into a table entry, links it to its parent or
// the list of top-level windows, and only then sends WM_CREATE. DestroyWindow sends the farewell
// messages first and removes the entries afterwards. Changes mark areas through invalidate, which
// wakes the queue, and nextToPaint picks the window whose turn it is. Sending a message runs a
// window procedure that may destroy windows, so handles are looked up again after a send before
// their Window is used. Nothing here takes a lock.
struct State {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels;
    HWND mainWindow = nullptr;
    HWND focus = nullptr;
    uintptr_t nextIndex = 1;
    // Windows whose update region is not empty: the queue looks for a paint once per message,
    // and most of the time there is none to find.
    int pendingPaints = 0;
};

// Built on the first call, so the static objects of other source files can reach it whatever order
// they are constructed in.
State& state() {
    static State s;
    return s;
}

// tolower is undefined for negative values other than EOF, hence the casts to unsigned char. A
// null name matches nothing.
bool sameName(const std::string& a, const char* b) {
    if (!b) return false;
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The class list doubles as the "not yet done" mark, so the first lookup after resetAll registers
// the built-in classes again. RegisterClassA calls this too, and the list stays empty until the
// first class is in it; busy ends that recursion.
void ensureBuiltins() {
    static bool busy = false;
    if (busy || !state().classes.empty()) return;
    busy = true;
    registerBuiltinClasses();
    busy = false;
}

// The pointer stays good while more classes are registered: the vector holds unique_ptrs, so its
// growth moves the pointers and not the classes. Windows rely on this through their cls field.
const WindowClass* findClass(const char* name) {
    ensureBuiltins();
    for (auto& c : state().classes)
        if (sameName(c->name, name)) return c.get();
    return nullptr;
}

// The process id sits above the low 24 bits, so two running copies of the program give out
// different handles. With pid 0x4D2 the first window gets 0x4D2000001. The mask keeps the counter
// out of the pid bits.
HWND newHandle() {
    uintptr_t value = (uintptr_t(getpid()) << 24) | (state().nextIndex++ & 0xFFFFFF);
    return reinterpret_cast<HWND>(value);
}

// Right and bottom edges are exclusive: a rectangle ending at 10 and one starting at 10 do not
// intersect.
bool intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Gives the bounding box, which may cover ground that neither has: {0,0,10,10} and {20,20,30,30}
// give {0,0,30,30}. Only a is tested for being empty, so b must not be; invalidate has checked
// that before it calls.
RECT unite(const RECT& a, const RECT& b) {
    if (a.right <= a.left || a.bottom <= a.top) return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Rectangles that do not overlap give all zeros instead of an inverted rectangle.
RECT intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return RECT{0, 0, 0, 0};
    return r;
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Looks at a window before its children, so a parent is painted first and the children on top of
// it. A hidden window hides its whole branch from the search, though its update region is kept for
// when it is shown. The filter matches one handle exactly; the search still goes down through
// windows that do not match.
Window* paintSearch(Window* w, HWND filter) {
    if (!w->visible) return nullptr;
    if (!empty(w->update) && (!filter || filter == w->handle)) return w;
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (!cw) continue;
        if (Window* hit = paintSearch(cw, filter)) return hit;
    }
    return nullptr;
}

// Children are tried from last to first, because later ones are painted over earlier ones. When no
// child takes the point, the window itself is the answer; the caller has already checked that the
// point lies inside it.
Window* hitTest(Window* w, int x, int y) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        Window* c = find(*it);
        if (!c || !c->visible || !c->enabled) continue;  // a disabled child lets the pointer through
        if (x >= c->rect.left && x < c->rect.right && y >= c->rect.top && y < c->rect.bottom)
            return hitTest(c, x, y);
    }
    return w;
}

// Sends the messages without removing anything: parents get WM_DESTROY before their children, and
// WM_NCDESTROY after them. The windows can still be found while their handlers run; forget removes
// them later.
void destroyTree(Window* w) {
    w->destroying = true;
    SendMessageA(w->handle, WM_DESTROY, 0, 0);
    // A copy, since a handler may destroy a child and so change the list during the loop. The find
    // that follows skips the ones already gone.
    auto kids = w->children;
    for (HWND c : kids)
        if (Window* cw = find(c)) destroyTree(cw);
    SendMessageA(w->handle, WM_NCDESTROY, 0, 0);
}

// Removes a window and its branch from every list here without sending messages. After the last
// line the Window is freed, so pointers to it must not be used again.
void forget(HWND h) {
    auto& s = state();
    Window* w = find(h);
    if (!w) return;
    // Each child erases itself from this window's children, which would upset a loop over the list
    // itself.
    for (HWND c : std::vector<HWND>(w->children)) forget(c);
    if (w->parent)
        if (Window* p = find(w->parent)) std::erase(p->children, h);
    std::erase(s.topLevels, h);
    // A window that goes with its paint still outstanding must leave the count too, or nextToPaint
    // would keep searching for it.
    if (!empty(w->update)) --s.pendingPaints;
    if (s.focus == h) s.focus = nullptr;
    queue::forgetWindow(h);
    s.windows.erase(reinterpret_cast<uintptr_t>(h));
}

ServiceReset resetHook([] { resetAll(); });

// A second copy of the program acts on this copy's main window through these.
int applyRemote(uintptr_t handle, instance::RemoteOp op, int arg, const std::string& payload) {
    HWND h = reinterpret_cast<HWND>(handle);
    // The number may name a window that has been destroyed since the other copy learned of it.
    if (!find(h)) return 0;
    switch (op) {
    case instance::RemoteOp::IsIconic: return IsIconic(h);
    case instance::RemoteOp::Restore: ShowWindow(h, arg); return 1;
    case instance::RemoteOp::SetForeground: return SetForegroundWindow(h);
    case instance::RemoteOp::Enable: EnableWindow(h, arg); return 1;
    case instance::RemoteOp::CopyData: {
        std::string data = payload;  // the receiver may read it as its own buffer for the call
        // Passing through uint32_t stops sign extension: an arg of -1 arrives as 0xFFFFFFFF even
        // where ULONG_PTR has 64 bits. An empty payload is sent as a null pointer with size 0.
        COPYDATASTRUCT cds{ULONG_PTR(uint32_t(arg)), DWORD(data.size()), data.empty() ? nullptr : data.data()};
        return int(SendMessageA(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));
    }
    }
    return 0;
}

// The constructor of the static object below installs the handler during static initialisation.
struct RemoteHandlerInstaller {
    RemoteHandlerInstaller() { instance::setLocalHandler(applyRemote); }
} remoteHandlerInstaller;

}  // namespace

// The pointer is good until the window is forgotten or resetAll runs. Code that sends a message
// must call this again before relying on an earlier result.
Window* find(HWND hwnd) {
    auto& m = state().windows;
    auto it = m.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == m.end() ? nullptr : it->second.get();
}

// Gives null when a parent on the way up is no longer in the table.
Window* topLevelOf(Window* w) {
    while (w && w->isChild()) w = find(w->parent);
    return w;
}

const std::vector<HWND>& topLevels() { return state().topLevels; }
HWND mainWindow() { return state().mainWindow; }

// The climb ends at the top-level window; its owner is not asked. A null window counts as enabled,
// so callers check for null themselves.
bool isEnabledForInput(Window* w) {
    for (; w; w = w->isChild() ? find(w->parent) : nullptr)
        if (!w->enabled) return false;
    return true;
}

bool isShown(Window* w) {
    for (; w; w = w->isChild() ? find(w->parent) : nullptr)
        if (!w->visible) return false;
    return true;
}

// Windows have no frame of their own here: the client area is the whole rectangle, which is why
// GetClientRect reports the full size.
POINT clientOrigin(Window* w) { return POINT{w->rect.left, w->rect.top}; }

// Goes from the topmost window down. A disabled top-level window is still returned, so it shields
// what lies beneath it; only hidden and WS_EX_TRANSPARENT ones are passed over.
Window* windowAt(int x, int y) {
    auto& tl = state().topLevels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        Window* w = find(*it);
        if (!w || !w->visible || (w->exStyle & WS_EX_TRANSPARENT)) continue;
        if (x >= w->rect.left && x < w->rect.right && y >= w->rect.top && y < w->rect.bottom) return hitTest(w, x, y);
    }
    return nullptr;
}

// Sends no messages. Windows are dropped before the classes they point to, and the numbering
// restarts, so later windows may get the same handle values as earlier ones.
void resetAll() {
    auto& s = state();
    s.windows.clear();
    s.topLevels.clear();
    s.classes.clear();
    s.mainWindow = nullptr;
    s.focus = nullptr;
    s.nextIndex = 1;
    s.pendingPaints = 0;
}

// Clips the area to the window, then adds it to what is already waiting. For a window at
// {100,100,200,200}, a request for {150,150,300,300} marks {150,150,200,200}. A null screenRect
// marks the whole window.
void invalidate(Window* w, const RECT* screenRect, bool erase) {
    RECT r = screenRect ? intersect(*screenRect, w->rect) : w->rect;
    if (empty(r)) return;
    // Counts windows, not requests: only the step from empty to not empty adds one, and validate
    // or forget takes it off again. This must come before the region grows.
    if (empty(w->update)) ++state().pendingPaints;
    w->update = unite(w->update, r);
    w->erase = w->erase || erase;
    // Without WS_CLIPCHILDREN a parent paints over its children, so they must paint again after it.
    for (HWND c : w->children)
        if (Window* cw = find(c))
            if (intersects(cw->rect, r)) invalidate(cw, &r, erase);
    queue::wake();
}

// The count is adjusted first, while the region still tells whether this window was included in
// it.
void validate(Window* w) {
    if (!empty(w->update)) --state().pendingPaints;
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
}

Window* nextToPaint(HWND filter) {
    // Hidden windows are counted as well, so a positive count only means that a search is
    // worthwhile.
    if (state().pendingPaints <= 0) return nullptr;
    for (HWND t : state().topLevels)
        if (Window* w = find(t))
            if (Window* hit = paintSearch(w, filter)) return hit;
    return nullptr;
}

bool anyPaintPending() { return nextToPaint(nullptr) != nullptr; }

HWND focus() { return state().focus; }

// The new focus is stored before either message goes out, so a handler that asks for the focus
// already sees it. Passing null takes the focus away from every window.
void setFocus(Window* w) {
    HWND old = state().focus;
    HWND now = w ? w->handle : nullptr;
    if (old == now) return;
    state().focus = now;
    if (old && find(old)) SendMessageA(old, WM_KILLFOCUS, (WPARAM)now, 0);
    // The WM_KILLFOCUS handler may have destroyed the new window, so it is looked up again by
    // handle and w is only compared, not read.
    if (now && find(now) == w) SendMessageA(now, WM_SETFOCUS, (WPARAM)old, 0);
}

}  // namespace platform::windows

using namespace platform;
using platform::windows::find;

// Returns the class's position counted from 1, so 0 is free to mean failure: with six classes
// present, the next gets 7. The built-in classes go in first, so a name they use, in whatever
// case, is refused.
ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    windows::ensureBuiltins();
    auto& s = windows::state();
    for (auto& c : s.classes)
        if (windows::sameName(c->name, wc->lpszClassName)) return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    s.classes.push_back(std::move(c));
    return ATOM(s.classes.size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto& s = windows::state();
    const WindowClass* cls = windows::findClass(className);
    if (!cls) return nullptr;
    Window* parent = nullptr;
    // A child needs a living parent; a top-level window needs the display, which is opened on
    // demand here.
    if (style & WS_CHILD) {
        parent = find(parentHandle);
        if (!parent) return nullptr;
    } else if (!display::ensureOpen()) {
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->handle = windows::newHandle();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    if (parent) {
        // Children are placed relative to the parent but stored in screen coordinates. With the
        // parent at (100,50), a child at (10,20) sized 80 by 25 is stored as {110,70,190,95}.
        POINT o = windows::clientOrigin(parent);
        w->rect = RECT{o.x + x, o.y + y, o.x + x + width, o.y + y + height};
        w->parent = parent->handle;
        // For a child the menu argument carries its control id, which GetDlgItem searches for.
        w->id = int(reinterpret_cast<intptr_t>(menu));
    } else {
        w->rect = RECT{x, y, x + width, y + height};
        w->owner = parentHandle;
        w->surface = std::make_unique<Surface>(std::max(width, 0), std::max(height, 0), 0);
    }
    w->enabled = (style & WS_DISABLED) == 0;
    HWND h = w->handle;
    Window* raw = w.get();
    // Entered in the table and linked up before WM_CREATE, so the handler can find its own window
    // and create children in it.
    s.windows.emplace(reinterpret_cast<uintptr_t>(h), std::move(w));
    if (parent) {
        parent->children.push_back(h);
    } else {
        s.topLevels.push_back(h);
        if (!s.mainWindow) {
            s.mainWindow = h;
            if (cls->icon) backend().setIcon(iconSurface(cls->icon));
            backend().setTitle(raw->text);
        }
    }
    // The members are filled by position, and the structure puts height before width and y before
    // x. The place is the one the caller gave, not the screen position.
    CREATESTRUCTA cs{param, instance, menu, parentHandle, height, width, y, x, LONG(style), windowName, className, exStyle};
    if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window, and raw would then point to freed
    // memory.
    if (!find(h)) return nullptr;
    // The window becomes visible only after WM_CREATE has succeeded, so it is not painted half set
    // up.
    if (style & WS_VISIBLE) {
        raw->visible = true;
        windows::invalidate(raw, nullptr, true);
        if (!parent) display::windowShown(raw);
    }
    return h;
}

BOOL DestroyWindow(HWND h) {
    Window* w = find(h);
    // The destroying mark makes a second call from inside a WM_DESTROY handler return FALSE
    // instead of tearing the branch down twice.
    if (!w || w->destroying) return FALSE;
    // These are read now because forget frees the Window.
    bool wasTop = !w->isChild();
    RECT area = w->rect;
    HWND owner = w->owner;
    windows::destroyTree(w);
    windows::forget(h);
    if (wasTop) {
        // What the window covered shows what lies beneath it again.
        display::markDirty();
        // The owner gets the focus only if nothing holds it after the removal, so a focus that
        // lies elsewhere is left alone.
        if (Window* o = find(owner)) {
            if (!windows::focus()) windows::setFocus(o);
        }
        (void)area;
    }
    return TRUE;
}

BOOL IsWindow(HWND h) { return find(h) != nullptr; }

// Returns whether the window was visible before the call, not whether the call worked; a handle of
// another copy of the program is passed on to that copy.
BOOL ShowWindow(HWND h, int cmd) {
    if (instance::isForeignHandle(reinterpret_cast<uintptr_t>(h)))
        return instance::callRemoteWindow(reinterpret_cast<uintptr_t>(h), instance::RemoteOp::Restore, cmd);
    Window* w = find(h);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible;
    switch (cmd) {
    case SW_HIDE:
        w->visible = false;
        display::markDirty();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // Minimising acts on the backend's window and leaves the visible flag as it is, so
        // IsWindowVisible still says yes.
        if (!w->isChild()) backend().minimize();
        break;
    case SW_RESTORE:
        w->visible = true;
        if (!w->isChild()) backend().restore();
        windows::invalidate(w, nullptr, true);
        break;
    default:
        // Other commands simply show the window, and showing one that is already visible causes no
        // repaint.
        if (!w->visible) {
            w->visible = true;
            windows::invalidate(w, nullptr, true);
        }
        break;
    }
    if (!wasVisible && w->visible && !w->isChild()) display::windowShown(w);
    return wasVisible;
}

BOOL UpdateWindow(HWND h) {
    Window* w = find(h);
    if (!w) return FALSE;
    // Paints what is waiting in the whole top-level window, not just h, in the order nextToPaint
    // gives. It ends when nothing waits or the next window belongs to another top-level window. A
    // region the handler leaves set is cleared for it, or the same window would come up for ever.
    while (Window* p = windows::nextToPaint(nullptr)) {
        if (windows::topLevelOf(p) != windows::topLevelOf(w)) break;
        SendMessageA(p->handle, WM_PAINT, 0, 0);
        if (!windows::find(p->handle) || !windows::empty(p->update)) windows::validate(p);
    }
    // What was painted is on the screen when this returns, as a window drawn straight to the
    // screen would be.
    display::presentIfIdle();
    return TRUE;
}

BOOL IsIconic(HWND h) {
    if (instance::isForeignHandle(reinterpret_cast<uintptr_t>(h)))
        return instance::callRemoteWindow(reinterpret_cast<uintptr_t>(h), instance::RemoteOp::IsIconic, 0);
    Window* w = find(h);
    // Only the main window can count as minimised, since the backend keeps a single state for the
    // program.
    return w && !w->isChild() && h == windows::mainWindow() && backend().isMinimized();
}

BOOL IsWindowVisible(HWND h) {
    Window* w = find(h);
    return w && windows::isShown(w);
}

BOOL SetForegroundWindow(HWND h) {
    if (instance::isForeignHandle(reinterpret_cast<uintptr_t>(h)))
        return instance::callRemoteWindow(reinterpret_cast<uintptr_t>(h), instance::RemoteOp::SetForeground, 0);
    Window* w = find(h);
    if (!w) return FALSE;
    // Raises the program's window as a whole; the order of the windows inside it and the focus
    // stay as they were.
    backend().raise();
    return TRUE;
}

// Returns TRUE if the window was disabled before. WM_ENABLE goes out only on a real change, and
// after the focus has been taken away, so WM_KILLFOCUS arrives first.
BOOL EnableWindow(HWND h, BOOL enable) {
    if (instance::isForeignHandle(reinterpret_cast<uintptr_t>(h)))
        return instance::callRemoteWindow(reinterpret_cast<uintptr_t>(h), instance::RemoteOp::Enable, enable);
    Window* w = find(h);
    if (!w) return FALSE;
    BOOL wasDisabled = !w->enabled;
    bool now = enable != 0;
    if (w->enabled != now) {
        w->enabled = now;
        if (!now) {
            // A disabled window cannot keep the keyboard focus, nor can its children.
            for (Window* f = find(windows::focus()); f; f = f->isChild() ? find(f->parent) : nullptr)
                if (f == w) {
                    windows::setFocus(nullptr);
                    break;
                }
        }
        SendMessageA(h, WM_ENABLE, now, 0);
    }
    return wasDisabled;
}

// Reports the window's own flag only; a child of a disabled parent can still answer TRUE.
BOOL IsWindowEnabled(HWND h) {
    Window* w = find(h);
    return w && w->enabled;
}

// Null can mean that the window was refused or that nothing had the focus before.
HWND SetFocus(HWND h) {
    HWND old = windows::focus();
    if (!h) {
        windows::setFocus(nullptr);
        return old;
    }
    Window* w = find(h);
    if (!w || !windows::isEnabledForInput(w)) return nullptr;
    windows::setFocus(w);
    return old;
}

HWND GetFocus(void) { return windows::focus(); }

// Worked out afresh on each call as the topmost visible, enabled top-level window, so an owner
// disabled for a dialog is passed over.
HWND GetActiveWindow(void) {
    auto& tl = windows::topLevels();
    for (auto it = tl.rbegin(); it != tl.rend(); ++it)
        if (Window* w = find(*it))
            if (w->visible && w->enabled) return w->handle;
    return nullptr;
}

HWND GetParent(HWND h) {
    Window* w = find(h);
    if (!w) return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

// Searches direct children only; when an id occurs twice, the child created first wins.
HWND GetDlgItem(HWND dlg, int id) {
    Window* w = find(dlg);
    if (!w) return nullptr;
    for (HWND c : w->children)
        if (Window* cw = find(c))
            if (cw->id == id) return c;
    return nullptr;
}

HWND WindowFromPoint(POINT pt) {
    Window* w = windows::windowAt(pt.x, pt.y);
    return w && windows::isEnabledForInput(w) ? w->handle : nullptr;
}

int GetClassNameA(HWND h, LPSTR out, int max) {
    Window* w = find(h);
    if (!w || !w->cls || !out || max <= 0) return 0;
    // Leaves room for the terminator: a six-letter name with max 4 stores three letters and
    // returns 3.
    int n = int(std::min<size_t>(w->cls->name.size(), size_t(max - 1)));
    std::memcpy(out, w->cls->name.data(), size_t(n));
    out[n] = 0;
    return n;
}

BOOL SetLayeredWindowAttributes(HWND h, COLORREF key, BYTE, DWORD flags) {
    Window* w = find(h);
    if (!w || w->isChild() || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
    w->colourKeyed = (flags & LWA_COLORKEY) != 0;
    // A COLORREF has red in its lowest byte while the surface has blue there, so the two swap:
    // 0x00FF8000 becomes 0x000080FF. The alpha argument is ignored.
    w->colourKey = (uint32_t(GetRValue(key)) << 16) | (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
    display::markDirty();
    return TRUE;
}

int GetDlgCtrlID(HWND h) {
    Window* w = find(h);
    return w ? w->id : 0;
}

BOOL GetClientRect(HWND h, LPRECT r) {
    Window* w = find(h);
    if (!w || !r) return FALSE;
    *r = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND h, LPRECT r) {
    Window* w = find(h);
    if (!w || !r) return FALSE;
    *r = w->rect;
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    Window* w = find(h);
    if (!w) return FALSE;
    POINT o{0, 0};
    if (w->isChild())
        if (Window* p = find(w->parent)) o = windows::clientOrigin(p);
    // The target is turned into a distance so the whole branch can move by it. With the parent at
    // 100, a child at 110 and a new x of 30, dx is 100 + 30 - 110 = 20.
    int dx = o.x + x - w->rect.left, dy = o.y + y - w->rect.top;
    // A std::function because the lambda calls itself, which it can do only through a named
    // object.
    std::function<void(Window*)> shift = [&](Window* c) {
        c->rect.left += dx;
        c->rect.right += dx;
        c->rect.top += dy;
        c->rect.bottom += dy;
        for (HWND k : c->children)
            if (Window* kw = find(k)) shift(kw);
    };
    shift(w);
    // The size is set after the shift, from the new left and top; children move along but keep
    // their own sizes.
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    // A top-level window gets a new surface even if only its place changed. Its old picture is
    // lost, so the next line marks it for painting whatever repaint says.
    if (!w->isChild()) w->surface = std::make_unique<Surface>(std::max(width, 0), std::max(height, 0), 0);
    if (repaint || !w->isChild()) windows::invalidate(w, nullptr, true);
    display::markDirty();
    return TRUE;
}

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
    Window* w = find(h);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case DWLP_MSGRESULT: return w->dlgResult;
    case DWLP_USER: return w->dlgUser;
    default: return 0;
    }
}

// An unsupported index stores nothing and returns 0, which may equally be a genuine old value.
LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
    Window* w = find(h);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtrA(h, index);
    switch (index) {
    // Only the style word changes: the visible and enabled flags were set from it at creation and
    // do not follow. isChild reads this word, though, so changing WS_CHILD changes how the window
    // is treated.
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_ID: w->id = int(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case DWLP_MSGRESULT: w->dlgResult = value; break;
    case DWLP_USER: w->dlgUser = value; break;
    default: return 0;
    }
    return old;
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
    Window* w = find(h);
    if (!w) return FALSE;
    w->text = text ? text : "";
    // A spelling left from SetWindowTextW would otherwise still be returned by GetWindowTextW in
    // place of the new text.
    w->wideText.clear();
    if (!w->isChild() && h == windows::mainWindow()) backend().setTitle(w->text);
    windows::invalidate(w, nullptr, true);
    return TRUE;
}

int GetWindowTextA(HWND h, LPSTR out, int max) {
    Window* w = find(h);
    if (!w || !out || max <= 0) return 0;
    int n = std::min<int>(int(w->text.size()), max - 1);
    std::copy_n(w->text.data(), n, out);
    out[n] = 0;
    return n;
}

BOOL SetWindowTextW(HWND h, LPCWSTR text) {
    Window* w = find(h);
    if (!w) return FALSE;
    const std::u16string wide = text ? text : u"";
    // The first call only measures, the second converts into a string of that size.
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &narrow[0], n, nullptr, nullptr);
    if (!SetWindowTextA(h, narrow.c_str())) return FALSE;
    // Must come after SetWindowTextA, which clears this field.
    w->wideText = wide;
    return TRUE;
}

int GetWindowTextW(HWND h, LPWSTR out, int max) {
    Window* w = find(h);
    if (!w || !out || max <= 0) return 0;
    // Text set through SetWindowTextA has no wide spelling, so it is converted on demand.
    const std::u16string wide = w->wideText.empty() ? language::toWide(CP_ACP, w->text) : w->wideText;
    const int n = std::min<int>(int(wide.size()), max - 1);
    std::copy_n(wide.data(), n, out);
    out[n] = 0;
    return n;
}

// The same fixed value is returned for whatever module name is given, null included.
HINSTANCE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HINSTANCE>(uintptr_t(0x400000)); }
