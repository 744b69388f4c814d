// The printed page as PDF renderers draw it: sharp outlines in poppler and in Ghostscript,
// at the printer's resolution and at twice it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "print/PrintFixture.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

bool haveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A binary PPM (P6) as a surface; empty when it cannot be read.
platform::Surface readPpm(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string magic;
    f >> magic;
    auto number = [&] {
        int c;
        while ((c = f.peek()) != EOF && (std::isspace(c) || c == '#')) {
            if (c == '#') f.ignore(1 << 20, '\n');
            else f.get();
        }
        int v = 0;
        f >> v;
        return v;
    };
    int w = number(), h = number(), max = number();
    f.get();
    if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return {};
    platform::Surface s(w, h);
    std::vector<unsigned char> row(size_t(w) * 3);
    for (int y = 0; y < h && f.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size())); ++y)
        for (int x = 0; x < w; ++x) s.row(y)[x] = uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    return s;
}

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

struct Sharpness {
    double differing = 0;  // share of pixels unlike the page surface at that point
    double blurred = 0;    // share of pixels of a colour the page does not have (smoothed edges)
};

Sharpness measure(const platform::Surface& rendered, const platform::Surface& page, int factor) {
    std::set<uint32_t> colours(page.pixels.begin(), page.pixels.end());
    size_t differing = 0, blurred = 0, n = 0;
    for (int y = 0; y < rendered.height && y / factor < page.height; ++y)
        for (int x = 0; x < rendered.width && x / factor < page.width; ++x, ++n) {
            uint32_t got = rendered.at(x, y), want = page.at(x / factor, y / factor);
            if (channelDistance(got, want) > 40) ++differing;
            if (got != want && !colours.count(got)) {
                bool near = false;
                for (uint32_t c : colours)
                    if (channelDistance(got, c) <= 12) near = true;
                if (!near) ++blurred;
            }
        }
    return Sharpness{double(differing) / double(n), double(blurred) / double(n)};
}

// Pixels of faint horizontal lines across areas of one colour: a pixel like its left and
// right neighbours but unlike the equal pixels above and below it, which are neither paper
// nor outline. Rectangles of one colour filled apart leave such seams.
int hairlines(const platform::Surface& s) {
    int n = 0;
    for (int y = 1; y + 1 < s.height; ++y)
        for (int x = 1; x + 1 < s.width; ++x) {
            uint32_t above = s.at(x, y - 1), here = s.at(x, y);
            if (above == s.at(x, y + 1) && here != above && s.at(x - 1, y) == here && s.at(x + 1, y) == here &&
                above != 0xFFFFFF && above != 0)
                ++n;
        }
    return n;
}

TEST_F(PrintTest, APrintedPdfStaysSharpInPopplerAndGhostscript) {
    if (!haveTool("pdftoppm") || !haveTool("gs")) GTEST_SKIP() << "pdftoppm (poppler-utils) and gs (ghostscript) are needed";
    // Colour the left half of the page's unfilled areas, so that colours meet outlines too.
    for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 330; ++x)
            if (lpDib[size_t(y) * 660 + x] == PIXEL_BLANK) lpDib[size_t(y) * 660 + x] = BYTE(1 + (x / 40) % 8 * 28 + 10);
    answerPdf(2480, 3508, 300);
    pressPrint();
    ASSERT_EQ(printedDocuments().size(), 1u);
    std::string pdf = printedDocuments()[0].file;
    EXPECT_EQ(fs::path(pdf).filename().string().rfind("Dogwood Tree ", 0), 0u) << pdf;
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* keep = std::getenv("TW_KEEP_PRINTS")) fs::copy_file(pdf, fs::path(keep) / "printed.pdf", fs::copy_options::overwrite_existing);
    const platform::Surface page = lastPrintedPage();

    for (int dpi : {300, 600}) {
        std::string out = dir.path() + "/render" + std::to_string(dpi);
        std::string poppler = "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + out + "-poppler'";
        std::string ghostscript = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r" + std::to_string(dpi) +
                                  " -sOutputFile='" + out + "-gs.ppm' '" + pdf + "'";
        ASSERT_EQ(std::system(poppler.c_str()), 0);
        ASSERT_EQ(std::system(ghostscript.c_str()), 0);
        for (const char* renderer : {"poppler", "gs"}) {
            std::string file = out + "-" + renderer + ".ppm";
            platform::Surface rendered = readPpm(file);
            ASSERT_EQ(rendered.width, page.width * dpi / 300) << file;
            Sharpness s = measure(rendered, page, dpi / 300);
            EXPECT_LT(s.differing, 0.01) << renderer << " at " << dpi << " dpi draws the page elsewhere";
            EXPECT_LT(s.blurred, 0.005) << renderer << " at " << dpi << " dpi smooths the outlines";
            std::printf("%s at %d dpi: %.3f%% differing, %.3f%% blurred\n", renderer, dpi, 100 * s.differing, 100 * s.blurred);
            if (HasFailure()) savePng(rendered, fs::current_path().parent_path().string() + "/print-" + renderer + ".png");
        }
    }

    // Zoomed to a size that puts the page's pixel edges between the screen's pixels, as a
    // viewer does, areas of one colour stay whole.
    std::string zoomed = dir.path() + "/zoomed";
    ASSERT_EQ(std::system(("pdftoppm -r 137 -singlefile '" + pdf + "' '" + zoomed + "'").c_str()), 0);
    EXPECT_LT(hairlines(readPpm(zoomed + ".ppm")), 100) << "seams across areas of one colour";
}

}  // namespace

namespace {

TEST_F(PlatformTest, APageTooBusyForRectanglesIsWrittenAsAnImageThatGhostscriptDrawsExactly) {
    if (!haveTool("gs")) GTEST_SKIP() << "gs (ghostscript) is needed";
    TempDir dir;
    std::string folder = dir.path();
    answerPrintDialogs([folder] {
        PrintDialogAnswer a;
        a.ok = true;
        a.folder = folder;
        a.width = 1000, a.height = 1000, a.dpi = 100;
        return a;
    });
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    DOCINFO di = {sizeof(DOCINFO), "Noise", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(pd.hDC, &di), 0);
    ASSERT_GT(StartPage(pd.hDC), 0);
    uint32_t seed = 1;
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x) {
            seed = seed * 1103515245 + 12345;
            SetPixel(pd.hDC, x, y, (seed >> 8) & 0xFFFFFF);
        }
    ASSERT_GT(EndPage(pd.hDC), 0);
    ASSERT_GT(EndDoc(pd.hDC), 0);
    const platform::Surface page = lastPrintedPage();
    DeleteDC(pd.hDC);
    std::string pdf = printedDocuments().at(0).file, out = dir.path() + "/noise.ppm";
    ASSERT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r100 -sOutputFile='" + out + "' '" + pdf + "'").c_str()), 0);
    platform::Surface rendered = readPpm(out);
    ASSERT_EQ(rendered.width, 1000);
    EXPECT_EQ(rendered.pixels, page.pixels);
    if (haveTool("pdfimages")) {
        std::string list;
        if (FILE* p = popen(("pdfimages -list '" + pdf + "'").c_str(), "r")) {
            char buf[256];
            while (fgets(buf, sizeof buf, p)) list += buf;
            pclose(p);
        }
        EXPECT_NE(list.find(" image "), std::string::npos) << list;
    }
}

}  // namespace
