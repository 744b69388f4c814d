// PNG pictures read a row at a time and reduced as they are read, so that memory stays a few
// rows whatever the picture's size (gdk-pixbuf would hold the whole picture, four bytes a
// pixel). Interlaced pictures, whose rows come in seven passes, are left to gdk-pixbuf.
#pragma once
#include <string>

#include "picture_loader.h"

namespace tintwellpage {

enum class PngRead { Done, NotForUs, TooLarge, Broken };

// The PNG in the open file fd fitted into pageW x pageH (out.colour, out.ink and the box),
// transparent parts on white. NotForUs: not a PNG, or interlaced.
PngRead readPngReduced(int fd, int pageW, int pageH, long long maxPixels, Picture& out, std::string& error);

}  // namespace tintwellpage
