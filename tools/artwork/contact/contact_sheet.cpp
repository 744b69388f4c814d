// twcontact <repo> <folder> [language]: pictures for looking at the furniture the way a child
// meets it. With a language, the contact sheet holds that language's worded bitmaps only, and
// the mock-ups show them (and its page with words) where the English ones would stand; every
// file name then ends in _<language>.
// Writes contact_furniture.png (every bitmap of resources.list, labelled) and mock-ups of the
// screens composed from the bitmaps at the places the program draws them: mockup_page.png,
// mockup_intro.png, mockup_dialogs.png and mockup_ending.png.
#include <cairo/cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Copies share the one surface pointer. A null s means the bitmap could not be read, and main
// tests for that before storing it.
struct Image {
    int w = 0, h = 0;
    cairo_surface_t* s = nullptr;
};

// Little-endian read without a bounds check, so callers test the buffer's size first. The top byte
// is made unsigned before its shift, because shifting it as an int could run into the sign bit.
uint32_t rd32(const std::vector<unsigned char>& b, size_t o) {
    return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | uint32_t(b[o + 3]) << 24;
}

// Expects an uncompressed BMP with its rows stored bottom up. A depth other than 24 is read as one
// palette index per byte.
Image readBmp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
    Image img;
    // 54 bytes are the 14-byte file header and the 40-byte info header; the reads below rely on
    // both being there.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return img;
    uint32_t off = rd32(b, 10);
    int w = int(rd32(b, 18)), h = int(rd32(b, 22));
    int bits = b[28] | b[29] << 8;
    img.w = w;
    img.h = h;
    img.s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(img.s);
    int stride = cairo_image_surface_get_stride(img.s);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15, rounded up to 16, at 24
    // bits, and 8 at 8 bits.
    size_t rowBytes = bits == 24 ? size_t((w * 3 + 3) & ~3) : size_t((w + 3) & ~3);
    for (int y = 0; y < h; ++y) {
        size_t row = off + size_t(h - 1 - y) * rowBytes;
        uint32_t* dst = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t bgr;
            if (bits == 24) {
                size_t p = row + size_t(x) * 3;
                bgr = b[p] | b[p + 1] << 8 | b[p + 2] << 16;
            } else {
                // The palette follows the headers at once, four bytes to an entry with blue first,
                // so index 2 is found at byte 62.
                size_t e = 54 + size_t(b[row + size_t(x)]) * 4;
                bgr = b[e] | b[e + 1] << 8 | b[e + 2] << 16;
            }
            dst[x] = 0xFF000000U | bgr;
        }
    }
    // The pixels were written behind cairo's back; it has to be told before the surface is used as
    // a source.
    cairo_surface_mark_dirty(img.s);
    return img;
}

// Keyed by resource name. A later line of the list with the same name replaces the earlier
// picture, which is how a worded bitmap takes the place of the English one.
std::map<std::string, Image> gImages;
std::string gLanguage;
std::vector<std::string> gOrder;

