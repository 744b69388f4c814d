// Fonts and text: CreateFontA and CreateFontIndirectA, TextOut, DrawText, the extent and
// metrics of text. The A calls read the program's 8-bit text in the code page of the family's
// language, the W calls UTF-16 (a file's name as the desktop spells it); both are drawn as
// Unicode characters. Glyphs are grey coverage images (font_face.h) blended into the target in
// the DC's text colour; in OPAQUE mode the text's cells are filled with the background colour
// first. A font for which no face was found measures as its requested size and draws nothing.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/internal.h"
#include "platform/kernel/language.h"

namespace platform::gdi {

namespace {

// Turns text into characters, measures it by adding up glyph advances, and blends glyph images
// into a DC's target. The public A and W calls differ only in how they decode; both end in
// textOut, drawText or textExtent. drawText splits its text into Line records, wraps and shortens
// them, then either reports their size or passes each to drawLine. Measuring, wrapping and drawing
// use the same advances and the same metricsOf, so a computed layout matches what is drawn. A font
// opens its face at the first call that needs it, and a missing face is handled throughout as
// null.
FontMetrics metricsOf(const FontObject* font) {
    if (font && font->face()) return font->face()->metrics;
    // Nominal figures, so that layouts computed from them stay sensible without fonts.
    FontMetrics m;
    // The bounds keep the negation and the multiplication below from overflowing, whatever height
    // the program asked for.
    const int h = std::clamp<int64_t>(font ? font->logfont.lfHeight : 0, -2000, 2000);
    // A negative height is the em size, a positive one the height of the whole cell, and 0 takes a
    // default of 13. A height of -11 gives em 11, ascent 10, descent 3 and height 13; a height of
    // 16 gives em 14 and keeps height 16.
    const int em = std::max(1, h < 0 ? -h : h > 0 ? h * 7 / 8 : 13);
    m.ascent = em * 9 / 10 + 1;
    m.descent = em / 4 + 1;
    m.height = h > 0 ? h : m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    m.aveCharWidth = std::max(1, em / 2);
    m.maxCharWidth = em;
    m.weight = font && font->logfont.lfWeight >= 600 ? FW_BOLD : FW_NORMAL;
    return m;
}

// The characters of the program's text in the code page, and of UTF-16 text (a pair of
// surrogates is one character, a lone one the replacement character).
std::u32string fromAnsi(const char* s, size_t n) {
    std::u32string out;
    out.reserve(n);
    // Each byte is converted by itself. The cast keeps bytes above 0x7F from turning into negative
    // numbers.
    for (size_t i = 0; i < n; ++i) out += language::toUnicode(static_cast<unsigned char>(s[i]));
    return out;
}

std::u32string fromWide(const WCHAR* s, size_t n) {
    std::u32string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The test of i + 1
        // keeps the look-ahead inside the count, so a pair cut in half by the count ends as the
        // replacement character.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        out += c;
    }
    return out;
}

// Counts UTF-16 units up to the terminating zero, which must be there.
size_t wideLength(const WCHAR* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// The width is the plain sum of the advances, the same steps by which drawLine moves its pen.
// Without a face it is 0.
int measure(FontFace* face, const std::u32string& text) {
    if (!face) return 0;
    int w = 0;
    for (char32_t c : text) w += face->glyph(c).advance;
    return w;
}

// Mixes each channel by coverage 'a' out of 255, rounded to nearest: 255 over 0 at 128 gives
// (32640 + 127) / 255 = 128. Full coverage returns the colour unchanged.
uint32_t blend(uint32_t dst, uint32_t color, unsigned a) {
    if (a >= 255) return color;
    const unsigned na = 255 - a;
    auto ch = [&](int shift) {
        unsigned c = (color >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return ((c * a + d * na + 127) / 255) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

void fill(Surface& s, RECT r, const RECT& clip, uint32_t pixel) {
    // The clip must lie within the surface, as nothing else bounds the writes. When nothing is
    // left, intersect gives an all-zero rectangle and the loop does not run.
    r = intersect(r, clip);
    for (int y = r.top; y < r.bottom; ++y) std::fill(s.row(y) + r.left, s.row(y) + r.right, pixel);
}

// One line of text with, optionally, one character underlined (a '&' prefix).
struct Line {
    std::u32string text;
    // Index into 'text' after the prefixes are removed; -1 for none.
    int underlined = -1;
};

// Draws a line with its cell's top-left corner at target point (x, y).
void drawLine(DeviceContext& dc, const FontObject* font, int x, int y, const Line& line, const RECT& clip) {
    const FontMetrics m = metricsOf(font);
    FontFace* face = font ? font->face() : nullptr;
    const int width = measure(face, line.text);
    // The background covers the sum of the advances by the full line height. Without a face the
    // width is 0 and nothing is filled.
    if (dc.bkMode == OPAQUE) fill(*dc.target, RECT{x, y, x + width, y + m.height}, clip, pixelFromColorref(dc.bkColor));
    // Past this point the font is known to be non-null too, so its logfont is read below without
    // another test.
    if (!face) return;
    const uint32_t color = pixelFromColorref(dc.textColor);
    const int baseline = y + m.ascent;
    int penX = x;
    for (size_t i = 0; i < line.text.size(); ++i) {
        const GlyphImage& g = face->glyph(line.text[i]);
        // 'left' shifts the image from the pen and 'top' counts rows up from the baseline: with
        // the baseline at 20 and top 9, the image starts at row 11.
        const int gx = penX + g.left, gy = baseline - g.top;
        RECT box = intersect(RECT{gx, gy, gx + g.width, gy + g.height}, clip);
        for (int yy = box.top; yy < box.bottom; ++yy) {
            // Coverage is one byte per pixel in rows of g.width. Subtracting gy and gx finds the
            // right byte even when the clip has cut off the image's top or left side.
            const uint8_t* cov = g.coverage.data() + size_t(yy - gy) * size_t(g.width);
            uint32_t* out = dc.target->row(yy);
            for (int xx = box.left; xx < box.right; ++xx) {
                unsigned a = cov[xx - gx];
                if (a) out[xx] = blend(out[xx], color, a);
            }
        }
        // The mark spans the character's advance, not its image, so it has a width even under a
        // narrow letter.
        if (int(i) == line.underlined) {
            const int uy = baseline + m.underlineOffset;
            fill(*dc.target, RECT{penX, uy, penX + g.advance, uy + m.underlineThickness}, clip, color);
        }
        penX += g.advance;
    }
    // Underline and strike-out run from the start of the line to the final pen position, spaces
    // included.
    if (font->logfont.lfUnderline) {
        const int uy = baseline + m.underlineOffset;
        fill(*dc.target, RECT{x, uy, penX, uy + m.underlineThickness}, clip, color);
    }
    if (font->logfont.lfStrikeOut) {
        const int sy = baseline - m.strikeOffset;
        fill(*dc.target, RECT{x, sy, penX, sy + m.underlineThickness}, clip, color);
    }
}

// '&' marks the next character as the keyboard letter (drawn underlined); "&&" is one '&'.
Line stripPrefixes(const char32_t* text, size_t n) {
    // "&File" becomes "File" with index 0 underlined, and "A && B" becomes "A & B" with none. If
    // several letters are marked, the last one wins.
    Line line;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == U'&' && i + 1 < n) {
            ++i;
            // The index is taken before the character is appended, so it names the place the
            // character is about to get.
            if (text[i] != U'&') line.underlined = int(line.text.size());
        } else if (text[i] == U'&') {
            // A '&' at the very end marks nothing and is dropped.
            continue;
        }
        line.text += text[i];
    }
    return line;
}

// Splits a paragraph into lines no wider than 'width', breaking at spaces; a word wider than
// the width stands alone on its line.
void wrap(FontFace* face, const Line& para, int width, std::vector<Line>& out) {
    const std::u32string& t = para.text;
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (t.empty()) {
        out.push_back(para);
        return;
    }
    size_t start = 0;
    while (start < t.size()) {
        // 'lastBreak' is the last space seen on this line; npos means there is nowhere to break
        // yet.
        size_t end = start, lastBreak = std::string::npos;
        int w = 0;
        while (end < t.size()) {
            const int adv = face ? face->glyph(t[end]).advance : 0;
            // A space is never tested against the width, so it may hang over the edge. Breaking
            // only at a space after 'start' makes each line take at least one character, so the
            // loop always advances.
            if (t[end] == U' ') lastBreak = end;
            else if (w + adv > width && lastBreak != std::string::npos && lastBreak > start) break;
            w += adv;
            ++end;
        }
        // With glyphs 10 wide and a width of 50, "ab cdef" overflows at 'e'; the cut falls on the
        // space at index 2, giving "ab" and then "cdef".
        const size_t cut = end < t.size() ? lastBreak : end;
        Line line;
        line.text = t.substr(start, cut - start);
        while (!line.text.empty() && line.text.back() == U' ') line.text.pop_back();
        // The index is counted from the start of the new line: 'd' at index 4 of "ab cdef" becomes
        // index 1 of "cdef".
        if (para.underlined >= int(start) && para.underlined < int(cut)) line.underlined = para.underlined - int(start);
        out.push_back(std::move(line));
        // The spaces at the break belong to neither line, so the next one starts with a word.
        start = cut;
        while (start < t.size() && t[start] == U' ') ++start;
    }
}

}  // namespace

}  // namespace platform::gdi

namespace platform {

FontFace* FontObject::face() const {
    if (!looked_) {
        face_ = fonts::openFace(logfont);
        // Set even when no face was found, so a failed search is not repeated at every call. The
        // font keeps ownership of the face it returns.
        looked_ = true;
    }
    return face_.get();
}

}  // namespace platform

namespace platform::gdi {

// Called by stockObject, which marks the result as stock and keeps its handle. The bold system
// font asks for a cell 16 high, the other for an em of 11.
HFONT makeStockFont(int index) {
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "arial");
    if (index == SYSTEM_FONT) {
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
    } else {
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
    }
    return CreateFontIndirectA(&lf);
}

}  // namespace platform::gdi

