// The PNG encoder behind SaveDIBAsPngA (backend/cairo/cairo_png.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace platform::gdi {

// The surface as a PNG file's bytes; false when it cannot be encoded.
bool encodePng(const Surface& picture, std::vector<uint8_t>& out);

}  // namespace platform::gdi
