// GDI's objects and device contexts as the platform services share them. The facade functions
// of win32/gdi.h turn handles into these; the window manager makes window DCs with
// createWindowDC; printing makes printer DCs whose target is a page surface.
#pragma once
#include <functional>
#include <memory>

#include "platform/surface.h"
#include "platform/win32.h"

namespace platform {

struct FontFace;  // text.cpp: a FreeType face at a pixel size

struct GdiObject {
    enum class Type { Bitmap, Brush, Pen, Font };
    explicit GdiObject(Type t) : type(t) {}
    virtual ~GdiObject() = default;
    Type type;
    int selectedCount = 0;  // DCs it is selected into; DeleteObject fails while > 0
    bool stock = false;     // stock objects are never deleted
};

struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(Type::Bitmap) {}
    Surface surface;
    int bitsPerPixel = 32;  // what it was loaded or created as; always stored as 32-bit
};

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(Type::Brush) {}
    COLORREF color = 0;
    bool hollow = false;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(Type::Pen) {}
    COLORREF color = 0;
    int width = 1;
    bool null = false;
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(Type::Font) {}
    LOGFONTA logfont{};
    // The face, looked up when text first needs it (text.cpp): fonts made at start for dialogs
    // shown much later cost nothing before then. Null when no font could be found: text then
    // draws nothing.
    FontFace* face() const;
    // As on a machine without any font (tests).
    void dropFace() {
        face_.reset();
        looked_ = true;
    }

private:
    mutable std::shared_ptr<FontFace> face_;
    mutable bool looked_ = false;
};

struct DeviceContext {
    enum class Kind { Window, Memory, Printer };
    Kind kind = Kind::Memory;
    Surface* target = nullptr;  // where drawing lands; null draws nothing
    POINT origin{0, 0};         // target position of logical (0, 0)
    RECT clip{0, 0, 0, 0};      // in target coordinates
    HWND window = nullptr;      // window DCs: the window
    int logPixels = 96;         // printer DCs: their resolution
    BitmapObject* bitmap = nullptr;  // memory DCs: the selected bitmap (a 1x1 default at first)
    BrushObject* brush = nullptr;
    PenObject* pen = nullptr;
    FontObject* font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT penPos{0, 0};
    std::function<void(DeviceContext&)> onRelease;  // window DCs: present; printer DCs: nothing
    void* extra = nullptr;                          // owner-specific (printing)
};

DeviceContext* dcFromHandle(HDC hdc);
GdiObject* objectFromHandle(HGDIOBJ h);
BitmapObject* bitmapFromHandle(HBITMAP h);

// A DC drawing onto 'target' with logical (0,0) at 'origin', clipped to 'clip'.
HDC createWindowDC(HWND window, Surface* target, POINT origin, RECT clip,
                   std::function<void(DeviceContext&)> onRelease);
HDC createPrinterDC(Surface* page, int logPixels, void* extra);
// Deletes any DC (runs onRelease first), deselecting its objects.
void destroyDC(HDC hdc);

// A bitmap object made from pixels (used by resources and dialogs).
HBITMAP createBitmapFromSurface(Surface surface, int bitsPerPixel);


}  // namespace platform
