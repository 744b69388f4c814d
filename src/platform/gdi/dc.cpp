// Device contexts: the DC table, window, memory and printer DCs, their colours and modes, and
// what GetDeviceCaps tells about them.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/kernel/service_reset.h"

namespace platform {
namespace gdi {

// Hands out device contexts as opaque handles and maps each handle back to the entry that holds
// its context and capability figures. The window, printer and memory creators fill in an entry,
// and addDC selects the default objects, files it under a new handle and gives the table
// ownership. Calls that take a handle look it up again, so an unknown or deleted one ends in a
// failure value or no action. Destruction runs through destroyDC, which undoes the selections
// addDC and CreateCompatibleDC made.
DcTable& dcTable() {
    static DcTable* t = new DcTable;  // never destroyed: see internal.h
    return *t;
}

namespace {

constexpr uintptr_t kDcTag = uintptr_t(0x6C) << 32;

DcTable& table() { return dcTable(); }

DcEntry* entry(HDC hdc) {
    auto& t = table();
    auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(hdc));
    return it == t.byHandle.end() ? nullptr : it->second.get();
}

// Every DC starts with the classic defaults: white brush, black pen, the system font.
HDC addDC(std::unique_ptr<DcEntry> e) {
    DeviceContext& dc = e->dc;
    select(dc.brush, objectAs<BrushObject>(stockObject(WHITE_BRUSH), GdiObject::Type::Brush));
    select(dc.pen, objectAs<PenObject>(stockObject(BLACK_PEN), GdiObject::Type::Pen));
    select(dc.font, objectAs<FontObject>(stockObject(SYSTEM_FONT), GdiObject::Type::Font));
    auto& t = table();
    // The tag sits above the low 32 bits, so serial 5 becomes 0x6C00000005; the value is a lookup
    // key and must not be dereferenced.
    uintptr_t h = kDcTag | t.nextSerial++;
    t.byHandle[h] = std::move(e);
    return reinterpret_cast<HDC>(h);
}

}  // namespace

DeviceCaps* capsOf(HDC hdc) {
    DcEntry* e = entry(hdc);
    return e ? &e->caps : nullptr;
}

// The clip may reach past the surface, so it is cut here: {-10, 0, 900, 600} on an 800x600 target
// gives {0, 0, 800, 600}. Without a target the result is empty.
RECT targetClip(const DeviceContext& dc) {
    if (!dc.target) return RECT{0, 0, 0, 0};
    return intersect(dc.clip, RECT{0, 0, dc.target->width, dc.target->height});
}

// On false, pixel is left untouched, so the caller must have set it beforehand or not use it.
bool brushPixel(const DeviceContext& dc, uint32_t& pixel) {
    if (!dc.brush || dc.brush->hollow) return false;
    pixel = pixelFromColorref(dc.brush->color);
    return true;
}

void forgetDeviceContexts() {
    auto& t = table();
    std::vector<uintptr_t> handles;
    // Handles are copied out first because destroyDC erases from the map, which would invalidate
    // the iterator of a loop over it.
    for (const auto& [h, e] : t.byHandle) handles.push_back(h);
    for (uintptr_t h : handles) {
        // Dropping the callback makes destroyDC deselect and free the entry without calling back
        // to whoever created the DC.
        t.byHandle[h]->dc.onRelease = nullptr;
        destroyDC(reinterpret_cast<HDC>(h));
    }
}

}  // namespace gdi

// The pointer goes into the table's entry and dangles once destroyDC has run for this handle.
DeviceContext* dcFromHandle(HDC hdc) {
    gdi::DcEntry* e = gdi::entry(hdc);
    return e ? &e->dc : nullptr;
}

HDC createWindowDC(HWND window, Surface* target, POINT origin, RECT clip,
                   std::function<void(DeviceContext&)> onRelease) {
    auto e = std::make_unique<gdi::DcEntry>();
    e->dc.kind = DeviceContext::Kind::Window;
    e->dc.window = window;
    e->dc.target = target;
    e->dc.origin = origin;
    e->dc.clip = clip;
    e->dc.onRelease = std::move(onRelease);
    // With no target, the capabilities keep the defaults of DcEntry.
    if (target) e->caps = gdi::DeviceCaps{target->width, target->height};
    return gdi::addDC(std::move(e));
}

HDC createPrinterDC(Surface* page, int logPixels, void* extra) {
    auto e = std::make_unique<gdi::DcEntry>();
    e->dc.kind = DeviceContext::Kind::Printer;
    e->dc.target = page;
    e->dc.logPixels = logPixels > 0 ? logPixels : 96;
    e->dc.extra = extra;
    if (page) {
        e->dc.clip = RECT{0, 0, page->width, page->height};
        e->caps = gdi::DeviceCaps{page->width, page->height};
    }
    return gdi::addDC(std::move(e));
}

void destroyDC(HDC hdc) {
    auto& t = gdi::table();
    auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(hdc));
    if (it == t.byHandle.end()) return;
    // Out of the table first, so a release callback that looks the handle up finds nothing.
    std::unique_ptr<gdi::DcEntry> e = std::move(it->second);
    t.byHandle.erase(it);
    DeviceContext& dc = e->dc;
    // The callback still sees the target and selected objects, since deselection follows and the
    // entry is freed only on return.
    if (dc.onRelease) dc.onRelease(dc);
    gdi::select(dc.bitmap, static_cast<BitmapObject*>(nullptr));
    gdi::select(dc.brush, static_cast<BrushObject*>(nullptr));
    gdi::select(dc.pen, static_cast<PenObject*>(nullptr));
    gdi::select(dc.font, static_cast<FontObject*>(nullptr));
}

}  // namespace platform

using namespace platform;

HDC CreateCompatibleDC(HDC hdc) {
    auto e = std::make_unique<gdi::DcEntry>();
    e->dc.kind = DeviceContext::Kind::Memory;
    if (const DeviceContext* ref = dcFromHandle(hdc)) {
        e->dc.logPixels = ref->logPixels;
        // Capabilities come from the reference DC, so a memory DC made from an 800x600 window
        // reports 800x600 whatever the size of its bitmap.
        e->caps = *gdi::capsOf(hdc);
    } else if (hdc) {
        // A null handle is accepted and keeps the default resolution; only a non-null unknown one
        // fails, before anything has been selected.
        return nullptr;
    }
    BitmapObject* b = gdi::defaultBitmap();
    gdi::select(e->dc.bitmap, b);
    // The target points into the selected bitmap's own surface, so the two must change together.
    e->dc.target = &b->surface;
    e->dc.clip = RECT{0, 0, b->surface.width, b->surface.height};
    return gdi::addDC(std::move(e));
}

BOOL DeleteDC(HDC hdc) {
    if (!dcFromHandle(hdc)) return FALSE;
    destroyDC(hdc);
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0xFFFFFFFF;
    COLORREF old = dc->textColor;
    // Clearing the top byte keeps stored colours distinct from the 0xFFFFFFFF failure value.
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0xFFFFFFFF;
    COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return 0;
    // Safe to dereference: the lookup above found the same entry.
    const gdi::DeviceCaps& caps = *gdi::capsOf(hdc);
    switch (index) {
    case HORZRES: return caps.horzRes;
    case VERTRES: return caps.vertRes;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;  // more than 256 colours
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->logPixels;
    case RASTERCAPS: return RC_STRETCHDIB | RC_BITBLT;
    default: return 0;
    }
}
