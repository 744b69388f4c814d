// The six colouring pages delivered beside the program, as 1-bit line art; the one with words
// once more in every language, in data/<language>/ (under the same file name, which the
// program asks for).
#include <string>

#include "artwork.h"
#include "labelling.h"
#include "page_pictures.h"
#include "page_writer.h"
#include "words.h"

namespace artwork {
namespace {

constexpr int kMinArea = 120;

void writePage(const std::string& path, void (*draw)(page::Canvas&)) {
    page::Canvas canvas;
    draw(canvas);
    canvas.frame();
    tintwellpage::LineMask mask(page::kWidth, page::kHeight);
    mask.pixels = canvas.inkMask();
    // A child's click must land in every area; anything smaller becomes part of the line.
    tintwellpage::fillSpecks(mask, kMinArea, 7);
    for (const std::string& what : canvas.filledShapes(mask.pixels, kMinArea))
        filledIn(path.substr(path.find_last_of('/') + 1), what);
    std::vector<uint8_t> file = page::encodePage(mask.pixels, page::kWidth, page::kHeight);
    writeFile(path, file.data(), file.size());
}

}  // namespace

void generateWordedPages(const Output& out) { writePage(out.data + "/" + out.language + "/buy_me4.TW4", page::drawBuyMe); }

void generatePages(const Output& out) {
    struct Picture {
        const char* file;
        void (*draw)(page::Canvas&);
    };
    static const Picture pictures[] = {
        {"dogwood.TW4", page::drawDogwood},   {"holly.TW4", page::drawHolly},
        {"pansies.TW4", page::drawPansies},   {"prickly.TW4", page::drawPricklyPear},
        {"weeping.tw4", page::drawWeepingWillow}, {"buy_me4.TW4", page::drawBuyMe},
    };
    for (const Picture& p : pictures) writePage(out.data + "/" + p.file, p.draw);
}

}  // namespace artwork
