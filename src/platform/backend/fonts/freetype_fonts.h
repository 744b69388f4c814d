// The fonts driver's entry in the drivers' table (backend.h): fontconfig chooses the face,
// FreeType renders it (fonts::openFace in gdi/font_face.h says what it promises).
#pragma once
#include <memory>

#include "platform/gdi/font_face.h"

namespace platform::fonts::freetype {

std::shared_ptr<FontFace> openFace(const LOGFONTA& logfont);

}  // namespace platform::fonts::freetype
