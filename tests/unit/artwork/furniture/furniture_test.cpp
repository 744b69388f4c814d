// The committed furniture against what the program draws it into: sizes and depths, the two
// faces of the palette buttons, swatch colours against the palette, the title strip on its
// plaque, the print-mode labels under their radio buttons, the string table, cursor and icon.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "furniture_files.h"
#include "page/PaletteColors.h"

using namespace furniture_test;

namespace {

// The list is read at the first call and kept for the whole run, so the tests share one reading
// and iterators into its maps stay valid from call to call.
const ResourceList& resources() {
    static const ResourceList list = readResourceList();
    return list;
}

// The bitmap registered under name, loaded once; fails the test when it is missing or broken.
const Bitmap& bitmap(const std::string& name) {
    // A std::map never moves its elements when it grows, so a reference handed out earlier stays
    // good while more bitmaps are loaded. Tests rely on this when they hold two bitmaps at once.
    static std::map<std::string, Bitmap> cache;
    auto hit = cache.find(name);
    if (hit != cache.end()) return hit->second;
    // This is what a caller gets after a failure: a 0x0 bitmap with no pixels. The failure is
    // recorded but does not stop the caller, so a test must look at pixels.empty() before it calls
    // at(). Failures are not cached; each new request for the same name reports again.
    static const Bitmap none;
    auto it = resources().files.find({"BITMAP", name});
    if (it == resources().files.end()) {
        ADD_FAILURE() << "no BITMAP " << name << " in resources.list";
        return none;
    }
    BitmapResult r = readBitmap(resourcesDir() + "/" + it->second);
    if (!r.bitmap) {
        ADD_FAILURE() << it->second << ": " << r.error;
        return none;
    }
    return cache.emplace(name, *r.bitmap).first->second;
}

// The name is only borrowed: whoever fills in an entry must keep the string alive for as long as
// the entry is used.
struct Expected {
    const char* name;
    int width, height, bits;
};

// The bitmaps that go by a word. The numbered ones all share one size and are added by the test
// itself.
const Expected kFurniture[] = {
    {"TopBottomBorder", 800, 140, 24}, {"LeftRightBorder", 140, 460, 24}, {"DotPattern", 8, 8, 24},
    {"DotPatternShadow", 8, 8, 24},    {"IntroBackGrd", 360, 360, 8},     {"IntroScr", 332, 212, 24},
    {"CopyRight", 320, 55, 8},         {"EndingScrn", 800, 600, 24},      {"Titles", 140, 510, 24},
    {"QuitBtn", 96, 45, 24},           {"QuitBtnDn", 96, 45, 24},         {"PrintBtn", 79, 45, 24},
    {"PrintBtnDn", 79, 45, 24},        {"ClearBtn", 79, 45, 24},          {"ClearBtnDn", 79, 45, 24},
    {"InfoBtn", 96, 45, 24},           {"InfoBtnDn", 96, 45, 24},         {"UpBtn", 53, 45, 24},
    {"UpBtnDn", 53, 45, 24},           {"DownBtn", 53, 45, 24},           {"DownBtnDn", 53, 45, 24},
    {"OKButtonUp", 96, 46, 24},        {"OKButtonDown", 96, 46, 24},      {"AboutUp", 208, 46, 24},
    {"AboutDown", 208, 46, 24},        {"PrintOptUp", 208, 46, 24},       {"PrintOptDown", 208, 46, 24},
    {"DoneBtnUp", 208, 46, 24},        {"DoneBtnDown", 208, 46, 24},      {"QuitBtnUpEnd", 96, 46, 24},
    {"QuitBtnDnEnd", 96, 46, 24},      {"AboutTextFrame", 324, 265, 24},  {"PrintOptions", 248, 133, 24},
};

TEST(FurnitureFiles, EveryBitmapHasItsSizeAndDepth) {
    std::vector<Expected> all(std::begin(kFurniture), std::end(kFurniture));
    // All the ids must be in place before the first c_str() is taken. Growing the vector moves the
    // strings, and a short string may keep its characters inside itself, so pointers taken while
    // pushing could be left dangling.
    std::vector<std::string> ids;
    for (int id = 91; id <= 98; ++id) ids.push_back(std::to_string(id));
    // 224 numbers, which is 8 groups of 28, as the swatch test below counts them.
    for (int id = 101; id <= 324; ++id) ids.push_back(std::to_string(id));
    for (auto& id : ids) all.push_back({id.c_str(), 46, 90, 24});
    for (const Expected& e : all) {
        // A bitmap that failed to load comes back as 0x0 with 0 bits, so the three comparisons
        // fail as well and need no guard of their own.
        const Bitmap& b = bitmap(e.name);
        EXPECT_EQ(b.width, e.width) << e.name;
        EXPECT_EQ(b.height, e.height) << e.name;
        EXPECT_EQ(b.bits, e.bits) << e.name;
    }
    // The message is built only when the check fails, so duplicates[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(resources().duplicates.empty()) << "a resource is listed twice: " << resources().duplicates[0].second;
}

// Pixels that differ between two same-sized areas of two bitmaps.
int differing(const Bitmap& a, int ax, int ay, const Bitmap& b, int bx, int by, int w, int h) {
    // Neither area is checked against its bitmap, so the caller must keep both inside. The two
    // bitmaps may be the same one, as when a button's upper face is compared with its lower.
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += !(a.at(ax + x, ay + y) == b.at(bx + x, by + y));
    return n;
}

TEST(PaletteButtons, SwatchDiscShowsExactlyItsPaletteColourInBothFaces) {
    for (int f = 0; f < 8; ++f)
        for (int s = 0; s < 28; ++s) {
            // Group f and place s give the number: f = 0, s = 0 is 101, and f = 7, s = 27 is 101 +
            // 196 + 27 = 324.
            const Bitmap& b = bitmap(std::to_string(101 + 28 * f + s));
            if (b.pixels.empty()) continue;
            // The table is read one entry further on than the bitmaps count: bitmap 101 goes with
            // entry 1 and bitmap 324 with entry 224. Entry 0 has no bitmap here.
            const unsigned char* p = PaletteColors[28 * f + s + 1];
            Rgb want{p[0], p[1], p[2]};
            // The centre of each face, and a few pixels around it: the middle of the disc.
            for (int face = 0; face < 2; ++face)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        // The second face lies 45 rows lower and its centre is one pixel further
                        // right and down: (22, 22) for face 0, (23, 68) for face 1.
                        Rgb got = b.at(22 + face + dx, 45 * face + 22 + face + dy);
                        // An assertion rather than an expectation, so the first wrong pixel ends
                        // the test instead of reporting up to 11200 of them.
                        ASSERT_EQ(got, want) << "swatch " << 101 + 28 * f + s << " face " << face << " at offset "
                                             << dx << "," << dy;
                    }
        }
}

