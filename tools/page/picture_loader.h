// Pictures in the formats families have (PNG, JPEG and the other raster formats gdk-pixbuf
// reads, SVG through librsvg), fitted into the page keeping their proportions, centred on white
// paper, as grey levels.
#pragma once
#include <string>

#include "line_art.h"

namespace tintwellpage {

// False with a one-line reason in 'error' when the picture cannot be read.
bool loadPicture(const std::string& path, int pageWidth, int pageHeight, GreyImage& out, std::string& error);

}  // namespace tintwellpage
