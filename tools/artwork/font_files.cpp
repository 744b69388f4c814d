// The faces the artwork is lettered in, each read from a named file of a named Debian package.
// Asking fontconfig for a family answers whatever is installed (fonts-liberation2 answers
// "Liberation Sans" with other metrics), and the committed bitmaps must come out byte for byte.
#include "font_files.h"

#include <cairo/cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace artwork {
namespace {

struct FaceFile {
    const char* family;
    bool bold;
    const char* file;
    const char* package;
};

// Every face the generator letters with. A new one goes here and into scripts/packages.sh and
// debian/control's Build-Depends.
constexpr FaceFile kFaceFiles[] = {
    {"DejaVu Sans", false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans", true, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {"DejaVu Sans Condensed", true, "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
     "fonts-dejavu-extra"},
    {"Liberation Sans", true, "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", "fonts-liberation"},
    {"URW Gothic", true, "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf", "fonts-urw-base35"},
};

[[noreturn]] void fail(const char* message, const char* family, bool bold, const FaceFile* face) {
    std::fprintf(stderr, "twartwork: %s \"%s\"%s", message, family, bold ? " bold" : "");
    if (face) std::fprintf(stderr, ": %s is missing (install the Debian package %s)", face->file, face->package);
    std::fprintf(stderr, "\n");
    std::exit(1);
}

const FaceFile& faceFile(const char* family, bool bold) {
    for (const FaceFile& f : kFaceFiles)
        if (std::strcmp(f.family, family) == 0 && f.bold == bold) return f;
    fail("no font file is named for the face", family, bold, nullptr);
}

// The pattern of one file, made as cairo's own font selection makes it for a family (the
// request as cairo builds it, the system's rules, then the file in place of fontconfig's
// choice), so the rendering options that the rules and the cairo options decide are the same.
FcPattern* resolvedPattern(const FaceFile& f, double pixelSize, const cairo_font_options_t* options) {
    FcPattern* request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.family));
    FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(request, FC_WEIGHT, f.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
    FcPatternAddDouble(request, FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    cairo_ft_font_options_substitute(options, request);
    FcDefaultSubstitute(request);
    int count = 0;
    FcPattern* file = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(f.file), 0, nullptr, &count);
    if (!file) fail("cannot read the font file of", f.family, f.bold, &f);
    FcPattern* resolved = FcFontRenderPrepare(nullptr, request, file);
    FcPatternDestroy(file);
    FcPatternDestroy(request);
    return resolved;
}

}  // namespace

void setFontFace(cairo_t* cr, const char* family, bool bold) {
    const FaceFile& f = faceFile(family, bold);
    if (!std::filesystem::exists(f.file)) fail("cannot letter in", family, bold, &f);
    // The options the text is drawn with: the surface's, under those set on the context.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* set = cairo_font_options_create();
    cairo_get_font_options(cr, set);
    cairo_font_options_merge(options, set);
    cairo_font_options_destroy(set);
    cairo_matrix_t m;
    cairo_get_font_matrix(cr, &m);
    const double pixelSize = m.yy;

    static std::map<std::tuple<const FaceFile*, double, unsigned long>, cairo_font_face_t*> faces;
    auto key = std::make_tuple(&f, pixelSize, cairo_font_options_hash(options));
    auto it = faces.find(key);
    if (it == faces.end()) {
        FcPattern* pattern = resolvedPattern(f, pixelSize, options);
        it = faces.emplace(key, cairo_ft_font_face_create_for_pattern(pattern)).first;
        FcPatternDestroy(pattern);  // the face keeps its own reference
    }
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, it->second);
}

}  // namespace artwork
