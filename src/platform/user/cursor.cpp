// LoadCursorA, SetCursor and the icon calls: cursors and icons from the resources
// or the system's own, behind handles; each is made into a backend cursor once, on first use.
#include "platform/user/cursor.h"

#include <map>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/gdi/objects.h"
#include "platform/user/queue.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/service_reset.h"

namespace platform {
namespace {

// Keeps cursors and icons in two maps keyed by handle and shares one State between the calls. A
// loaded cursor first exists only as an image with its hot spot; SetCursor finds it and has
// backendCursor turn it into a backend id, which is then kept. System cursors take the same path
// but are created through systemHandle, which remembers one handle for each shape. Icons never
// reach the backend: DrawIcon blends their pixels straight into a device context's surface.
struct Cursor {
    bool system = false;
    SystemCursor which = SystemCursor::Arrow;
    Surface image;
    int hotX = 0, hotY = 0;
    uintptr_t backendId = 0;
    bool made = false;
};

struct State {
    std::map<uintptr_t, std::unique_ptr<Cursor>> cursors;
    std::map<uintptr_t, Surface> icons;
    // One counter numbers both maps, so a cursor and an icon never share a handle and
    // DestroyCursor finds nothing for an icon's.
    uintptr_t next = 0x7000;
    HCURSOR current = nullptr;
    HCURSOR arrow = nullptr, wait = nullptr;
};

State& state() {
    static State s;
    return s;
}

ServiceReset resetHook([] { state() = State{}; });

HCURSOR add(std::unique_ptr<Cursor> c) {
    uintptr_t h = state().next++;
    state().cursors.emplace(h, std::move(c));
    return reinterpret_cast<HCURSOR>(h);
}

Cursor* find(HCURSOR h) {
    auto it = state().cursors.find(reinterpret_cast<uintptr_t>(h));
    return it == state().cursors.end() ? nullptr : it->second.get();
}

HCURSOR systemHandle(SystemCursor which) {
    auto& s = state();
    // The reference points into State, not into the map, so it stays good while add() inserts and
    // the new handle is remembered.
    HCURSOR& slot = which == SystemCursor::Arrow ? s.arrow : s.wait;
    if (!slot) {
        auto c = std::make_unique<Cursor>();
        c->system = true;
        c->which = which;
        slot = add(std::move(c));
    }
    return slot;
}

uintptr_t backendCursor(Cursor* c) {
    // Without a backend nothing is marked, so a later call tries again; once asked, even an id of
    // 0 is kept and not requested twice.
    if (!c->made && hasBackend()) {
        c->made = true;
        c->backendId = c->system ? backend().systemCursor(c->which) : backend().createCursor(c->image, c->hotX, c->hotY);
    }
    return c->backendId;
}

}  // namespace

const Surface& iconSurface(HICON icon) {
    // Static because callers get a reference, which must outlive this call.
    static const Surface none;
    auto it = state().icons.find(reinterpret_cast<uintptr_t>(icon));
    return it == state().icons.end() ? none : it->second;
}

HCURSOR currentCursor() { return state().current; }

}  // namespace platform

using namespace platform;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (name == IDC_ARROW) return systemHandle(SystemCursor::Arrow);
        if (name == IDC_WAIT) return systemHandle(SystemCursor::Wait);
        return nullptr;
    }
    auto c = std::make_unique<Cursor>();
    if (!loadCursorImage(name, c->image, c->hotX, c->hotY)) return nullptr;
    return add(std::move(c));
}

HCURSOR SetCursor(HCURSOR h) {
    auto& s = state();
    HCURSOR old = s.current;
    // Recorded even when null or unknown; the backend then keeps showing what it had.
    s.current = h;
    if (Cursor* c = find(h)) {
        uintptr_t id = backendCursor(c);
        if (id && hasBackend()) backend().setCursor(id);
    }
    return old;
}

BOOL DestroyCursor(HCURSOR h) {
    Cursor* c = find(h);
    // System cursors stay, since State still holds their handles for the next LoadCursorA.
    if (!c || c->system) return FALSE;
    if (c->made && c->backendId && hasBackend()) {
        // The arrow replaces the shown cursor before its backend id is destroyed. Making the arrow
        // may insert into the map, but c stays valid because each Cursor is separately owned.
        if (state().current == h) backend().setCursor(backendCursor(find(systemHandle(SystemCursor::Arrow))));
        backend().destroyCursor(c->backendId);
    }
    if (state().current == h) state().current = nullptr;
    state().cursors.erase(reinterpret_cast<uintptr_t>(h));
    return TRUE;
}

BOOL GetCursorPos(LPPOINT p) {
    if (!p) return FALSE;
    *p = queue::pointer();
    // Until the pointer has reported itself there is no position to give, only the default.
    return queue::pointerKnown() ? TRUE : FALSE;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!instance) return nullptr;
    Surface image;
    if (!loadIconImage(name, image)) return nullptr;
    uintptr_t h = state().next++;
    state().icons.emplace(h, std::move(image));
    return reinterpret_cast<HICON>(h);
}

BOOL DestroyIcon(HICON h) { return state().icons.erase(reinterpret_cast<uintptr_t>(h)) ? TRUE : FALSE; }

// Icons carry alpha (0xAARRGGBB): blended over what the DC shows.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DeviceContext* dc = dcFromHandle(hdc);
    const Surface& img = iconSurface(icon);
    // An unknown icon gives the empty surface, so the zero width catches it.
    if (!dc || !dc->target || img.width == 0) return FALSE;
    Surface& t = *dc->target;
    for (int iy = 0; iy < img.height; ++iy) {
        int ty = dc->origin.y + y + iy;
        // Clip edges are in target pixels, bottom and right exclusive: origin 10 plus y 5 gives
        // row 15, skipped when clip.bottom is 15.
        if (ty < dc->clip.top || ty >= dc->clip.bottom || ty < 0 || ty >= t.height) continue;
        for (int ix = 0; ix < img.width; ++ix) {
            int tx = dc->origin.x + x + ix;
            if (tx < dc->clip.left || tx >= dc->clip.right || tx < 0 || tx >= t.width) continue;
            uint32_t s = img.at(ix, iy), a = s >> 24;
            if (!a) continue;
            uint32_t& d = t.row(ty)[tx];
            // Adding 127 rounds to nearest: alpha 128, source 200 over 100 gives 38427 / 255 =
            // 150.
            auto mix = [a](uint32_t sc, uint32_t dc2) { return (sc * a + dc2 * (255 - a) + 127) / 255; };
            uint32_t r = mix((s >> 16) & 255, (d >> 16) & 255), g = mix((s >> 8) & 255, (d >> 8) & 255),
                     b = mix(s & 255, d & 255);
            d = (r << 16) | (g << 8) | b;
        }
    }
    return TRUE;
}
