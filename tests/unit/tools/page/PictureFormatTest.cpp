// The formats a family's pictures come in, as tintwell-page reads them: a gzipped drawing, WebP,
// and pictures whose header claims more pixels than a page may cost, refused from the header
// alone; drawings that would take the converter minutes (filters, a flood of shapes) bounded
// before they are drawn.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <zlib.h>

#include "ToolRun.h"

using namespace pagetest;
using namespace tooltest;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

void writeBytes(const std::string& name, const Bytes& b) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

Bytes gzipped(const std::string& text) {
    Bytes out(compressBound(uLong(text.size())) + 64);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; i++) b.push_back(uint8_t(t[i]));
}
// An ISO box: its size, its type, its content.
Bytes box(const char* type, const Bytes& content) {
    Bytes b;
    be32(b, uint32_t(8 + content.size()));
    tag(b, type);
    b.insert(b.end(), content.begin(), content.end());
    return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}
// A HEIF file's start: its brand, and a meta box listing images of these sizes (a grid and its
// tiles), with no image data at all.
Bytes heifHeader(const char* brand, std::initializer_list<std::pair<uint32_t, uint32_t>> sizes) {
    Bytes ftyp;
    tag(ftyp, brand);
    be32(ftyp, 0);
    tag(ftyp, "mif1");
    Bytes ipco;
    for (auto [w, h] : sizes) {
        Bytes ispe;
        be32(ispe, 0);
        be32(ispe, w);
        be32(ispe, h);
        ipco = cat({ipco, box("ispe", ispe)});
    }
    Bytes meta;
    be32(meta, 0);
    meta = cat({meta, box("hdlr", Bytes(24, 0)), box("iprp", box("ipco", ipco))});
    return cat({box("ftyp", ftyp), box("meta", meta)});
}
// A WebP file's start with an extended header of this canvas, and nothing after it.
Bytes webpHeader(uint32_t w, uint32_t h) {
    Bytes b;
    tag(b, "RIFF");
    b.insert(b.end(), {0x40, 0, 0, 0});
    tag(b, "WEBP");
    tag(b, "VP8X");
    b.insert(b.end(), {10, 0, 0, 0, 0, 0, 0, 0});
    for (uint32_t v : {w - 1, h - 1}) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
    return b;
}

// "N areas to colour", the second line of what import says.
int areasSaidIn(const std::string& out) {
    int n = -1;
    std::sscanf(out.c_str() + (out.find('\n') + 1), "%d area", &n);
    return n;
}

