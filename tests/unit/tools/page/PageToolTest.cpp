// tintwell-page on pictures made in the test: what import makes of lines with gaps, of dust and
// of tiny holes, of SVG and JPEG pictures of any proportions; the refusals it shares with the
// program; and a page's way from a picture through the program and back out as a PNG.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <optional>

#include "colouring/FloodFill.h"
#include "ToolRun.h"

using namespace pagetest;
using namespace tooltest;
namespace fs = std::filesystem;

namespace {

// A ring 460 pixels across once fitted, its line 1 pixel wide with a gap of 'gap' pixels cut
// out at the right.
void ringWithGap(const std::string& name, double gap)
{
    drawPng(name, 660, 460, [gap](cairo_t* cr) {
        cairo_set_line_width(cr, 1.5);
        const double r = 200, a = gap / r / 2;
        cairo_arc(cr, 330, 230, r, a, 2 * M_PI - a);
        cairo_stroke(cr);
    });
}

int areasSaid(const ToolRun& r)
{
    int n = -1;
    std::sscanf(r.out.c_str() + (r.out.find('\n') + 1), "%d area", &n);
    return n;
}

// The areas of the page now in lpDib that a fill from (x, y) would reach, as the program fills.
size_t reach(int x, int y)
{
    std::vector<uint8_t> seen(PAGE_IMAGE_BYTES, 0);
    std::vector<std::pair<int, int>> todo{{x, y}};
    seen[size_t(y) * PAGE_WIDTH + x] = 1;
    for (size_t i = 0; i < todo.size(); i++) {
        auto [px, py] = todo[i];
        const int d[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (auto& s : d) {
            int nx = px + s[0], ny = py + s[1];
            if (nx < 0 || ny < 0 || nx >= PAGE_WIDTH || ny >= PAGE_HEIGHT || seen[size_t(ny) * PAGE_WIDTH + nx])
                continue;
            if (pagePixel(nx, ny) == PIXEL_LINE)
                continue;
            seen[size_t(ny) * PAGE_WIDTH + nx] = 1;
            todo.push_back({nx, ny});
        }
    }
    return todo.size();
}

class PageToolTest : public PageTest {};

// A gap of a pixel or two is closed by the line itself; one up to a fiftieth of the page wide by
// joining the facing ends, which the tool says; a wider one is refused as lines that do not close.
TEST_F(PageToolTest, GapsUpToAFiftiethOfThePageAreClosedAWiderOneIsRefusedAsALeak)
{
    const struct {
        double gap;
        const char* said;
    } closed[] = {{1.0, nullptr}, {2.0, nullptr}, {8.0, "1 gap in the lines closed"}, {12.0, "1 gap in the lines closed"}};
    for (const auto& c : closed) {
        SCOPED_TRACE(c.gap);
        ringWithGap("ring.png", c.gap);
        ToolRun r = tool({"import", "ring.png", "-o", "ring.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(areasSaid(r), 2) << "inside and outside\n" << r.out;
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
        if (c.said) {
            EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.out.find("gap"), std::string::npos) << r.out;
        }
        ASSERT_EQ(LoadPage("ring.tw4"), 1);
        EXPECT_LT(reach(330, 230), size_t(M_PI * 200 * 200)) << "a fill inside stays inside";
    }
    ringWithGap("open.png", 30);
    ToolRun r = tool({"import", "open.png", "-o", "open.tw4"});
    EXPECT_EQ(r.status, 10) << "the status of lines that do not close";
    EXPECT_NE(r.err.find("does not make a good page"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("open.tw4"));
}

TEST_F(PageToolTest, DustVanishesTinyHolesJoinTheLineThinLinesGrowAndBlobsBecomeAreas)
{
    drawPng("dust.png", 660, 460, [](cairo_t* cr) {
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 100.5, 100.5, 300, 200);  // a 1-pixel frame
        cairo_stroke(cr);
        cairo_rectangle(cr, 250, 200, 1, 1);  // a speck of dust inside it
        cairo_fill(cr);
        cairo_rectangle(cr, 150, 350, 300, 8);  // a bar with a 3 x 3 hole in it
        cairo_fill(cr);
        cairo_rectangle(cr, 500, 100, 60, 60);  // a solid blob
        cairo_fill(cr);
        // Dots near two corners keep the drawing at the size it is drawn (a picture's content is
        // otherwise cut from its paper and enlarged); they are dust and go.
        cairo_rectangle(cr, 30, 30, 2, 2);
        cairo_rectangle(cr, 628, 428, 2, 2);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 300, 352, 3, 3);
        cairo_fill(cr);
    });
    ToolRun r = tool({"import", "dust.png", "-o", "dust.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(areasSaid(r), 3) << "outside, inside the frame, inside the blob\n" << r.out;
    ASSERT_EQ(LoadPage("dust.tw4"), 1);
    EXPECT_EQ(pagePixel(250, 200), PIXEL_BLANK) << "the speck is gone";
    EXPECT_EQ(pagePixel(301, 353), PIXEL_LINE) << "the hole is too small for a click";
    EXPECT_EQ(pagePixel(530, 130), PIXEL_BLANK) << "the blob is an outlined area";
    EXPECT_EQ(pagePixel(502, 130), PIXEL_LINE) << "with its outline";
    int wide = 0;
    for (int x = 98; x < 104; x++)
        wide += pagePixel(x, 200) == PIXEL_LINE;
    EXPECT_GE(wide, 2) << "the frame's line is at least two pixels across";
}

TEST_F(PageToolTest, SvgAndJpegAreFittedKeepingTheirProportionsAndCentred)
{
    // A wide SVG (2:1) fills the width: 660 x 330, starting 65 rows down.
    std::ofstream("wide.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100" width="200" height="100">)"
                                 R"(<rect x="1" y="1" width="198" height="98" fill="none" stroke="black" stroke-width="2"/>)"
                                 R"(<circle cx="100" cy="50" r="30" fill="none" stroke="black" stroke-width="2"/></svg>)";
    ToolRun r = tool({"import", "wide.svg", "-o", "wide.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(areasSaid(r), 4) << "above and below, the frame, the circle\n" << r.out;
    ASSERT_EQ(LoadPage("wide.tw4"), 1);
    EXPECT_EQ(pagePixel(330, 30), PIXEL_BLANK);
    EXPECT_EQ(pagePixel(330, 68), PIXEL_LINE) << "the frame's top";
    EXPECT_EQ(pagePixel(330, 392), PIXEL_LINE) << "the frame's bottom";
    EXPECT_EQ(pagePixel(330, 430), PIXEL_BLANK);

    // A tall JPEG (1:2) fills the height: 230 x 460, centred at 215..445.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 100, 200);
    gdk_pixbuf_fill(pixbuf, 0xFFFFFFFF);
    guchar* px = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 100; x++)
            if (x < 4 || x >= 96 || y < 4 || y >= 196)
                std::memset(px + y * stride + x * 3, 0x10, 3);
    ASSERT_TRUE(gdk_pixbuf_save(pixbuf, "tall.jpg", "jpeg", nullptr, "quality", "60", nullptr));
    g_object_unref(pixbuf);
    r = tool({"import", "tall.jpg", "-o", "tall.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(areasSaid(r), 3) << "left, right and the inside of the frame\n" << r.out;
    ASSERT_EQ(LoadPage("tall.tw4"), 1);
    EXPECT_EQ(pagePixel(200, 230), PIXEL_BLANK);
    EXPECT_EQ(pagePixel(220, 230), PIXEL_LINE);
    EXPECT_EQ(pagePixel(330, 230), PIXEL_BLANK);
    EXPECT_EQ(pagePixel(440, 230), PIXEL_LINE);
    EXPECT_EQ(pagePixel(460, 230), PIXEL_BLANK);
}

TEST_F(PageToolTest, RefusesWhatTheProgramRefusesInTheProgramsWords)
{
    const Bytes good = lineArtFile(660, 460, stripes);
    auto with = [&](size_t at, uint32_t v) {
        Bytes b = good;
        put32(b, at, v);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes bitmap = good;
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    const Case cases[] = {{"good", good},
                          {"truncated", truncated},
                          {"bitmap", bitmap},
                          {"width-not-four", with(biWidth, 661)},
                          {"too-big", with(biHeight, 461)},
                          {"negative-height", with(biHeight, uint32_t(-460))},
                          {"pixels-past-end", with(bfOffBits, uint32_t(good.size()))},
                          {"coloured", colouredFile(100, 60, painted)},
                          {"coloured-short-image", [] {
                               Bytes b = colouredFile(100, 60, painted);
                               put32(b, biSizeImage, 100);
                               return b;
                           }()}};
    for (const Case& c : cases) {
        writeFile(c.name, c.bytes);
        const int programLoads = IsPageFile(c.name);
        ToolRun r = tool({"info", c.name});
        EXPECT_EQ(r.status == 0, programLoads == 1) << c.name << ": " << r.err;
        if (!programLoads) {
            EXPECT_EQ(r.err, "tintwell-page: This is not a Tintwell page.\n") << c.name;
        }
    }
    ToolRun r = tool({"info", "nothing.tw4"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tintwell-page: The file nothing.tw4 is missing.\n");
    EXPECT_EQ(tool({"export", "bitmap", "out.png"}).status, 1);
    EXPECT_FALSE(fs::exists("out.png"));
    std::ofstream("notes.txt") << "not a picture at all\n";
    r = tool({"import", "notes.txt", "-o", "x.tw4"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("cannot read notes.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("x.tw4"));
    EXPECT_EQ(tool({"frobnicate"}).status, 2);
}

TEST_F(PageToolTest, ImportsIntoTheRingByDefaultAndNeverOverAChildsPage)
{
    ringWithGap("Our Cat.png", 0);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ToolRun r = tool({"import", "Our Cat.png"});
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path page = folder / "tintwell" / "pages" / "our_cat.tw4";
    ASSERT_TRUE(fs::exists(page)) << r.out;
    const Bytes first = readFile(page);

    r = tool({"import", "Our Cat.png", "-o", page.string()});
    EXPECT_EQ(r.status, 6);
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(page), first);

    // The program finds it in its data folder's pages folder, titled by its name.
    fs::current_path(folder / "tintwell");
    EXPECT_EQ(FindExtraPages(), 1);
    EXPECT_STREQ(PageTitleText(PAGE_COUNT), "OUR CAT");
    nPages = PAGE_COUNT;
}

// From a picture to a page, coloured in the program, saved, and out again as a PNG that shows
// what the child made.
TEST_F(PageToolTest, ARoundTripThroughTheProgramAndBackOut)
{
    ringWithGap("ring.png", 1);
    ASSERT_EQ(tool({"import", "ring.png", "-o", "ring.tw4"}).status, 0);
    ASSERT_EQ(LoadPage("ring.tw4"), 1);
    FloodFill(330, 230, 120);
    ASSERT_EQ(SavePage("ring.tw4"), 1);

    ToolRun r = tool({"info", "ring.tw4"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("660x460, 8-bit"), std::string::npos) << r.out;
    EXPECT_EQ(areasSaid(r), 2) << r.out;
    ASSERT_EQ(tool({"export", "ring.tw4", "ring-out.png", "--scale", "2"}).status, 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png("ring-out.png");
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 1320);
    EXPECT_EQ(cairo_image_surface_get_height(png), 920);
    auto at = [&](int x, int y) {
        const unsigned char* row = cairo_image_surface_get_data(png) + size_t(y) * cairo_image_surface_get_stride(png);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    };
    const PALETTEENTRY& c = LogPalette[120];
    EXPECT_EQ(at(660, 460), uint32_t(c.peRed) << 16 | uint32_t(c.peGreen) << 8 | c.peBlue) << "the fill";
    EXPECT_EQ(at(10, 10), 0xEFEFEFu) << "paper not painted";
    EXPECT_EQ(at(660 + 400, 460), 0u) << "the ring's line";
    cairo_surface_destroy(png);
}

}  // namespace
