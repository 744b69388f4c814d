// Memory DCs with a bitmap of a given size, read back pixel by pixel: GDI without windows.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/objects.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace gditest {

// A memory DC with a w x h bitmap selected, filled with 'fill' (0x00RRGGBB). Deletes both.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    Canvas(int w, int h, uint32_t fill = 0) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
        for (uint32_t& p : surface().pixels) p = fill;
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    platform::Surface& surface() { return platform::bitmapFromHandle(bitmap)->surface; }
    uint32_t at(int x, int y) { return surface().at(x, y); }
    void set(int x, int y, uint32_t p) { surface().row(y)[x] = p; }
    // How many pixels have this value.
    int count(uint32_t p) {
        int n = 0;
        for (uint32_t q : surface().pixels) n += q == p;
        return n;
    }
};

}  // namespace gditest
