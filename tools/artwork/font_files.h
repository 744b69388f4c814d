// The artwork's faces by file: each family the generator letters in comes from one named file
// of one named Debian package, whatever else fontconfig would answer on this machine.
#pragma once
#include <cairo/cairo.h>

namespace artwork {

// Sets the face of `family` (normal or bold) on cr for its current size and font options.
// Stops the generator with a message naming the file and its package when the file is missing.
void setFontFace(cairo_t* cr, const char* family, bool bold);

}  // namespace artwork
