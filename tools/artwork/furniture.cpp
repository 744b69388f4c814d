// Everything on the screen that is not a page: the frame, the intro screen, buttons, palette,
// titles, dialogs, cursor, icon and the string table.
#include "furniture.h"

namespace artwork {

void saveBitmap24(const Output& out, const std::string& name, const std::string& file, const Canvas& picture) {
    std::vector<uint8_t> bytes = encodeBmp24(picture);
    if (writeFile(out.resources + "/bitmaps/" + file + ".bmp", bytes.data(), bytes.size()))
        addResource("BITMAP", name, "bitmaps/" + file + ".bmp");
}

void saveBitmap8(const Output& out, const std::string& name, const std::string& file, const Canvas& picture,
                 const Palette& palette) {
    std::vector<uint8_t> bytes = encodeBmp8(picture, palette);
    if (writeFile(out.resources + "/bitmaps/" + file + ".bmp", bytes.data(), bytes.size()))
        addResource("BITMAP", name, "bitmaps/" + file + ".bmp");
}

void generateFurniture(const Output& out) {
    Canvas frame = drawFrame(out);
    drawToolButtons(out, frame);
    drawPalette(out, frame);
    drawTitles(out);
    Canvas panel = drawIntro(out);
    drawDialogs(out, panel);
    drawCursorAndIcon(out);
    writeStrings(out);
}

}  // namespace artwork