TEST(PaletteButtons, ChosenFaceIsClearlyDifferentFromTheNormalFace) {
    for (int id = 91; id <= 324; ++id) {
        // 99 and 100 fall between the two runs of numbered bitmaps and are not expected to exist.
        if (id > 98 && id < 101) continue;
        const Bitmap& b = bitmap(std::to_string(id));
        if (b.pixels.empty()) continue;
        // Only the left 45 columns are ever shown; the ring alone covers far more than a tenth.
        EXPECT_GT(differing(b, 0, 0, b, 0, 45, 45, 45), 45 * 45 / 10) << "bitmap " << id;
    }
}

TEST(ToolButtons, PressedFacesLookPushedIn) {
    const char* pairs[][2] = {{"QuitBtn", "QuitBtnDn"},       {"PrintBtn", "PrintBtnDn"},
                              {"ClearBtn", "ClearBtnDn"},     {"InfoBtn", "InfoBtnDn"},
                              {"UpBtn", "UpBtnDn"},           {"DownBtn", "DownBtnDn"},
                              {"OKButtonUp", "OKButtonDown"}, {"AboutUp", "AboutDown"},
                              {"PrintOptUp", "PrintOptDown"}, {"DoneBtnUp", "DoneBtnDown"},
                              {"QuitBtnUpEnd", "QuitBtnDnEnd"}};
    for (auto& pair : pairs) {
        const Bitmap& up = bitmap(pair[0]);
        const Bitmap& down = bitmap(pair[1]);
        if (up.pixels.empty() || down.pixels.empty()) continue;
        // The sizes have to agree before the loops below, which walk both bitmaps by the width,
        // height and pixel count of the raised one.
        ASSERT_EQ(up.width, down.width);
        ASSERT_EQ(up.height, down.height);
        // Plain sums are enough to compare the average brightness, since both faces have the same
        // number of pixels.
        long upLuma = 0, downLuma = 0;
        for (size_t i = 0; i < up.pixels.size(); ++i) {
            upLuma += luma(up.pixels[i]);
            downLuma += luma(down.pixels[i]);
        }
        EXPECT_LT(downLuma, upLuma) << pair[1] << " is not darker than " << pair[0];
        // Pushed down and right: the outlines of the pressed face, moved back by two pixels,
        // fall closer onto those of the raised face than where they stand.
        auto edges = [](const Bitmap& b, int x, int y) {
            // The strength of the outline at a pixel is its step in brightness to the right-hand
            // neighbour plus the step to the one below, so it reads one column and one row beyond
            // (x, y).
            return std::abs(luma(b.at(x + 1, y)) - luma(b.at(x, y))) + std::abs(luma(b.at(x, y + 1)) - luma(b.at(x, y)));
        };
        auto mismatch = [&](int shift) {
            long sum = 0;
            // The margins keep every read inside at a shift of 2: in a bitmap 53 wide, x ends at
            // 46 and the furthest column read is 46 + 2 + 1 = 49. Both shifts cover the same
            // pixels of the raised face, so their sums can be compared directly.
            for (int y = 4; y < up.height - 6; ++y)
                for (int x = 4; x < up.width - 6; ++x) sum += std::abs(edges(up, x, y) - edges(down, x + shift, y + shift));
            return sum;
        };
        EXPECT_LT(mismatch(2), mismatch(0))
            << pair[1] << " is not shifted down and right";
    }
}

