// Text through fontconfig and FreeType: where it is drawn, in which colours, at which sizes,
// and how DrawTextA lays it out. Skipped where no Liberation font is installed.
#include <cstring>
#include <filesystem>

#include "gdi_fixture.h"

using namespace platform;
using gditest::Canvas;

namespace {

// Pixels are 0x00RRGGBB with the top byte zero, so a whole-value comparison tells untouched
// background from ink.
constexpr uint32_t kWhite = 0xFFFFFF;

bool haveLiberation() {
    return std::filesystem::exists("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}

// A negative height asks for the character height, a positive one for the cell height. The caller
// owns the font and must delete it, which Selected does where it is used.
HFONT arial(int height, int weight = 0, const char* face = "arial") {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
}

// Selects a font into a DC for the life of the object and deletes it afterwards.
struct Selected {
    HDC dc;
    HFONT font;
    HGDIOBJ old;
    // The old font is taken while the members are initialised, in declaration order. The Canvas
    // must be declared before its Selected: locals are destroyed in reverse order, so the DC still
    // exists when the old font goes back.
    Selected(HDC d, HFONT f) : dc(d), font(f), old(SelectObject(d, f)) {}
    ~Selected() {
        // The old font goes back first, so the font is no longer selected in this DC when it is
        // deleted; a failed deletion fails the test.
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(font));
    }
};

RECT inked(Canvas& c, uint32_t background) {
    // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom
    // are exclusive: a single pixel at (9, 4) gives {9, 4, 10, 5}.
    RECT r{INT32_MAX, INT32_MAX, -1, -1};
    Surface& s = c.surface();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != background) {
                r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    // A right side still at -1 means no pixel differed, and the result is an empty box at the
    // origin.
    return r.right < 0 ? RECT{0, 0, 0, 0} : r;
}

SIZE extent(HDC dc, const char* text) {
    SIZE s{};
    GetTextExtentPoint32A(dc, text, int(strlen(text)), &s);
    return s;
}

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running. The tests declared with plain TEST do
        // not pass through here and run whatever fonts are installed.
        if (!haveLiberation()) GTEST_SKIP() << "fonts-liberation is not installed";
    }
};

}  // namespace

TEST_F(Text, DrawsInTheTextColourWithinItsExtent) {
    Canvas c(200, 40, kWhite);
    Selected f(c.dc, arial(-16));
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    EXPECT_TRUE(TextOutA(c.dc, 10, 5, "Hello, World", 12));
    const SIZE size = extent(c.dc, "Hello, World");
    RECT ink = inked(c, kWhite);
    // This also proves that something was drawn: with no ink the box is all zeros and its left
    // side would be 0.
    EXPECT_GE(ink.left, 10);
    // One column more than the measured width is allowed for the soft edge of the last letter.
    EXPECT_LE(ink.right, 10 + size.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4);
    // Anti-aliased: every drawn pixel lies between the background and the text colour, and
    // the stems are solid.
    int solid = 0;
    for (uint32_t p : c.surface().pixels) {
        if (p == kWhite) continue;
        // Blending from white (FF, FF, FF) to red (FF, 0, 0) leaves the red byte full and lowers
        // green and blue together, so 0xFF8080 passes and 0xFF8070 does not.
        EXPECT_EQ(p >> 16, 0xFFu);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        solid += p == 0xFF0000;
    }
    EXPECT_GT(solid, 20);
}

// No SetBkMode call is made, because a new DC starts in OPAQUE mode. The blue cells and the black
// letters both differ from white, so the inked box is the whole text cell and not just the
// letters.
TEST_F(Text, OpaqueModeFillsExactlyTheTextCells) {
    Canvas c(200, 40, kWhite);
    Selected f(c.dc, arial(-16));
    SetBkColor(c.dc, RGB(0, 0, 255));
    SetTextColor(c.dc, RGB(0, 0, 0));
    TextOutA(c.dc, 3, 4, "Wide", 4);
    const SIZE size = extent(c.dc, "Wide");
    RECT ink = inked(c, kWhite);
    EXPECT_EQ(ink.left, 3);
    EXPECT_EQ(ink.top, 4);
    EXPECT_EQ(ink.right, 3 + size.cx);
    EXPECT_EQ(ink.bottom, 4 + size.cy);
    EXPECT_EQ(c.at(3, 4), 0x0000FFu);
}

