// LoadBitmapA: a bitmap resource of the executable, read from its .bmp bytes into a GDI bitmap
// that keeps the bits per pixel it was stored with.
#include "platform/gdi/objects.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/trace.h"

using namespace platform;

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR lpBitmapName) {
    static bool first = (trace::mark("loading the pictures"), true);
    (void)first;
    const EmbeddedResource* e = findResource(lpBitmapName, "BITMAP");
    if (!e) return nullptr;
    Surface image;
    int bits = 0;
    if (readBmp(e->begin, size_t(e->end - e->begin), image, bits)) return nullptr;
    return createBitmapFromSurface(std::move(image), bits);
}