// The four corners where the two border bitmaps meet on screen: the rows on either side of
// the cut differ no more than neighbouring rows inside a strip do.
TEST(Border, StripsJoinWithoutASeam) {
    const Bitmap& tb = bitmap("TopBottomBorder");
    const Bitmap& lr = bitmap("LeftRightBorder");
    if (tb.pixels.empty() || lr.pixels.empty()) return;
    // The mean difference in brightness between two stretches of 70 pixels. 70 is half the width
    // of the side bitmap, which holds the left strip in columns 0 to 69 and the right strip in 70
    // to 139.
    auto rowDiff = [](const Bitmap& a, int ax, int ay, const Bitmap& b, int bx, int by) {
        long sum = 0;
        for (int x = 0; x < 70; ++x) sum += std::abs(luma(a.at(ax + x, ay)) - luma(b.at(bx + x, by)));
        return double(sum) / 70;
    };
    // Row 69 is the last of the top strip and row 70 the first of the bottom strip in the one
    // bitmap that holds both. The right-hand corners start at 800 - 70 = 730. innerY is the side
    // strip's row next to lrY, one step away from the cut.
    struct Corner {
        const char* where;
        int tbX, tbY, lrX, lrY, innerY;  // the strip rows on the two sides of the cut
    } corners[] = {{"top left", 0, 69, 0, 0, 1},
                   {"top right", 730, 69, 70, 0, 1},
                   {"bottom left", 0, 70, 0, 459, 458},
                   {"bottom right", 730, 70, 70, 459, 458}};
    for (const Corner& c : corners) {
        double seam = rowDiff(tb, c.tbX, c.tbY, lr, c.lrX, c.lrY);
        double inside = rowDiff(lr, c.lrX, c.lrY, lr, c.lrX, c.innerY);
        // The seam is measured against the side strip's own change from row to row: when that is
        // 3, the seam may be 8. The added 2 leaves some room where the strip is flat and its own
        // change is 0.
        EXPECT_LE(seam, 2 * inside + 2) << c.where;
    }
}

