// Fonts on Linux: fontconfig turns a classic face name ("arial") into a font file of a
// metric-compatible free face, and FreeType renders its glyphs as anti-aliased grey images.
//
// Sizes and metrics follow the classic rules so that layouts made for the old fonts still
// fit: a negative height is the em size in pixels, a positive one the cell height, which is
// the font's Windows ascent plus descent (OS/2 usWinAscent + usWinDescent).
//
// A face name may carry a style, "arial bold": fontconfig would read that as a family name and
// answer another family, so the style words are taken off and asked for as a weight and slant.
//
// A character the face lacks (a Greek or Chinese letter in a file's name) is drawn from the face
// fontconfig finds that has it, at the same size on the same baseline, as a desktop's text does;
// only when no font on the machine has it is the face's own missing-glyph box drawn.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/backend/fonts/freetype_fonts.h"

#include "platform/gdi/font_face.h"

namespace platform::fonts {
namespace {

// The em size of a font that asks for no size (about 10 points at 96 pixels per inch).
constexpr double kDefaultEm = 13.0;

FT_Library library() {
    // Kept for the life of the process: fonts outlive static destructors.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

struct Request {
    std::string family;
    bool bold = false;
    bool italic = false;
};

Request parseRequest(const LOGFONTA& lf) {
    Request r;
    size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::string name(lf.lfFaceName, n);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto stripWord = [&](const char* word) {
        size_t len = std::strlen(word);
        if (name.size() > len && name.compare(name.size() - len, len, word) == 0 && name[name.size() - len - 1] == ' ') {
            name.erase(name.size() - len - 1);
            return true;
        }
        return false;
    };
    for (bool again = true; again;) {
        again = false;
        if (stripWord("bold")) r.bold = again = true;
        if (stripWord("italic")) r.italic = again = true;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    r.family = name.empty() ? "sans-serif" : name;
    if (lf.lfWeight >= 600) r.bold = true;
    if (lf.lfItalic) r.italic = true;
    return r;
}

struct Match {
    std::string file;
    int index = 0;
    bool bold = false;
    bool italic = false;
};

bool fontconfigReady() {
    // Closed at exit, so that leak checkers see fontconfig's own tables freed.
    static bool ready = FcInit() == FcTrue && std::atexit([] { FcFini(); }) == 0;
    return ready;
}

// The font fontconfig prefers for the request; with a character (not 0), the one it prefers
// among those that have it, of the same style (none when no font has it).
std::optional<Match> findFont(const Request& r, char32_t ch = 0) {
    if (!fontconfigReady()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, r.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, r.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (ch) {
        FcCharSet* wanted = FcCharSetCreate();
        if (wanted && FcCharSetAddChar(wanted, FcChar32(ch))) FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        if (wanted) FcCharSetDestroy(wanted);  // the pattern keeps its own reference
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    std::optional<Match> m;
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    const bool hasChar = !ch || (FcPatternGetCharSet(found, FC_CHARSET, 0, &has) == FcResultMatch && has &&
                                 FcCharSetHasChar(has, FcChar32(ch)));
    if (hasChar && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        m.emplace();
        m->file = reinterpret_cast<const char*>(file);
        int value = 0;
        if (FcPatternGetInteger(found, FC_INDEX, 0, &value) == FcResultMatch) m->index = value;
        if (FcPatternGetInteger(found, FC_WEIGHT, 0, &value) == FcResultMatch) m->bold = value >= FC_WEIGHT_DEMIBOLD;
        if (FcPatternGetInteger(found, FC_SLANT, 0, &value) == FcResultMatch) m->italic = value != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(found);
    return m;
}

class FreeTypeFace : public FontFace {
public:
    ~FreeTypeFace() override {
        for (auto& [file, other] : fallbacks)
            if (other) FT_Done_Face(other);
        if (face) FT_Done_Face(face);
    }

    bool open(const Match& m, const Request& r, LONG height) {
        if (!library() || FT_New_Face(library(), m.file.c_str(), m.index, &face) != 0) {
            face = nullptr;
            return false;
        }
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        const double upem = face->units_per_EM;
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        double winAscent = face->ascender, winDescent = -face->descender;
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
            winAscent = os2->usWinAscent, winDescent = os2->usWinDescent;
        double em = height < 0 ? -double(height) : height > 0 ? double(height) * upem / (winAscent + winDescent)
                                                              : kDefaultEm;
        em = std::clamp(em, 1.0, 2000.0);
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72) != 0) return false;
        request = r;
        emPixels = em;
        const double scale = em / upem;
        FontMetrics& fm = metrics;
        fm.ascent = int(std::lround(winAscent * scale));
        fm.descent = int(std::lround(winDescent * scale));
        fm.height = fm.ascent + fm.descent;
        fm.internalLeading = std::max(0, fm.height - int(std::lround(em)));
        if (hhea) {
            double line = double(hhea->Ascender) - hhea->Descender + hhea->Line_Gap;
            fm.externalLeading = std::max(0, int(std::lround((line - winAscent - winDescent) * scale)));
        }
        fm.aveCharWidth = int(std::lround((os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2) * scale));
        fm.maxCharWidth = int(std::lround(face->max_advance_width * scale));
        syntheticBold = r.bold && !m.bold;
        syntheticItalic = r.italic && !m.italic;
        fm.weight = r.bold ? FW_BOLD : FW_NORMAL;
        fm.underlineOffset = std::max(1, int(std::lround(-face->underline_position * scale)));
        fm.underlineThickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
        fm.strikeOffset = os2 ? int(std::lround(os2->yStrikeoutPosition * scale)) : fm.ascent / 3;
        if (syntheticItalic) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // a 12 degree slant
            FT_Set_Transform(face, &shear, nullptr);
        }
        return true;
    }

    const GlyphImage& glyph(char32_t ch) override {
        std::optional<GlyphImage>& slot = ch < 256 ? latin[ch] : others[ch];
        if (!slot) slot = render(ch);
        return *slot;
    }

private:
    // The face that draws ch: this one, or the fallback that has it (opened once a file).
    FT_Face faceFor(char32_t ch, FT_UInt& index, bool& embolden) {
        index = FT_Get_Char_Index(face, FT_ULong(ch));
        embolden = syntheticBold;
        if (index != 0 || ch < 0x80) return face;
        std::optional<Match> m = findFont(request, ch);
        if (!m) return face;
        FT_Face& other = fallbacks[m->file + "#" + std::to_string(m->index)];
        if (!other) {
            if (FT_New_Face(library(), m->file.c_str(), m->index, &other) != 0) {
                other = nullptr;
            } else if (FT_Select_Charmap(other, FT_ENCODING_UNICODE) != 0 ||
                       FT_Set_Char_Size(other, 0, FT_F26Dot6(std::lround(emPixels * 64)), 72, 72) != 0) {
                FT_Done_Face(other);
                other = nullptr;
            }
        }
        if (!other) return face;
        const FT_UInt otherIndex = FT_Get_Char_Index(other, FT_ULong(ch));
        if (otherIndex == 0) return face;
        index = otherIndex;
        embolden = request.bold && !m->bold;
        return other;
    }

    GlyphImage render(char32_t ch) {
        GlyphImage g;
        if (ch < 0x20) return g;  // control characters take no room and show nothing
        FT_UInt index = 0;
        bool embolden = false;
        FT_Face from = faceFor(ch, index, embolden);
        if (from != face && syntheticItalic) {
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Set_Transform(from, &shear, nullptr);
        }
        if (FT_Load_Glyph(from, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return g;
        FT_GlyphSlot slot = from->glyph;
        if (embolden) FT_GlyphSlot_Embolden(slot);
        g.advance = int((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* src = bm.pitch >= 0 ? bm.buffer + size_t(y) * size_t(bm.pitch)
                                                     : bm.buffer + size_t(g.height - 1 - y) * size_t(-bm.pitch);
            std::memcpy(g.coverage.data() + size_t(y) * size_t(g.width), src, size_t(g.width));
        }
        return g;
    }

    FT_Face face = nullptr;
    Request request;
    double emPixels = kDefaultEm;
    std::map<std::string, FT_Face> fallbacks;  // by file and index
    bool syntheticBold = false;
    bool syntheticItalic = false;
    std::array<std::optional<GlyphImage>, 256> latin;
    std::map<char32_t, std::optional<GlyphImage>> others;
};

}  // namespace

namespace freetype {

std::shared_ptr<FontFace> openFace(const LOGFONTA& lf) {
    const Request r = parseRequest(lf);
    using Key = std::tuple<std::string, bool, bool, LONG>;
    // A handful of fonts at a handful of sizes: keep every face once made.
    static auto* faces = new std::map<Key, std::shared_ptr<FontFace>>;
    Key key{r.family, r.bold, r.italic, lf.lfHeight};
    auto it = faces->find(key);
    if (it != faces->end()) return it->second;
    std::shared_ptr<FontFace> result;
    if (std::optional<Match> m = findFont(r)) {
        auto face = std::make_shared<FreeTypeFace>();
        if (face->open(*m, r, lf.lfHeight)) result = std::move(face);
    }
    (*faces)[key] = result;
    return result;
}

}  // namespace freetype
}  // namespace platform::fonts