using namespace platform;

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) return nullptr;
    auto f = std::make_unique<FontObject>();
    // The description is copied, so the caller's structure may go away after the call. No face is
    // opened yet.
    f->logfont = *lplf;
    // The caller may have filled the whole name field; this guarantees a terminator for whoever
    // reads it later.
    f->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(gdi::addObject(std::move(f)));
}

HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    // Flags are reduced to 0 or 1 before narrowing, because a value such as 0x100 would become 0
    // as a BYTE.
    lf.lfItalic = BYTE(bItalic != 0);
    lf.lfUnderline = BYTE(bUnderline != 0);
    lf.lfStrikeOut = BYTE(bStrikeOut != 0);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // At most LF_FACESIZE - 1 characters are copied into the zeroed structure, so a long name is
    // cut and still terminated.
    if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

namespace {

BOOL textOut(HDC hdc, int x, int y, std::u32string text) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc) return FALSE;
    // Having nothing to draw, or nowhere to draw it, counts as success; only an unknown DC fails.
    if (!dc->target || text.empty()) return TRUE;
    gdi::Line line;
    line.text = std::move(text);
    gdi::drawLine(*dc, dc->font, gdi::toTarget(x, dc->origin.x), gdi::toTarget(y, dc->origin.y), line,
                  gdi::targetClip(*dc));
    return TRUE;
}