TEST(Titles, EveryRowIsOneCentredTitleOnThePlaque) {
    const Bitmap& titles = bitmap("Titles");
    const Bitmap& tb = bitmap("TopBottomBorder");
    if (titles.pixels.empty() || tb.pixels.empty()) return;
    // The strip is drawn at screen (330, 561): bottom strip rows 101-110. Its background is the
    // plaque's field there, so the title sits on the plaque without a visible patch.
    const Rgb field = titles.at(0, 0);
    // The bottom strip begins at bitmap row 70 and screen row 530, so screen row 561 is bitmap row
    // 561 - 530 + 70 = 101. The one pixel taken as the field colour must match all 140 by 10
    // pixels there exactly.
    for (int y = 101; y <= 110; ++y)
        for (int x = 330; x < 470; ++x) ASSERT_EQ(tb.at(x, y), field) << "plaque at strip pixel " << x - 330 << "," << y - 101;
    // The strip is 510 high: 51 titles of 10 rows each.
    for (int row = 0; row < 51; ++row) {
        // The bounds start inside out, so the first dark pixel sets all four, and right is still
        // -1 when a row has none. Dark means less than half as bright as the field, which leaves
        // the pale edges of letters out of the measurement.
        int left = 140, right = -1, top = 10, bottom = -1;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 140; ++x)
                if (luma(titles.at(x, row * 10 + y)) < luma(field) / 2) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "row " << row << " has no dark lettering";
        // The margins are left on one side and 139 - right on the other. Lettering from column 40
        // to 98 has margins of 40 and 41 and passes; from 40 to 97 they are 40 and 42 and it
        // fails.
        EXPECT_LE(std::abs(left - (139 - right)), 1) << "row " << row << " is not centred";
        // With the check on the bottom, this leaves one clear row above and below each title, so
        // lettering is at most 8 rows high.
        EXPECT_GE(top, 1) << "row " << row << " touches the row above";
        EXPECT_LE(bottom, 8) << "row " << row << " touches the row below";
        EXPECT_GE(bottom - top + 1, 6) << "row " << row << " is too small to read";
    }
}

// The radio buttons (210x24 at dialog 78,106 / 78,140 / 78,174) stand over the bitmap drawn
// at 54,82: each label lies right of the mark, inside its row, and nothing lies between rows.
TEST(PrintOptions, LabelsLieUnderTheirRadioButtons) {
    const Bitmap& b = bitmap("PrintOptions");
    if (b.pixels.empty()) return;
    // Counts the dark pixels, those with a brightness under 90, in an area whose bounds are all
    // inclusive.
    auto inkRows = [&](int y0, int y1, int x0, int x1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += luma(b.at(x, y)) < 90;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        // Dialog positions become bitmap positions by taking off the bitmap's own origin: the
        // buttons' tops fall on rows 24, 58 and 92, and their left edge on column 78 - 54 = 24.
        int top = 106 - 82 + 34 * i;
        // The label area starts 20 columns into the button and ends at 230, short of the button's
        // last column, 24 + 210 - 1 = 233.
        EXPECT_GT(inkRows(top + 4, top + 19, 44, 230), 40) << "no label on row " << i;
        // The button's first 15 columns are where its mark goes, so they must be free of ink over
        // all 24 rows.
        EXPECT_EQ(inkRows(top, top + 23, 24, 38), 0) << "the radio mark of row " << i << " would cover drawing";
    }
    // The gaps between the buttons: the first ends on row 47 and the second starts on 58, leaving
    // rows 48 to 57. The next check does the same for rows 82 to 91.
    EXPECT_EQ(inkRows(24 + 24, 58 - 1, 44, 230), 0);
    EXPECT_EQ(inkRows(58 + 24, 92 - 1, 44, 230), 0);
}

