// The GDI object table: bitmaps, brushes, pens and fonts behind handles, the stock objects,
// and the calls that create, select, describe and delete them.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/gdi/internal.h"
#include "platform/kernel/service_reset.h"

namespace platform {
namespace gdi {

// Keeps every GDI object in one process-wide table, owned by the handle map and mirrored by a
// pointer-to-handle map, so the two must change together. The create calls build an object and
// pass it to addObject, which issues the handle; the other calls turn a handle back into a
// borrowed pointer through object(). SelectObject puts that pointer into a DC's slot and counts
// it, and DeleteObject refuses while the count is above zero, which keeps the DC's raw pointers
// valid. Stock objects are made on first request and outlive both DeleteObject and forgetObjects.
ObjectTable& objectTable() {
    static ObjectTable* t = new ObjectTable;  // never destroyed: see internal.h
    return *t;
}

namespace {

// Object handles carry this tag above a 32-bit serial; DC handles carry another (dc.cpp).
constexpr uintptr_t kObjectTag = uintptr_t(0x6D) << 32;

ObjectTable& table() { return objectTable(); }

// The stock flag goes on before the object enters the table, so DeleteObject and forgetObjects
// leave it alone from the start.
HGDIOBJ makeStockBrush(COLORREF color, bool hollow) {
    auto b = std::make_unique<BrushObject>();
    b->color = color;
    b->hollow = hollow;
    b->stock = true;
    return addObject(std::move(b));
}

HGDIOBJ makeStockPen(COLORREF color, bool null) {
    auto p = std::make_unique<PenObject>();
    p->color = color;
    p->null = null;
    p->stock = true;
    return addObject(std::move(p));
}

}  // namespace

// The pointer is borrowed from the table and lasts until the object is deleted. A null, stale or
// foreign handle is simply not found and gives null.
GdiObject* object(HGDIOBJ h) {
    auto& t = table();
    auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(h));
    return it == t.byHandle.end() ? nullptr : it->second.get();
}

// The reverse lookup lets SelectObject return a handle although a DC's slots hold only pointers.
// The pointer is compared, not followed, so null is allowed and gives null.
HGDIOBJ handleOf(const GdiObject* o) {
    auto& t = table();
    auto it = t.handles.find(o);
    return it == t.handles.end() ? nullptr : reinterpret_cast<HGDIOBJ>(it->second);
}

HGDIOBJ addObject(std::unique_ptr<GdiObject> o) {
    if (!o) return nullptr;
    auto& t = table();
    // The first object gets 0x6D00000001: the tag above bit 32, the serial below it.
    uintptr_t h = kObjectTag | t.nextSerial++;
    // The pointer must be read before the next line moves it out of 'o'.
    t.handles[o.get()] = h;
    t.byHandle[h] = std::move(o);
    return reinterpret_cast<HGDIOBJ>(h);
}

HGDIOBJ stockObject(int index) {
    auto& t = table();
    if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
    // Later requests return the same handle, so callers share one object for each index.
    if (t.stock[index]) return t.stock[index];
    HGDIOBJ h = nullptr;
    switch (index) {
    case WHITE_BRUSH: h = makeStockBrush(RGB(255, 255, 255), false); break;
    case LTGRAY_BRUSH: h = makeStockBrush(RGB(192, 192, 192), false); break;
    case GRAY_BRUSH: h = makeStockBrush(RGB(128, 128, 128), false); break;
    case DKGRAY_BRUSH: h = makeStockBrush(RGB(64, 64, 64), false); break;
    case BLACK_BRUSH: h = makeStockBrush(RGB(0, 0, 0), false); break;
    case NULL_BRUSH: h = makeStockBrush(0, true); break;
    case WHITE_PEN: h = makeStockPen(RGB(255, 255, 255), false); break;
    case BLACK_PEN: h = makeStockPen(RGB(0, 0, 0), false); break;
    case NULL_PEN: h = makeStockPen(0, true); break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
        h = makeStockFont(index);
        // makeStockFont creates an ordinary font through CreateFontIndirectA, so it becomes a
        // stock object only here.
        if (auto* f = object(h)) f->stock = true;
        break;
    }
    // Numbers inside the range that name no object handled above give null, and nothing is stored
    // for them.
    default: return nullptr;
    }
    t.stock[index] = h;
    return h;
}

