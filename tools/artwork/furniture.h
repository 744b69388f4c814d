// The parts of the screen furniture, each drawn in its own file. The pictures a button stands
// on are drawn first and handed to the buttons, so that a round button's corners show exactly
// the wood or the panel around it.
#pragma once
#include <string>

#include "artwork.h"
#include "bmp_writer.h"
#include "draw_helpers.h"

namespace artwork {

// Writes resources/bitmaps/<file>.bmp and registers it as BITMAP <name>.
void saveBitmap24(const Output& out, const std::string& name, const std::string& file, const Canvas& picture);
void saveBitmap8(const Output& out, const std::string& name, const std::string& file, const Canvas& picture,
                 const Palette& palette);

// The 800x600 screen with its wooden frame (the page area left plain); writes the two border
// bitmaps.
Canvas drawFrame(const Output& out);
// The intro screen's tiles, panel, title picture and small print. Returns the panel exactly as
// its 8-bit file shows it.
Canvas drawIntro(const Output& out);
void drawToolButtons(const Output& out, const Canvas& frame);
void drawPalette(const Output& out, const Canvas& frame);  // family tabs and swatches
void drawTitles(const Output& out);
// Dialog backgrounds, their buttons, the intro's OK button and the ending screen.
void drawDialogs(const Output& out, const Canvas& panel);
void drawCursorAndIcon(const Output& out);
void writeStrings(const Output& out);
struct Catalogue;
void writeTexts(const Output& out, const Catalogue& catalogue);

// Shared looks.
Rgb plaqueColor();  // the field of the title plaque, also the background of every title
struct ButtonRect {
    int x, y, w, h;
};

}  // namespace artwork
