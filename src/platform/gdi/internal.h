// What the GDI services (objects, DCs, blits, DIBs, shapes, text) share among themselves.
// Nothing outside src/platform/gdi includes this but the testing library, which counts the
// handle tables.
//
// Everything here runs on the UI thread; the handle tables are not locked. The tables are
// created on first use and never destroyed, so fonts made by static constructors before main
// and deleted by static destructors after it always find them.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/objects.h"

namespace platform::gdi {

// ---- handles ---------------------------------------------------------------------------
// Handles are serial numbers tagged by kind and never reused, so a stale handle finds nothing.

GdiObject* object(HGDIOBJ h);
HGDIOBJ handleOf(const GdiObject* object);  // null when the object is not in the table
HGDIOBJ addObject(std::unique_ptr<GdiObject> object);
HGDIOBJ stockObject(int index);  // null for an index that names no stock object

template <class T>
T* objectAs(HGDIOBJ h, GdiObject::Type type) {
    GdiObject* o = object(h);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}

// A stock font (SYSTEM_FONT, DEFAULT_GUI_FONT), made by text.cpp.
HFONT makeStockFont(int index);

// Puts an object into one of a DC's slots (or empties it), keeping GdiObject::selectedCount.
template <class T>
void select(T*& slot, T* object) {
    if (slot == object) return;
    if (slot) --slot->selectedCount;
    slot = object;
    if (object) ++object->selectedCount;
}
// The stock 1x1 bitmap that every new memory DC starts with.
BitmapObject* defaultBitmap();

// Between tests: every DC goes (without its release callback: its window is gone), then
// every bitmap, brush and pen. Stock objects stay, and so do fonts, which the program makes
// in static constructors once per process.
void forgetDeviceContexts();
void forgetObjects();

// ---- device contexts -------------------------------------------------------------------
// Device sizes that GetDeviceCaps answers for a DC.
struct DeviceCaps {
    int horzRes = 800;
    int vertRes = 600;
};
DeviceCaps* capsOf(HDC hdc);

// ---- the handle tables (objects.cpp, dc.cpp; the testing library counts what is alive) ----
struct ObjectTable {
    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> byHandle;
    std::unordered_map<const GdiObject*, uintptr_t> handles;
    uint32_t nextSerial = 1;
    HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
    HGDIOBJ defaultBitmap = nullptr;
};
ObjectTable& objectTable();

struct DcEntry {
    DeviceContext dc;
    DeviceCaps caps;
};
struct DcTable {
    std::unordered_map<uintptr_t, std::unique_ptr<DcEntry>> byHandle;
    uint32_t nextSerial = 1;
};
DcTable& dcTable();

// A DC's drawing area in target coordinates: its clip rectangle within its target surface.
// Empty when the DC has no target.
RECT targetClip(const DeviceContext& dc);
// Coordinates are kept within +-2^28, far beyond any surface, so that sums of a position
// and a size can never overflow.
constexpr int64_t kCoordLimit = int64_t(1) << 28;
inline int clampCoord(int64_t v) { return int(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v); }
// A logical coordinate moved by the DC's origin into target coordinates.
inline int toTarget(int64_t logical, LONG origin) { return clampCoord(logical + origin); }
inline bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline RECT intersect(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (isEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

// ---- raster operations ------------------------------------------------------------------
// The ternary raster operation code of a ROP (its truth table over pattern, source, dest).
inline uint8_t rop3(DWORD rop) { return uint8_t(rop >> 16); }
inline bool ropUsesSource(uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
inline bool ropUsesPattern(uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }
// dst[i] = rop(pattern, src[i], dst[i]); src may be null when the code does not use it.
void ropSpan(uint32_t* dst, const uint32_t* src, int n, uint8_t code, uint32_t pattern);
// The pattern pixel of a DC's brush; false for a hollow brush (patterns then draw nothing).
bool brushPixel(const DeviceContext& dc, uint32_t& pixel);

// Rows of source pixels for the blit engine, in the source's own top-down coordinates.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    int width = 0;
    int height = 0;
    // Pixels x0 .. x0+n-1 of row y (all inside the source). Either a pointer into the
    // source's own storage or 'scratch' (n pixels) filled; null when the row has no data.
    virtual const uint32_t* row(int y, int x0, int n, uint32_t* scratch) const = 0;
};

class SurfaceSource : public PixelSource {
public:
    explicit SurfaceSource(const Surface& s) : surface(s) { width = s.width, height = s.height; }
    const uint32_t* row(int y, int x0, int, uint32_t*) const override { return surface.row(y) + x0; }

private:
    const Surface& surface;
};

// Copies source rectangle (sx, sy, sw, sh) onto target rectangle (dx, dy, dw, dh) of the DC
// (both in pixels of their surfaces; negative sizes mirror), clipped to the DC and to the
// source, by nearest neighbour when the sizes differ. 'code' is the ROP3 code.
void blit(DeviceContext& dc, int dx, int dy, int dw, int dh, const PixelSource* src, int sx, int sy, int sw,
          int sh, uint8_t code);

// ---- device-independent bitmaps ---------------------------------------------------------
// A DIB described by a BITMAPINFO, checked; decodes rows to pixels through its colour table.
class DibSource : public PixelSource {
public:
    // Returns false with 'error' set when the header describes nothing we can draw.
    bool init(const BITMAPINFO* info, const void* bits, UINT usage, const char*& error);
    // Only scan lines first .. first+count-1 are present in 'bits' (SetDIBitsToDevice).
    void limitScans(int first, int count) {
        firstScan = first;
        scanCount = count;
    }
    const uint32_t* row(int y, int x0, int n, uint32_t* scratch) const override;
    bool bottomUp = true;
    int bitCount = 0;

private:
    const uint8_t* bits = nullptr;
    size_t stride = 0;
    int firstScan = 0;
    int scanCount = 0;
    uint32_t lut[256] = {};
};

// Bytes per row of a DIB: rows are padded to 32 bits. 0 when absurd.
size_t dibStride(int64_t width, int bitCount);

}  // namespace platform::gdi