// A line wider than its box keeps as many of its first characters as fit with "..." after
// them, so it reads from its start; the underlined letter goes if it was cut away.
void endWithEllipsis(FontFace* face, gdi::Line& line, int boxWidth) {
    // With glyphs and dots 10 wide and a box of 60, "filename" (80) loses characters until
    // "fil..." fits exactly.
    if (gdi::measure(face, line.text) <= boxWidth) return;
    std::u32string kept = line.text;
    while (!kept.empty() && gdi::measure(face, kept + U"...") > boxWidth) kept.pop_back();
    while (!kept.empty() && kept.back() == U' ') kept.pop_back();
    // The dots are added even when no character could be kept; drawing then clips them to the box.
    line.text = kept + U"...";
    if (line.underlined >= int(kept.size())) line.underlined = -1;
}

// Returns the height of the text, also when the DC has no target and nothing is drawn.
int drawText(HDC hdc, const std::u32string& text, LPRECT lprc, UINT format) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !lprc) return 0;
    const size_t n = text.size();
    FontFace* face = dc->font ? dc->font->face() : nullptr;
    const FontMetrics m = gdi::metricsOf(dc->font);
    // Limiting the corners first keeps the differences and sums below from overflowing an int.
    const int left = gdi::clampCoord(lprc->left), top = gdi::clampCoord(lprc->top);
    const int right = gdi::clampCoord(lprc->right), bottom = gdi::clampCoord(lprc->bottom);
    const int boxWidth = right - left;

    // Paragraphs at line ends (none on a single line), then lines within the box's width.
    std::vector<gdi::Line> lines;
    size_t start = 0;
    // The loop runs one step past the last character so that the final paragraph is emitted too.
    // Empty text gives one empty line, and text ending in a line end gives an empty last line.
    for (size_t i = 0; i <= n; ++i) {
        const bool end = i == n;
        const bool newline = !end && (text[i] == U'\n' || text[i] == U'\r');
        if (!end && !newline) continue;
        // On a single line the line ends stay in the run and are removed from 'raw' below, joining
        // the text around them.
        if (newline && (format & DT_SINGLELINE)) continue;
        std::u32string raw = text.substr(start, i - start);
        if (format & DT_SINGLELINE) raw.erase(std::remove_if(raw.begin(), raw.end(), [](char32_t ch) { return ch == U'\n' || ch == U'\r'; }), raw.end());
        gdi::Line para = (format & DT_NOPREFIX) ? gdi::Line{raw, -1} : gdi::stripPrefixes(raw.data(), raw.size());
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) gdi::wrap(face, para, boxWidth, lines);
        else lines.push_back(std::move(para));
        // CR followed by LF is one line end, not two.
        if (newline && text[i] == U'\r' && i + 1 < n && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }

    // This comes after wrapping, so it shortens each finished line, including a single long word
    // that could not be broken.
    if (format & DT_END_ELLIPSIS)
        for (gdi::Line& l : lines) endWithEllipsis(face, l, boxWidth);

    const int total = int(lines.size()) * m.height;
    int y = top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = top + (bottom - top - m.height) / 2;
        else if (format & DT_BOTTOM) y = bottom - m.height;
    }
    // Only measures: the rectangle keeps its left and top, gets the widest line and the total
    // height, and nothing is drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const gdi::Line& l : lines) widest = std::max(widest, gdi::measure(face, l.text));
        lprc->right = left + widest;
        lprc->bottom = top + total;
        return total;
    }
    if (dc->target) {
        const POINT o = dc->origin;
        const RECT box{gdi::toTarget(lprc->left, o.x), gdi::toTarget(lprc->top, o.y), gdi::toTarget(lprc->right, o.x),
                       gdi::toTarget(lprc->bottom, o.y)};
        // Text is held to the caller's rectangle as well as to the DC's own clip.
        const RECT clip = gdi::intersect(gdi::targetClip(*dc), box);
        int lineY = y;
        for (const gdi::Line& l : lines) {
            const int w = gdi::measure(face, l.text);
            int x = left;
            // A line of 60 in a box of 100 starts 20 in. One wider than the box gets a negative
            // offset and loses both ends to the clip.
            if (format & DT_CENTER) x = left + (boxWidth - w) / 2;
            else if (format & DT_RIGHT) x = right - w;
            if (!gdi::isEmpty(clip))
                gdi::drawLine(*dc, dc->font, gdi::toTarget(x, o.x), gdi::toTarget(lineY, o.y), l, clip);
            lineY += m.height;
        }
    }
    // For a centred or bottom-aligned single line the result is the distance from the box's top to
    // the text's bottom: 2 + 16 = 18 in the example above.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - top + total : total;
}