BitmapObject* defaultBitmap() {
    auto& t = table();
    if (!t.defaultBitmap) {
        auto b = std::make_unique<BitmapObject>();
        // A single black pixel gives a new memory DC a real surface to point at before the program
        // selects its own bitmap.
        b->surface = Surface(1, 1, 0);
        b->bitsPerPixel = 1;
        // As a stock object it survives forgetObjects, so the handle kept in the table stays valid
        // between tests.
        b->stock = true;
        t.defaultBitmap = addObject(std::move(b));
    }
    return static_cast<BitmapObject*>(object(t.defaultBitmap));
}

// Selection counts are not consulted here, so the DCs must be gone first or they would keep
// pointers to freed objects.
void forgetObjects() {
    auto& t = table();
    for (auto it = t.byHandle.begin(); it != t.byHandle.end();) {
        GdiObject* o = it->second.get();
        if (o->stock || o->type == GdiObject::Type::Font) {
            ++it;
            continue;
        }
        // The reverse entry goes first, while 'o' still points to a live object; erasing from
        // byHandle destroys it and yields the next iterator.
        t.handles.erase(o);
        it = t.byHandle.erase(it);
    }
}

// Tests start from no DCs and no objects but the stock ones and the fonts.
const ServiceReset kForgetGdi([] {
    // DCs go before objects because their slots, and a memory DC's target, point into the objects.
    forgetDeviceContexts();
    forgetObjects();
});

}  // namespace gdi

GdiObject* objectFromHandle(HGDIOBJ h) { return gdi::object(h); }

// A handle of another kind, such as a brush, gives null instead of a wrong cast.
BitmapObject* bitmapFromHandle(HBITMAP h) {
    return gdi::objectAs<BitmapObject>(reinterpret_cast<HGDIOBJ>(h), GdiObject::Type::Bitmap);
}

// Takes over the surface's pixels and gives null for an empty one. The caller owns the handle and
// ends it with DeleteObject.
HBITMAP createBitmapFromSurface(Surface surface, int bitsPerPixel) {
    if (surface.width <= 0 || surface.height <= 0) return nullptr;
    auto b = std::make_unique<BitmapObject>();
    b->surface = std::move(surface);
    b->bitsPerPixel = bitsPerPixel;
    return reinterpret_cast<HBITMAP>(gdi::addObject(std::move(b)));
}

}  // namespace platform

using namespace platform;

namespace {

// Bitmaps larger than this are refused rather than allocated (a 16k x 16k page is 1 GiB).
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

// The product is taken in 64 bits because 65536 x 65536 would overflow an int. 16384 x 16384 is
// exactly the limit and still passes.
bool sensibleSize(int cx, int cy) { return cx > 0 && cy > 0 && int64_t(cx) * cy <= kMaxBitmapPixels; }

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    // Every surface here is 32-bit, so a bitmap compatible with a memory DC is never the
    // monochrome one Windows would make from the DC's default bitmap.
    if (!sensibleSize(cx, cy)) return nullptr;
    return createBitmapFromSurface(Surface(cx, cy, 0), 32);
}