TEST_F(Text, HeightsFollowTheClassicRules) {
    // One pixel is enough, as only metrics and extents are read here.
    Canvas c(1, 1);
    TEXTMETRICA tm{};
    {
        Selected f(c.dc, arial(-20));  // negative: the character height
        GetTextMetricsA(c.dc, &tm);
        // The internal leading is the part of the cell above the character height, so taking it
        // off gives back the 20 asked for, within a pixel of rounding.
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 20, 1);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(extent(c.dc, "x").cy, tm.tmHeight);
    }
    {
        Selected f(c.dc, arial(20));  // positive: the cell height
        GetTextMetricsA(c.dc, &tm);
        EXPECT_NEAR(tm.tmHeight, 20, 1);
    }
    {
        Selected f(c.dc, arial(-40));
        EXPECT_GT(extent(c.dc, "Tintwell").cx, 60);
    }
}

TEST_F(Text, BoldIsAskedForByWeightOrByAStyleWordInTheFaceName) {
    Canvas c(1, 1);
    const char* sample = "Printing Options";
    // Each width is measured in its own block, so one font is deselected and deleted before the
    // next is selected.
    LONG regular, byWeight, byName;
    TEXTMETRICA tm{};
    {
        Selected f(c.dc, arial(-16));
        regular = extent(c.dc, sample).cx;
    }
    {
        Selected f(c.dc, arial(-16, FW_BOLD));
        byWeight = extent(c.dc, sample).cx;
    }
    {
        Selected f(c.dc, arial(-16, 0, "arial bold"));
        byName = extent(c.dc, sample).cx;
        // Read while the font chosen by name is still selected. Its weight argument was 0, so
        // FW_BOLD below can only come from the word in the face name.
        GetTextMetricsA(c.dc, &tm);
    }
    EXPECT_GT(byWeight, regular);
    EXPECT_EQ(byName, byWeight);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(Text, DrawTextCentresSingleLinesInItsRectangle) {
    Canvas c(300, 60, kWhite);
    Selected f(c.dc, arial(-16));
    SetBkMode(c.dc, TRANSPARENT);
    RECT box{0, 0, 300, 60};
    const int h = DrawTextA(c.dc, "OK", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = inked(c, kWhite);
    // Compares the left margin with the right one; the slack covers the letters' own side gaps and
    // rounding.
    EXPECT_NEAR(ink.left, 300 - ink.right, 2);
    EXPECT_NEAR(ink.top, 60 - ink.bottom, 4);
    EXPECT_GT(h, 30);  // offset of the text's bottom from the top
}

TEST_F(Text, WordBreakWrapsAtSpacesAndCalcRectMeasures) {
    Canvas c(1, 1);
    Selected f(c.dc, arial(-13));
    TEXTMETRICA tm{};
    GetTextMetricsA(c.dc, &tm);
    const char* text = "one two three four five six seven";
    const LONG wordWidth = extent(c.dc, "three four").cx;
    // The box is as wide as "three four", 10 of the text's 32 characters, so at least three lines
    // are needed. It starts with no height, which DT_CALCRECT then fills in.
    RECT r{10, 20, 10 + wordWidth, 20};
    const int h = DrawTextA(c.dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.bottom - r.top, h);
    EXPECT_LE(r.right - r.left, wordWidth);
    // On a single line the given width does not bind: the right side moves out to the full width
    // of the text.
    RECT single{10, 20, 10 + wordWidth, 20};
    EXPECT_EQ(DrawTextA(c.dc, text, -1, &single, DT_SINGLELINE | DT_CALCRECT), tm.tmHeight);
    EXPECT_EQ(single.right - single.left, extent(c.dc, text).cx);
    RECT lines{0, 0, 1000, 0};
    // Line breaks count even without DT_WORDBREAK, and "\r\n" is one break, not two: a, b and c
    // make three lines.
    EXPECT_EQ(DrawTextA(c.dc, "a\nb\r\nc", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
}

TEST_F(Text, AmpersandUnderlinesTheNextLetterUnlessNoPrefix) {
    Canvas c(1, 1);
    Selected f(c.dc, arial(-16));
    // Both boxes start at 0, so after DT_CALCRECT their right side is the text's width.
    RECT withPrefix{0, 0, 400, 0}, raw{0, 0, 400, 0};
    DrawTextA(c.dc, "&Print", -1, &withPrefix, DT_SINGLELINE | DT_CALCRECT);
    DrawTextA(c.dc, "&Print", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(withPrefix.right, extent(c.dc, "Print").cx);
    EXPECT_EQ(raw.right, extent(c.dc, "&Print").cx);

    // The underline: ink below the baseline under the P only (none of "Print" descends).
    Canvas plain(200, 40, kWhite), marked(200, 40, kWhite);
    Selected f1(plain.dc, arial(-16)), f2(marked.dc, arial(-16));
    RECT box{0, 0, 200, 40};
    SetBkMode(plain.dc, TRANSPARENT);
    SetBkMode(marked.dc, TRANSPARENT);
    DrawTextA(plain.dc, "Print", -1, &box, DT_SINGLELINE);
    DrawTextA(marked.dc, "&Print", -1, &box, DT_SINGLELINE);
    TEXTMETRICA tm{};
    GetTextMetricsA(marked.dc, &tm);
    const LONG pWidth = extent(marked.dc, "P").cx;
    int under = 0, elsewhere = 0;
    // The text starts at row 0, so row tmAscent is the first below the baseline. Comparing with
    // the unmarked drawing cancels the letters and leaves only the underline.
    for (int y = tm.tmAscent; y < tm.tmHeight; ++y)
        for (int x = 0; x < 200; ++x)
            if (marked.at(x, y) != plain.at(x, y)) (x < pWidth ? under : elsewhere)++;
    EXPECT_GT(under, pWidth / 2);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(Text, TextIsClippedToTheDrawTextRectangle) {
    Canvas c(200, 40, kWhite);
    Selected f(c.dc, arial(-24));
    SetBkMode(c.dc, TRANSPARENT);
    // The box is 25 by 15 pixels, too small both ways for this text at a character height of 24,
    // so the right and bottom sides must cut it.
    RECT box{5, 5, 30, 20};
    DrawTextA(c.dc, "Clipped text", -1, &box, DT_SINGLELINE);
    RECT ink = inked(c, kWhite);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 20);
    EXPECT_GT(c.count(kWhite), 0);
}

TEST(TextWithoutFonts, DrawsNothingButStillMeasuresALine) {
    // What a machine without any font gets: a font object with no face.
    HFONT font = arial(-16);
    // The face is dropped before the font is selected, so everything below runs without one even
    // on a machine that has fonts.
    static_cast<FontObject*>(objectFromHandle(font))->dropFace();
    Canvas c(100, 30, 0xFFFFFF);
    HGDIOBJ old = SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    RECT box{0, 0, 100, 30};
    DrawTextA(c.dc, "Nothing", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    TextOutA(c.dc, 0, 0, "Nothing", 7);
    EXPECT_EQ(c.count(0xFFFFFF), 100 * 30);
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(c.dc, "Nothing", 7, &s));
    EXPECT_GT(s.cy, 10);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(c.dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    SelectObject(c.dc, old);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(TextOddFonts, AbsurdSizesAndNamesStillGiveAUsableFont) {
    LOGFONTA unterminated{};
    // Fills the whole array and leaves no terminator, so reading the name has to stop at the
    // array's end.
    std::memset(unterminated.lfFaceName, 'a', sizeof unterminated.lfFaceName);
    unterminated.lfHeight = -12;
    // INT32_MIN has no positive counterpart in an int, so plain negation would overflow. The other
    // entries cover the largest height, the default height 0, an unknown face, an empty name and a
    // style word with no family.
    const HFONT fonts[] = {arial(INT32_MIN), arial(INT32_MAX), arial(0), arial(-12, 0, "no such face anywhere"),
                           arial(-12, 0, ""), arial(-12, 0, " bold"), CreateFontIndirectA(&unterminated)};
    Canvas c(60, 20, kWhite);
    RECT box{0, 0, 60, 20};
    for (HFONT f : fonts) {
        // Stops the test here, as the steps below need a real font.
        ASSERT_NE(f, nullptr);
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRICA tm{};
        EXPECT_TRUE(GetTextMetricsA(c.dc, &tm));
        EXPECT_GT(tm.tmHeight, 0);
        DrawTextA(c.dc, "Ag", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(c.dc, old);
        EXPECT_TRUE(DeleteObject(f));
    }
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST_F(Text, EndEllipsisKeepsTheStartOfALineTooWideForItsBox) {
    Canvas c(200, 30, kWhite), expected(200, 30, kWhite);
    Selected f(c.dc, arial(-12)), g(expected.dc, arial(-12));
    SetBkMode(c.dc, TRANSPARENT);
    SetBkMode(expected.dc, TRANSPARENT);
    // Room for exactly "A VERY LONG" and the dots; one more letter of the title would not fit,
    // which fixes where the cut must fall.
    const LONG width = extent(c.dc, "A VERY LONG").cx + extent(c.dc, "...").cx;
    // Both boxes start at column 10 so the two drawings can be compared pixel by pixel; the second
    // is wide enough not to cut the expected text.
    RECT box{10, 0, 10 + width, 30}, wide{10, 0, 200, 30};
    DrawTextA(c.dc, "A VERY LONG TITLE FROM A FILE NAME", -1, &box, DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawTextA(expected.dc, "A VERY LONG...", -1, &wide, DT_SINGLELINE);
    // ASSERT ends the test at the first difference instead of reporting up to 6000 pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(c.at(x, y), expected.at(x, y)) << x << "," << y;

    // A line that fits is drawn whole, as without the flag.
    Canvas fits(200, 30, kWhite), plain(200, 30, kWhite);
    Selected h(fits.dc, arial(-12)), i(plain.dc, arial(-12));
    DrawTextA(fits.dc, "SHORT", -1, &wide, DT_SINGLELINE | DT_CENTER | DT_END_ELLIPSIS);
    DrawTextA(plain.dc, "SHORT", -1, &wide, DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(inked(fits, kWhite).left, inked(plain, kWhite).left);
    EXPECT_EQ(fits.count(kWhite), plain.count(kWhite));
}

namespace {

// The pixels a text leaves, drawn on its own.
std::vector<uint32_t> drawnWide(const std::u16string& text) {
    // Pictures are compared as whole vectors, so a canvas compared with this one must have the
    // same size, fill and font height.
    Canvas c(120, 40, kWhite);
    Selected f(c.dc, arial(-20));
    SetBkMode(c.dc, TRANSPARENT);
    RECT r{0, 0, 120, 40};
    // The length is passed explicitly, so an empty text draws nothing and leaves a blank canvas to
    // compare with.
    DrawTextW(c.dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
    return c.surface().pixels;
}

}  // namespace

TEST_F(Text, WideTextDrawsTheProgramsLettersAsTheAnsiCallsDoAndEveryOtherLetterToo) {
    // The code page's letters the same either way (é is 0xE9 in the Western code page).
    Canvas ansi(120, 40, kWhite);
    {
        // The font is released at the end of the block, but the drawn pixels stay in the bitmap
        // for the comparison.
        Selected f(ansi.dc, arial(-20));
        SetBkMode(ansi.dc, TRANSPARENT);
        RECT r{0, 0, 120, 40};
        DrawTextA(ansi.dc, "caf\xE9", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    }
    EXPECT_EQ(drawnWide(u"caf\u00E9"), ansi.surface().pixels);
    // Greek and Chinese letters are drawn and measured, never as the code page's '?'.
    Canvas c(10, 10, kWhite);
    Selected f(c.dc, arial(-20));
    SIZE greek{}, question{};
    GetTextExtentPoint32W(c.dc, u"\u0395\u03BB\u03AD\u03BD\u03B7", 5, &greek);
    GetTextExtentPoint32A(c.dc, "?????", 5, &question);
    EXPECT_GT(greek.cx, 0);
    EXPECT_NE(drawnWide(u"\u0395\u03BB\u03AD\u03BD\u03B7"), drawnWide(u"?????"));
    // A lone half of a pair, or a pair, is one letter: nothing is read past the text.
    EXPECT_NE(drawnWide(u"\xD800x"), drawnWide(u"x"));
    // The letter lies outside the BMP and takes two UTF-16 units, hence the count of 2 for one
    // letter.
    SIZE pair{};
    EXPECT_TRUE(GetTextExtentPoint32W(c.dc, u"\U0001F431", 2, &pair));
}

// Letters the requested face lacks come from a face that has them (Georgian is in DejaVu Sans
// and not in Liberation Sans): two such letters differ, where the missing-glyph box would be
// the same twice.
TEST_F(Text, ALetterTheFaceLacksIsDrawnFromAFaceThatHasIt) {
    // The fixture checks only for Liberation, so the second font is checked here.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::vector<uint32_t> an = drawnWide(u"\u10D0"), ban = drawnWide(u"\u10D1");
    EXPECT_NE(an, ban);
    // The two letters would also differ if just one were blank, so the first is compared with an
    // empty canvas as well.
    EXPECT_NE(an, drawnWide(u"")) << "something is drawn";
}