// sy picks a part of a bitmap that stacks several states: sy 45 with h 45 shows rows 45 to 89 at
// y. A negative w or h means the bitmap's full size. An unknown name draws nothing, so the rest of
// the picture still gets made.
void draw(cairo_t* cr, const std::string& name, double x, double y, double sy = 0, double h = -1,
          double w = -1) {
    auto it = gImages.find(name);
    if (it == gImages.end()) return;
    const Image& img = it->second;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w < 0 ? img.w : w, h < 0 ? img.h : h);
    cairo_clip(cr);
    // Moving the source up by sy brings row sy to y; the clip hides the rows above and below the
    // wanted part.
    cairo_set_source_surface(cr, img.s, x, y - sy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Works in two passes: the places are laid out first, because the surface can't be created until
// the total height is known.
void contactSheet(const std::string& path) {
    // Small bitmaps in rows, big ones below each other.
    const int sheetW = 1700;
    std::vector<std::string> big, small;
    // The split goes by area, 14400 pixels: 200x70 counts as small, 150x100 as big.
    for (auto& n : gOrder) (gImages[n].w * gImages[n].h > 120 * 120 ? big : small).push_back(n);
    int x = 10, y = 10, rowH = 0;
    std::vector<std::tuple<std::string, int, int>> places;
    for (auto* list : {&small, &big}) {
        for (auto& n : *list) {
            const Image& img = gImages[n];
            // The cell must also hold the label, reckoned at 7 pixels a character: a 15-letter
            // name needs 105 + 12 = 117 even over a narrow bitmap.
            int cellW = std::max(img.w, 7 * int(n.size())) + 12;
            if (x + cellW > sheetW) {
                x = 10;
                // Of the 16 extra pixels, 12 are the label strip above each bitmap and 4 the gap
                // below it.
                y += rowH + 16;
                rowH = 0;
            }
            places.emplace_back(n, x, y);
            x += cellW;
            rowH = std::max(rowH, img.h);
        }
        // Closes the last row of this list, so the big bitmaps start on a row of their own.
        x = 10;
        y += rowH + 16;
        rowH = 0;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sheetW, y + 10);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.82, 0.84, 0.86);
    cairo_paint(cr);
    for (auto& [n, px, py] : places) {
        draw(cr, n, px, py + 12);
        label(cr, n, px, py + 9);
    }
    cairo_surface_write_to_png(s, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

struct Slot {
    const char* up;
    int x, y;
};

std::string gRepo;

// A delivered 1-bit page (set bits are paper) drawn at (70, 70); plain paper when missing.
void drawPage(cairo_t* cr, const std::string& file) {
    std::ifstream f(gRepo + "/data/" + (gLanguage.empty() ? "" : gLanguage + "/") + file, std::ios::binary);
    // Falls back to the common page when the language has none of its own. A successful open also
    // clears the stream's failed state.
    if (!f && !gLanguage.empty()) f.open(gRepo + "/data/" + file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
    // The paper is painted before the file is checked, so each early return below leaves a blank
    // page.
    cairo_set_source_rgb(cr, 239 / 255.0, 239 / 255.0, 239 / 255.0);
    cairo_rectangle(cr, 70, 70, 660, 460);
    cairo_fill(cr);
    // The fields sit where readBmp finds them, but the file starts with T4 instead of BM.
    if (b.size() < 1078 || b[0] != 'T' || b[1] != '4' || (b[28] | b[29] << 8) != 1) return;
    uint32_t off = rd32(b, 10);
    // 660 pixels at one bit each take 83 bytes, padded to 84.
    const int w = 660, h = 460, rowBytes = 84;
    if (b.size() < off + size_t(rowBytes) * h) return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = off + size_t(h - 1 - y) * rowBytes + size_t(x / 8);
            // The highest bit is the leftmost pixel: x = 10 is bit 0x20 of byte 1. The dots gather
            // in one path, filled once after the loops.
            if (!(b[at] & (0x80 >> (x % 8)))) cairo_rectangle(cr, 70 + x, 70 + y, 1, 1);
        }
    cairo_fill(cr);
}

// family (0 to 7) selects the lowered tab and its set of 28 swatches, swatch (0 to 27) the chosen
// one in that set, and titleRow a 10-pixel row of Titles: 12 shows rows 120 to 129.
void pageMockup(const std::string& path, int family, int swatch, int titleRow, const std::string& page) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(s);
    // One bitmap holds both borders: rows 0 to 69 are the top one, rows 70 to 139 the bottom one.
    draw(cr, "TopBottomBorder", 0, 0, 0, 70);
    draw(cr, "TopBottomBorder", 0, 530, 70, 70);
    draw(cr, "LeftRightBorder", 0, 70, 0, 460, 70);
    {
        // The right border is columns 70 to 139 of the bitmap. draw can't shift a source sideways,
        // so it is done here: with the origin at x = 660, column 70 lands on 730.
        auto& img = gImages["LeftRightBorder"];
        cairo_save(cr);
        cairo_rectangle(cr, 730, 70, 70, 460);
        cairo_clip(cr);
        cairo_set_source_surface(cr, img.s, 730 - 70, 70);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    drawPage(cr, page);
    const Slot tools[] = {{"QuitBtn", 12, 12}, {"PrintBtn", 318, 12}, {"ClearBtn", 403, 12},
                          {"InfoBtn", 692, 12}, {"UpBtn", 267, 543}, {"DownBtn", 480, 543}};
    for (auto& t : tools) draw(cr, t.up, t.x, t.y);
    const int tabX[8] = {114, 165, 216, 267, 488, 539, 590, 641};
    for (int f = 0; f < 8; ++f) draw(cr, std::to_string(91 + f), tabX[f], 12, f == family ? 45 : 0, 45, 45);
    int sx[28], sy[28];
    // Swatches are numbered down the left side, along the bottom and up the right: 10 + 9 + 9 =
    // 28. The left column ends at y = 543 in the corner, so the bottom row starts beside it.
    for (int i = 0; i < 10; ++i) sx[i] = 12, sy[i] = 84 + 51 * i;
    const int bottom[9] = {62, 114, 165, 216, 539, 590, 641, 692, 743};
    for (int i = 0; i < 9; ++i) sx[10 + i] = bottom[i], sy[10 + i] = 543;
    for (int i = 0; i < 9; ++i) sx[19 + i] = 743, sy[19 + i] = 492 - 51 * i;
    // Swatch bitmaps are named by number, 28 to a family from 101: family 5 starts at 241, and its
    // swatch 9 is 250. The chosen one shows its lower half, as the tabs do.
    for (int i = 0; i < 28; ++i)
        draw(cr, std::to_string(101 + 28 * family + i), sx[i], sy[i], i == swatch ? 45 : 0, 45, 45);
    draw(cr, "Titles", 330, 561, titleRow * 10, 10);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void introMockup(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(s);
    for (int y = 0; y < 600; y += 8)
        for (int x = 0; x < 800; x += 8) draw(cr, "DotPattern", x, y);
    // The shadow lies 360 pixels right of and below the panel's corner and starts 8 pixels along
    // each side. This column includes the corner tile at (576, 480), so the row below stops at
    // 568.
    for (int y = 128; y <= 480; y += 8) draw(cr, "DotPatternShadow", 576, y);
    for (int x = 224; x <= 568; x += 8) draw(cr, "DotPatternShadow", x, 480);
    draw(cr, "IntroBackGrd", 216, 120);
    draw(cr, "IntroScr", 230, 134);
    draw(cr, "CopyRight", 235, 354);
    draw(cr, "OKButtonUp", 344, 420);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// The mark is centred 12 pixels down, the middle of a 24-pixel row. The path must be empty on
// entry, or cairo_arc would draw a line from the current point.
void radio(cairo_t* cr, double x, double y, bool on) {
    cairo_arc(cr, x + 7, y + 12, 6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (on) {
        // Uses the dark grey still set from the outline.
        cairo_arc(cr, x + 7, y + 12, 3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Three panels stand side by side, 370 pixels apart at x = 10, 380 and 750. Places within a panel
// are dialog coordinates plus its corner. They must match those in drawDialogs, where each button
// is painted on a copy of the background behind it; elsewhere its edges would show.
void dialogsMockup(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * 370 + 10, 380);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_paint(cr);
    // Info
    draw(cr, "IntroBackGrd", 10, 10);
    draw(cr, "AboutUp", 10 + 78, 10 + 70);
    draw(cr, "PrintOptUp", 10 + 78, 10 + 136);
    draw(cr, "DoneBtnDown", 10 + 78, 10 + 248);
    // About
    double ax = 380;
    draw(cr, "IntroBackGrd", ax, 10);
    draw(cr, "AboutTextFrame", ax + 18, 30);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    const char* lines[] = {"Tintwell 4: Florameda", "Version 4.22"};
    const double ly[] = {96, 116};
    for (int i = 0; i < 2; ++i) {
        cairo_set_font_size(cr, 13);
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[i], &e);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Centres the line on the middle of the panel, 180 from its left edge. cairo places text
        // by its baseline, hence the 13 added to the line's top.
        cairo_move_to(cr, ax + 180 - e.width / 2, 10 + ly[i] + 13);
        cairo_show_text(cr, lines[i]);
    }
    draw(cr, "OKButtonUp", ax + 128, 10 + 300);
    // Printing options
    double px = 750;
    draw(cr, "IntroBackGrd", px, 10);
    draw(cr, "AboutTextFrame", px + 18, 30);
    draw(cr, "PrintOptions", px + 54, 10 + 82);
    radio(cr, px + 78, 10 + 106, true);
    radio(cr, px + 78, 10 + 140, false);
    radio(cr, px + 78, 10 + 174, false);
    draw(cr, "OKButtonDown", px + 128, 10 + 300);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void endingMockup(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(s);
    draw(cr, "EndingScrn", 0, 0);
    // The button carries a piece of the ending picture cut at this very place.
    draw(cr, "QuitBtnUpEnd", 354, 544);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

}  // namespace

// Returns 2 for wrong usage and 1 when the language has no readable bitmaps. A single unreadable
// bitmap is reported and skipped.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: twcontact <repository folder> <output folder> [language]\n");
        return 2;
    }
    std::string repo = argv[1], outDir = argv[2];
    gRepo = repo;
    gLanguage = argc == 4 ? argv[3] : "";
    std::ifstream list(repo + "/resources/resources.list");
    std::string line;
    std::vector<std::string> worded;
    while (std::getline(list, line)) {
        std::istringstream in(line);
        std::string type, name, file, language;
        if (!(in >> type >> name >> file) || type != "BITMAP") continue;
        in >> language;
        // A line without a fourth field leaves language empty. Such bitmaps are loaded in every
        // run, since the mock-ups need them beside the worded ones.
        if (language != gLanguage && !language.empty()) continue;
        Image img = readBmp(repo + "/resources/" + file);
        if (!img.s) {
            std::fprintf(stderr, "twcontact: cannot read %s\n", file.c_str());
            continue;
        }
        gImages[name] = img;
        if (language.empty()) gOrder.push_back(name);
        else worded.push_back(name);
    }
    if (!gLanguage.empty()) {
        if (worded.empty()) {
            std::fprintf(stderr, "twcontact: no bitmaps in the language %s\n", gLanguage.c_str());
            return 1;
        }
        // Narrows the contact sheet alone; gImages keeps the common bitmaps for the mock-ups.
        gOrder = worded;
    }
    const std::string suffix = gLanguage.empty() ? "" : "_" + gLanguage;
    contactSheet(outDir + "/contact_furniture" + suffix + ".png");
    pageMockup(outDir + "/mockup_page" + suffix + ".png", 1, 0, 12, "dogwood.TW4");
    pageMockup(outDir + "/mockup_page_f5" + suffix + ".png", 5, 9, 49, "weeping.tw4");
    if (!gLanguage.empty()) pageMockup(outDir + "/mockup_page_buyme" + suffix + ".png", 2, 3, 0, "buy_me4.TW4");
    introMockup(outDir + "/mockup_intro" + suffix + ".png");
    dialogsMockup(outDir + "/mockup_dialogs" + suffix + ".png");
    endingMockup(outDir + "/mockup_ending" + suffix + ".png");
    return 0;
}