const char kSquare[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
    "<rect x='100' y='60' width='200' height='180' fill='none' stroke='black' stroke-width='6'/></svg>";

class PictureFormatTest : public PageTest {};

// Each refused before a decoder sees more than the header: the size the header claims is what
// is judged, and a header of the format that claims no size is a damaged file.
TEST_F(PictureFormatTest, APicturesSizeIsJudgedFromItsHeader) {
    const Bytes small = webpHeader(100, 100);
    const struct {
        const char* name;
        Bytes bytes;
        int status;
        const char* said;
    } cases[] = {
        {"huge.webp", webpHeader(16000, 16000), 4, "16000x16000 pixels"},
        {"huge.heic", heifHeader("heic", {{512, 512}, {20000, 12000}, {512, 512}}), 4, "20000x12000 pixels"},
        {"huge.avif", heifHeader("avif", {{30000, 30000}}), 4, "30000x30000 pixels"},
        {"sizeless.heic", heifHeader("heic", {}), 3, "gives no size"},
        {"cut.webp", Bytes(small.begin(), small.begin() + 20), 3, "gives no size"},
    };
    for (const auto& c : cases) {
        writeBytes(c.name, c.bytes);
        ToolRun r = tool({"import", c.name, "-o", "out.tw4"});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_FALSE(fs::exists("out.tw4"));
}

TEST_F(PictureFormatTest, AGzippedDrawingIsADrawingAndOtherGzippedFilesAreRefusedSayingWhatWorks) {
    writeBytes("square.svgz", gzipped(kSquare));
    ToolRun r = tool({"import", "square.svgz", "-o", "square.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;

    const Bytes square = gzipped(kSquare);
    const struct {
        const char* name;
        Bytes bytes;
        const char* said;
    } refused[] = {
        {"notes.svgz", gzipped("just some words\n"), "save it as PNG or JPEG"},
        {"bomb.svgz", gzipped(std::string("<svg>") + std::string(100u << 20, ' ')), "more than 64 MB"},
        {"cut.svgz", Bytes(square.begin(), square.begin() + 30), "damaged or cut short"},
    };
    for (const auto& c : refused) {
        writeBytes(c.name, c.bytes);
        r = tool({"import", c.name, "-o", "refused.tw4"});
        EXPECT_EQ(r.status, 3) << c.name;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    }
    std::ofstream("notes.txt") << "not a picture\n";
    r = tool({"import", "notes.txt", "-o", "refused.tw4"});
    EXPECT_NE(r.err.find("save it as PNG or JPEG"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("refused.tw4"));
}

// Filters are costly and draw no line: the drawing is drawn without them, at once. A drawing
// of more shapes than any clip art has is refused before it is drawn.
TEST_F(PictureFormatTest, ADrawingsCostIsBoundedBeforeItIsDrawn) {
    std::string filtered =
        "<svg xmlns='http://www.w3.org/2000/svg' width='3000' height='2000'><defs><filter id='f'>"
        "<feTurbulence baseFrequency='0.9' numOctaves='10'/><feGaussianBlur stdDeviation='60'/></filter></defs>";
    for (int i = 0; i < 12; i++)
        filtered += "<rect x='" + std::to_string(100 + (i % 4) * 700) + "' y='" + std::to_string(100 + (i / 4) * 600) +
                    "' width='500' height='400' fill='none' stroke='black' stroke-width='12' " +
                    (i % 2 ? "filter='url(#f)'/>" : "style='filter: url(#f)'/>");
    std::ofstream("filtered.svg") << filtered << "</svg>";
    ToolRun r = tool({"import", "filtered.svg", "-o", "filtered.tw4"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(areasSaidIn(r.out), 13) << r.out;

    std::string crowd = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < 60000; i++) crowd += "<circle cx='50' cy='50' r='3'/>";
    std::ofstream("crowd.svg") << crowd << "</svg>";
    r = tool({"import", "crowd.svg", "-o", "crowd.tw4"});
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("60001 shapes"), std::string::npos) << r.err;
}

// WebP through its gdk-pixbuf loader, which can also write one: the same page as the PNG.
TEST_F(PictureFormatTest, AWebPPictureMakesThePageItsPngMakes) {
    drawPng("house.png", 400, 300, [](cairo_t* cr) {
        cairo_set_line_width(cr, 5);
        cairo_rectangle(cr, 100, 120, 200, 150);
        cairo_stroke(cr);
    });
    GdkPixbuf* png = gdk_pixbuf_new_from_file("house.png", nullptr);
    ASSERT_NE(png, nullptr);
    const gboolean saved = gdk_pixbuf_save(png, "house.webp", "webp", nullptr, "quality", "90", nullptr);
    g_object_unref(png);
    if (!saved) GTEST_SKIP() << "no WebP loader (webp-pixbuf-loader) to write the test picture";
    ToolRun r = tool({"import", "house.webp", "-o", "house.tw4"});
    EXPECT_EQ(r.status, 0) << r.err;
    ToolRun fromPng = tool({"import", "house.png", "-o", "house-png.tw4"});
    EXPECT_EQ(areasSaidIn(r.out), areasSaidIn(fromPng.out)) << r.out;
}

}  // namespace

namespace {

// A page is named for its picture in letters the title strip shows well: accented Latin letters
// without their accents, other scripts' letters as spelled, anything else left out, "picture"
// when nothing is left.
TEST_F(PictureFormatTest, APageIsNamedForItsPictureInLettersTheTitleStripShows) {
    const struct {
        const char* picture;
        const char* page;
    } cases[] = {
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA.png", "lodz.tw4"},
        {"Stra\xC3\x9F" "e und Caf\xC3\xA9.png", "strasse_und_cafe.tw4"},
        {"\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.png", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.tw4"},
        {"\xE7\x8C\xAB cat.png", "\xE7\x8C\xAB_cat.tw4"},
        {"\xF0\x9F\x90\xB1\xE2\x98\x85 \xC2\xAB\xC2\xBB.png", "picture.tw4"},
        {"bad\xFF\xFE" "name.png", "badname.tw4"},
        {"bad-\xFF-name.png", "bad-name.tw4"},
        {"\xCE\xB1-\xCE\xB2 kot-\xE7\x8C\xAB_pies.png", "\xCE\xB1-\xCE\xB2_kot-\xE7\x8C\xAB_pies.tw4"},
    };
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    for (const auto& c : cases) {
        std::ofstream(c.picture) << kSquare;
        ToolRun r = tool({"import", "--porcelain", "--", c.picture});
        EXPECT_EQ(r.status, 0) << c.picture << ": " << r.err;
        EXPECT_EQ(fs::path(r.out.substr(0, r.out.find('\n'))).filename().string(), c.page) << c.picture;
    }
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