TEST(StringTable, HoldsTheMessageTexts) {
    auto it = resources().files.find({"STRINGS", "-"});
    ASSERT_NE(it, resources().files.end());
    std::ifstream f(resourcesDir() + "/" + it->second);
    std::map<int, std::string> table;
    std::string line;
    // Each line is a number, one space and the text; further spaces belong to the text. A line
    // without a space, an empty one included, ends the test. If the file cannot be opened the loop
    // does not run, and the empty table fails the comparison at the end.
    while (std::getline(f, line)) {
        size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        // emplace refuses a number that is already there, so a text listed twice fails here
        // instead of being hidden by the first one.
        ASSERT_TRUE(table.emplace(std::stoi(line.substr(0, space)), line.substr(space + 1)).second) << line;
    }
    // Most of the messages about pictures come in two forms, and the one for several pictures has
    // the number of the one for a single picture plus 30: 70 and 100, 82 and 112, 90 and 120. A
    // change to one usually calls for the same change to the other.
    const std::map<int, std::string> want = {
        {1, "Start Up"},
        {2, "Could not start timer."},
        {5, "Tintwell"},
        {7, "This is not a Tintwell page."},
        {8, "The file %s is missing."},
        {9, "All of the Tintwell pages are missing or damaged. The program is unusable."},
        {10, "The picture could not be saved in the folder %s."},
        {11, "The picture could not be saved: the disk is full."},
        {20, "DOGWOOD TREE"},
        {21, "HOLLY"},
        {22, "PANSIES"},
        {23, "PRICKLY PEAR"},
        {24, "WEEPING WILLOW"},
        {25, "BUY ME"},
        {60, "The colouring of this page could not be saved: the disk is full."},
        {61, "The colouring of this page could not be saved: the folder cannot be written."},
        {62, "The colouring of this page could not be saved: the file could not be written."},
        {70, "The picture %s cannot be read. A page can be made from a photo or a drawing saved as PNG, JPEG, WebP, "
             "HEIC, AVIF, SVG, GIF, BMP or TIFF; saved again as PNG or JPEG, it will work."},
        {71, "The picture %s is too large to make a page."},
        {72, "The picture %s is too busy to make a page a child can colour. A drawing or a photo with a few large "
             "shapes works best."},
        {73, "The page made from the picture %s could not be saved in the pages folder."},
        {74, "No page could be made from the picture %s."},
        {80, "The lines of the picture %s do not close round its shapes, or the drawing is very small: one fill "
             "would colour nearly the whole page. A drawing with closed outlines that fills the picture works best."},
        {81, "The picture %s is too dark to make a page: most of it would be line. A lighter picture with fewer "
             "lines works best."},
        {82, "The picture %s has no shapes to colour: it is smooth colour or an even texture. A drawing, or a "
             "photo of something that stands out from its background, works best."},
        {90, "The picture %s took too long to make a page. A simpler drawing, or a photo saved as JPEG, works "
             "better."},
        {91, "Making a page of %s"},
        {92, "and %s more"},
        {93, "%s and %s"},
        {100, "The pictures %s cannot be read. A page can be made from a photo or a drawing saved as PNG, JPEG, "
              "WebP, HEIC, AVIF, SVG, GIF, BMP or TIFF; saved again as PNG or JPEG, they will work."},
        {101, "The pictures %s are too large to make pages."},
        {102, "The pictures %s are too busy to make pages a child can colour. A drawing or a photo with a few "
              "large shapes works best."},
        {103, "The pages made from the pictures %s could not be saved in the pages folder."},
        {104, "No pages could be made from the pictures %s."},
        {110, "The lines of the pictures %s do not close round their shapes, or the drawings are very small: one "
              "fill would colour nearly the whole page. A drawing with closed outlines that fills the picture works "
              "best."},
        {111, "The pictures %s are too dark to make pages: most of each would be line. A lighter picture with "
              "fewer lines works best."},
        {112, "The pictures %s have no shapes to colour: they are smooth colour or an even texture. A drawing, or "
              "a photo of something that stands out from its background, works best."},
        {120, "The pictures %s took too long to make pages. A simpler drawing, or a photo saved as JPEG, works "
              "better."},
    };
    // The whole tables are compared, so a text added to the file must be added above too, and the
    // %s marks must stay where they are.
    EXPECT_EQ(table, want);
}

