// PNG pictures read as their data arrives and reduced as they are read, so that memory stays a
// few rows and the page's sums whatever the picture's size (gdk-pixbuf would hold the whole
// picture, four bytes a pixel): one thread reads the file and inflates its image data, a second
// unfilters and reduces the rows, interlaced ones too. Pictures smaller than the page, which
// are enlarged, are left to gdk-pixbuf.
#pragma once
#include <string>

#include "picture_loader.h"

namespace tintwellpage {

enum class PngRead { Done, NotForUs, TooLarge, Broken };

// The PNG in the open file fd fitted into pageW x pageH (out.colour, out.ink and the box),
// transparent parts on white. NotForUs: not a PNG, or smaller than the page. Every chunk's
// checksum and the image data's own are checked: a damaged file is Broken, never half read.
PngRead readPngReduced(int fd, int pageW, int pageH, long long maxPixels, Picture& out, std::string& error);

}  // namespace tintwellpage
