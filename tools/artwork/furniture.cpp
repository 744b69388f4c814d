// Everything on the screen that is not a page: the frame, the intro screen, buttons, palette,
// titles, dialogs, cursor, icon and the string table. The bitmaps with words are drawn once
// more for every translation, into bitmaps/<language>/.
#include <set>

#include "furniture.h"
#include "words.h"

namespace artwork {
namespace {

// The bitmaps that show words: each exists in every language.
bool worded(const std::string& name) {
    static const std::set<std::string> names = {
        "QuitBtn",   "QuitBtnDn",   "PrintBtn",     "PrintBtnDn", "ClearBtn",     "ClearBtnDn",  "InfoBtn",
        "InfoBtnDn", "UpBtn",       "UpBtnDn",      "DownBtn",    "DownBtnDn",    "Titles",      "CopyRight",
        "OKButtonUp", "OKButtonDown", "AboutUp",    "AboutDown",  "PrintOptUp",   "PrintOptDown", "DoneBtnUp",
        "DoneBtnDown", "PrintOptions", "EndingScrn", "QuitBtnUpEnd", "QuitBtnDnEnd"};
    return names.count(name) > 0;
}

void saveBitmap(const Output& out, const std::string& name, const std::string& file, const std::vector<uint8_t>& bytes) {
    if (!out.language.empty() && !worded(name)) return;  // the English one serves every language
    const std::string path = out.language.empty() ? "bitmaps/" + file + ".bmp"
                                                  : "bitmaps/" + out.language + "/" + file + ".bmp";
    if (writeFile(out.resources + "/" + path, bytes.data(), bytes.size())) addResource("BITMAP", name, path, out.language);
}

}  // namespace

void saveBitmap24(const Output& out, const std::string& name, const std::string& file, const Canvas& picture) {
    if (!out.language.empty() && !worded(name)) return;
    saveBitmap(out, name, file, encodeBmp24(picture));
}

void saveBitmap8(const Output& out, const std::string& name, const std::string& file, const Canvas& picture,
                 const Palette& palette) {
    if (!out.language.empty() && !worded(name)) return;
    saveBitmap(out, name, file, encodeBmp8(picture, palette));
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

void generateWordedFurniture(const Output& out, const Catalogue& catalogue) {
    Canvas frame = drawFrame(out);
    drawToolButtons(out, frame);
    drawTitles(out);
    Canvas panel = drawIntro(out);
    drawDialogs(out, panel);
    writeStrings(out);
    writeTexts(out, catalogue);
}

}  // namespace artwork