// Each argb value has its alpha in the top eight bits. A set mask bit marks a pixel outside the
// picture.
struct IconImage {
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> argb;  // 32x32, top row first
    std::vector<bool> masked;    // AND mask bit
};

// An icon or cursor file with exactly one 32x32 32-bit image and its AND mask.
IconImage readIconFile(const std::string& path, uint32_t type) {
    // Checks in here can only be expectations, because the ASSERT macros need a function that
    // returns nothing. When the file is too short the image comes back with argb empty, so callers
    // assert its size before they index it.
    std::vector<uint8_t> b = readBytes(path);
    IconImage img;
    EXPECT_GE(b.size(), 22u);
    // 22 bytes are the file header of 6 and the one directory entry of 16.
    if (b.size() < 22) return img;
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), type);
    EXPECT_EQ(le16(b, 4), 1u);
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    // Only a cursor file keeps its hot spot in these two fields. An icon has its planes and bits
    // per pixel there, so for an icon hotX and hotY carry no position.
    img.hotX = int(le16(b, 10));
    img.hotY = int(le16(b, 12));
    if (type == 1) {
        EXPECT_EQ(le16(b, 10), 1u) << "planes";
        EXPECT_EQ(le16(b, 12), 32u) << "bits per pixel";
    }
    uint32_t bytes = le32(b, 14), offset = le32(b, 18);
    // The header, the colours and the mask: 40 + 4096 + 128 = 4264 bytes. A mask row is 32 bits, 4
    // bytes.
    const uint32_t want = 40 + 32 * 32 * 4 + 32 * 4;
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(offset + bytes, b.size());
    // The checks above record a failure and go on, so a file cut short has to be turned away here,
    // before the loop indexes its pixels.
    if (offset + want > b.size()) return img;
    EXPECT_EQ(le32(b, offset), 40u);
    EXPECT_EQ(le32(b, offset + 4), 32u);
    EXPECT_EQ(le32(b, offset + 8), 64u) << "height counts the image and its mask";
    EXPECT_EQ(le16(b, offset + 14), 32u);
    img.argb.resize(32 * 32);
    img.masked.resize(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows are stored bottom first, so the top row, y = 0, is the last one, 31 * 128 =
            // 3968 bytes into the colours.
            size_t p = offset + 40 + size_t(31 - y) * 128 + size_t(x) * 4;
            img.argb[size_t(y) * 32 + size_t(x)] = le32(b, p);
            // The mask follows the colours, also bottom row first, with the leftmost pixel in the
            // highest bit: x = 10 is byte 1 of its row, bit 5.
            size_t m = offset + 40 + 32 * 32 * 4 + size_t(31 - y) * 4 + size_t(x / 8);
            img.masked[size_t(y) * 32 + size_t(x)] = (b[m] >> (7 - x % 8)) & 1;
        }
    return img;
}

TEST(CursorAndIcon, CrayonTipIsTheHotSpot) {
    auto it = resources().files.find({"CURSOR", "EditCursor"});
    ASSERT_NE(it, resources().files.end());
    IconImage cur = readIconFile(resourcesDir() + "/" + it->second, 2);
    ASSERT_EQ(cur.argb.size(), 32u * 32u);
    ASSERT_LT(cur.hotX, 32);
    ASSERT_LT(cur.hotY, 32);
    // The hot spot is on the crayon, at its very tip: no part of the drawing reaches further
    // in the direction the tip points (down and to the left).
    EXPECT_GE(cur.argb[size_t(cur.hotY) * 32 + size_t(cur.hotX)] >> 24, 96u);
    // y - x grows towards the lower left, so it measures how far a pixel reaches in the tip's
    // direction, with 2 allowed for soft edges. With a hot spot at (2, 29) the limit is 29, and a
    // solid pixel at (0, 30) would fail.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((cur.argb[size_t(y) * 32 + size_t(x)] >> 24) >= 128) {
                EXPECT_LE(y - x, cur.hotY - cur.hotX + 2) << "drawn beyond the tip at " << x << "," << y;
            }
    // The mask must be set exactly where alpha is under 128, so that drawing by the mask and
    // drawing by alpha give the same outline.
    for (size_t i = 0; i < cur.argb.size(); ++i) EXPECT_EQ(cur.masked[i], (cur.argb[i] >> 24) < 128) << i;
}