BOOL textExtent(HDC hdc, const std::u32string& text, LPSIZE psizl) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !psizl) return FALSE;
    // Needs no target, so text can be measured on a DC that draws nothing. Without a face the
    // width is 0 while the height stays nominal.
    psizl->cx = gdi::measure(dc->font ? dc->font->face() : nullptr, text);
    psizl->cy = gdi::metricsOf(dc->font).height;
    return TRUE;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    // A null string is accepted only with a count of 0. Negative counts are refused because the
    // cast to size_t would make them huge.
    if ((!lpString && c > 0) || c < 0) return FALSE;
    return textOut(hdc, x, y, gdi::fromAnsi(lpString, size_t(c)));
}

// The count is in UTF-16 units, so a surrogate pair counts as two.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
    if ((!lpString && c > 0) || c < 0) return FALSE;
    return textOut(hdc, x, y, gdi::fromWide(lpString, size_t(c)));
}

int DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    if (!lpchText) return 0;
    // A negative count means the text ends at its terminating zero; otherwise exactly that many
    // bytes are read and no terminator is needed.
    const size_t n = cchText < 0 ? std::strlen(lpchText) : size_t(cchText);
    return drawText(hdc, gdi::fromAnsi(lpchText, n), lprc, format);
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
    if (!lpchText) return 0;
    const size_t n = cchText < 0 ? gdi::wideLength(lpchText) : size_t(cchText);
    return drawText(hdc, gdi::fromWide(lpchText, n), lprc, format);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    if (c < 0 || (!lpString && c > 0)) return FALSE;
    return textExtent(hdc, gdi::fromAnsi(lpString ? lpString : "", size_t(c)), psizl);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
    if (c < 0 || (!lpString && c > 0)) return FALSE;
    return textExtent(hdc, lpString ? gdi::fromWide(lpString, size_t(c)) : std::u32string(), psizl);
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* lptm) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || !lptm) return FALSE;
    // These are the figures drawText spaces its lines by, so a program that steps by tmHeight gets
    // the same line spacing.
    const FontMetrics m = gdi::metricsOf(dc->font);
    lptm->tmHeight = m.height;
    lptm->tmAscent = m.ascent;
    lptm->tmDescent = m.descent;
    lptm->tmInternalLeading = m.internalLeading;
    lptm->tmExternalLeading = m.externalLeading;
    lptm->tmAveCharWidth = m.aveCharWidth;
    lptm->tmMaxCharWidth = m.maxCharWidth;
    lptm->tmWeight = m.weight;
    return TRUE;
}
