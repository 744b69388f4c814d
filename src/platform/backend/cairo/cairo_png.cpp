// PNG files through cairo: a compressed, standard PNG for the pictures the child saves, from the
// surface the platform made of them.
#include <cairo.h>

#include <cstring>

#include "platform/backend/cairo/cairo_drivers.h"

namespace platform::gdi {
namespace {

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

namespace cairo {

bool encodePng(const Surface& picture, std::vector<uint8_t>& out) {
    out.clear();
    if (picture.width <= 0 || picture.height <= 0) return false;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // RGB24 keeps each pixel as a native 32-bit 0x00RRGGBB, the surface's own layout.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + size_t(y) * size_t(stride), picture.row(y), size_t(picture.width) * 4);
    cairo_surface_mark_dirty(image);
    cairo_status_t status = cairo_surface_write_to_png_stream(image, append, &out);
    cairo_surface_destroy(image);
    return status == CAIRO_STATUS_SUCCESS && !out.empty();
}

}  // namespace cairo
}  // namespace platform::gdi