TEST(CursorAndIcon, IconIsOneTrueColourImage) {
    auto it = resources().files.find({"ICON", "TWKIcon"});
    ASSERT_NE(it, resources().files.end());
    IconImage ico = readIconFile(resourcesDir() + "/" + it->second, 1);
    ASSERT_EQ(ico.argb.size(), 32u * 32u);
    int opaque = 0;
    for (size_t i = 0; i < ico.argb.size(); ++i) {
        opaque += (ico.argb[i] >> 24) >= 128;
        EXPECT_EQ(ico.masked[i], (ico.argb[i] >> 24) < 128) << i;
    }
    // A picture, not an empty or a filled square.
    EXPECT_GT(opaque, 32 * 32 / 4);
    // Together the limits ask for 257 to 991 solid pixels of the 1024.
    EXPECT_LT(opaque, 32 * 32 - 32);
}

// The menu shows the program's own icon: each size of the desktop's icon theme is the same
// picture, and the 32x32 one is the program's icon pixel for pixel (alpha within rounding).
TEST(CursorAndIcon, DesktopIconsAreTheProgramsIcon) {
    auto it = resources().files.find({"ICON", "TWKIcon"});
    ASSERT_NE(it, resources().files.end());
    IconImage ico = readIconFile(resourcesDir() + "/" + it->second, 1);
    ASSERT_EQ(ico.argb.size(), 32u * 32u);
    const std::string icons = std::string(TW_SOURCE_DIR) + "/desktop/icons/";
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        cairo_surface_t* png = cairo_image_surface_create_from_png((icons + std::to_string(size) + ".png").c_str());
        // Cairo reports a missing or broken file through the surface's status, not with a null
        // pointer, so the status is what has to be checked.
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << size;
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        // Scaled to 32x32 it covers what the icon covers.
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
        cairo_t* cr = cairo_create(small);
        cairo_scale(cr, 32.0 / size, 32.0 / size);
        cairo_set_source_surface(cr, png, 0, 0);
        // The filter belongs to the source pattern, which cairo_set_source_surface replaces, so it
        // must be set after that call and before the paint.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Cairo asks for a flush before the pixels are read directly, so that all drawing has
        // reached the memory.
        cairo_surface_flush(small);
        const unsigned char* data = cairo_image_surface_get_data(small);
        const int stride = cairo_image_surface_get_stride(small);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The stride counts bytes, so the row is found before the cast. In ARGB32 the
                // alpha is the top eight bits of a native 32-bit value. Only alpha is compared,
                // which premultiplied colours do not affect.
                const int alpha = reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24;
                const int want = int(ico.argb[size_t(y) * 32 + size_t(x)] >> 24);
                // The 32x32 file is drawn unscaled, so its alpha may be off by no more than 1
                // anywhere. For the scaled sizes a pixel counts only when it is off by more than
                // 96, and 40 such pixels are let through.
                differing += std::abs(alpha - want) > (size == 32 ? 1 : 96);
            }
        EXPECT_LE(differing, size == 32 ? 0 : 40) << size << "x" << size << " is not the program's icon";
        cairo_surface_destroy(small);
        cairo_surface_destroy(png);
    }
    std::ifstream svg(icons + "scalable.svg");
    // The drawing is searched as text, not rendered, so the viewBox must be spelled exactly like
    // this. A missing file gives an empty text and fails both searches.
    std::string text((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("viewBox=\"0 0 256 256\""), std::string::npos);
}

}  // namespace