// Converts the caller's rows, first row at the top, to 32-bit pixels. More than one plane, or a
// depth other than 1, 8, 24 or 32, gives null.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
    if (!sensibleSize(nWidth, nHeight) || nPlanes != 1) return nullptr;
    if (nBitCount != 1 && nBitCount != 8 && nBitCount != 24 && nBitCount != 32) return nullptr;
    Surface s(nWidth, nHeight, 0);
    // Without bits the bitmap stays filled with 0, which is black.
    if (lpBits) {
        // Device-dependent rows are padded to 16 bits; 8-bit values are taken as grey levels.
        size_t stride = ((size_t(nWidth) * nBitCount + 15) / 16) * 2;
        // For example, a 24-bit row of 3 pixels holds 9 bytes but advances by (72 + 15) / 16 * 2 =
        // 10.
        auto* bytes = static_cast<const uint8_t*>(lpBits);
        for (int y = 0; y < nHeight; ++y) {
            const uint8_t* r = bytes + stride * size_t(y);
            uint32_t* out = s.row(y);
            for (int x = 0; x < nWidth; ++x) {
                switch (nBitCount) {
                // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
                // A set bit becomes white, a clear one black.
                case 1: out[x] = (r[x >> 3] >> (7 - (x & 7)) & 1) ? 0xFFFFFF : 0; break;
                // The multiplication copies the value into all three channels: 0x80 becomes
                // 0x808080.
                case 8: out[x] = uint32_t(r[x]) * 0x010101u; break;
                case 24: out[x] = uint32_t(r[3 * x]) | uint32_t(r[3 * x + 1]) << 8 | uint32_t(r[3 * x + 2]) << 16; break;
                default: {
                    uint32_t v;
                    // memcpy because the caller's buffer need not be aligned for 32-bit reads. The
                    // top byte is then dropped.
                    std::memcpy(&v, r + 4 * x, 4);
                    out[x] = v & 0xFFFFFF;
                }
                }
            }
        }
    }
    return createBitmapFromSurface(std::move(s), int(nBitCount));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    // Only the three colour bytes are kept; the flag byte of a COLORREF is cleared.
    b->color = color & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(gdi::addObject(std::move(b)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
    if (iStyle != PS_SOLID && iStyle != PS_NULL) iStyle = PS_SOLID;  // dashes are drawn solid
    auto p = std::make_unique<PenObject>();
    p->color = color & 0xFFFFFF;
    // A width of 0 or less becomes one pixel.
    p->width = cWidth < 1 ? 1 : cWidth > 1024 ? 1024 : cWidth;  // wider than any surface here
    p->null = iStyle == PS_NULL;
    return reinterpret_cast<HPEN>(gdi::addObject(std::move(p)));
}

HGDIOBJ GetStockObject(int i) { return gdi::stockObject(i); }

// Returns the handle of what the slot held before, so the caller can select it back. Null means
// failure, or that the slot was empty.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DeviceContext* dc = dcFromHandle(hdc);
    GdiObject* o = gdi::object(h);
    if (!dc || !o) return nullptr;
    GdiObject* previous = nullptr;
    switch (o->type) {
    case GdiObject::Type::Bitmap: {
        // Only memory DCs draw into a bitmap of their own.
        if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
        auto* b = static_cast<BitmapObject*>(o);
        previous = dc->bitmap;
        gdi::select(dc->bitmap, b);
        // The target points at the surface inside the bitmap object, which the selection count
        // protects from DeleteObject. The clip restarts as the whole new bitmap, since the old one
        // was sized for another surface.
        dc->target = &b->surface;
        dc->clip = RECT{0, 0, b->surface.width, b->surface.height};
        break;
    }
    case GdiObject::Type::Brush:
        previous = dc->brush;
        gdi::select(dc->brush, static_cast<BrushObject*>(o));
        break;
    case GdiObject::Type::Pen:
        previous = dc->pen;
        gdi::select(dc->pen, static_cast<PenObject*>(o));
        break;
    case GdiObject::Type::Font:
        previous = dc->font;
        gdi::select(dc->font, static_cast<FontObject*>(o));
        break;
    }
    return gdi::handleOf(previous);
}

BOOL DeleteObject(HGDIOBJ ho) {
    GdiObject* o = gdi::object(ho);
    // The program checks this result: an object still selected into a DC must survive.
    if (!o || o->stock || o->selectedCount > 0) return FALSE;
    auto& t = gdi::table();
    // The reverse entry goes first; erasing from byHandle frees the object.
    t.handles.erase(o);
    t.byHandle.erase(reinterpret_cast<uintptr_t>(ho));
    return TRUE;
}

// With a null buffer it returns the size needed. Brushes, pens and unknown handles give 0.
int GetObjectA(HANDLE h, int c, LPVOID pv) {
    GdiObject* o = gdi::object(h);
    if (!o) return 0;
    switch (o->type) {
    case GdiObject::Type::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        // Describes the pixels as stored, not the depth asked for at creation: a 1-bit bitmap 10
        // pixels wide reports 40 bytes per row.
        bm.bmWidthBytes = b->surface.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        bm.bmBits = nullptr;
        if (!pv) return int(sizeof bm);
        // A bitmap description is all or nothing, while a font's LOGFONTA below is cut to the size
        // of the caller's buffer.
        if (c < int(sizeof bm)) return 0;
        std::memcpy(pv, &bm, sizeof bm);
        return int(sizeof bm);
    }
    case GdiObject::Type::Font: {
        auto* f = static_cast<FontObject*>(o);
        if (!pv) return int(sizeof(LOGFONTA));
        int n = c < int(sizeof(LOGFONTA)) ? c : int(sizeof(LOGFONTA));
        if (n <= 0) return 0;
        std::memcpy(pv, &f->logfont, size_t(n));
        return n;
    }
    default: return 0;
    }
}
