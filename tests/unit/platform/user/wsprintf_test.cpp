// wsprintfA: the classic conversions, and the 1024-character limit that callers' buffers rely on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

// Formats into a buffer longer than the 1024-character limit and hands back the text, after
// checking the returned count against it. The first test compares such strings with the expected
// ones. The two later tests call wsprintfA and wsprintfW directly, since they need to see the
// buffer around the cut.
template <class... Args>
std::string sprintfed(const char* format, Args... args) {
    char buffer[1100];
    // With no stray zero in the buffer, strlen can stop only at a terminator that wsprintfA wrote.
    std::memset(buffer, '#', sizeof buffer);
    const int n = wsprintfA(buffer, format, args...);
    EXPECT_EQ(size_t(n), std::strlen(buffer)) << format;
    return buffer;
}

TEST(Wsprintf, FormatsTheClassicConversions) {
    // A typed pointer makes the template deduce const char*, the type %s reads; a bare nullptr
    // would deduce std::nullptr_t.
    const char* nothing = nullptr;
    // Precision cuts before width pads, so %6.2s turns "abcdef" into four spaces and "ab". The
    // sign counts towards a zero-padded width: %05d of -42 gives -0042.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {sprintfed("The file %s is missing.", "dogwood.TW4"), "The file dogwood.TW4 is missing."},
        {sprintfed("at line %u in file %s: \"%s\": OK to continue.", 97u, "Drawbrdr", "DeleteObject ( HBMSave )"),
         "at line 97 in file Drawbrdr: \"DeleteObject ( HBMSave )\": OK to continue."},
        {sprintfed("%i:  ", 1234), "1234:  "},
        {sprintfed("%d %i", -2147483647 - 1, -5), "-2147483648 -5"},
        {sprintfed("%u", 4294967295u), "4294967295"},
        {sprintfed("%x %X %#x", 0xBEEFu, 0xBEEFu, 255u), "beef BEEF 0xff"},
        {sprintfed("%ld %lu %li %lx", LONG(-7), DWORD(7), 7L, 0xFFFFFFFFul), "-7 7 7 ffffffff"},
        {sprintfed("[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42), "[   42][42   ][00042][-0042]"},
        {sprintfed("[%.3s][%6.2s][%-4s]", "abcdef", "abcdef", "ab"), "[abc][    ab][ab  ]"},
        {sprintfed("[%c%c][%3c]", 'o', 'k', 'x'), "[ok][  x]"},
        {sprintfed("%s", nothing), "(null)"},
        {sprintfed("100%% %q"), "100% q"},
        {sprintfed("ends in %"), "ends in %"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(Wsprintf, NeverWritesMoreThan1024Characters) {
    const std::string longText(3000, 'a');
    char buffer[2048];
    // The text already exceeds the width of 2000, so no padding is added; arguments a format
    // doesn't name are ignored.
    for (const char* format : {"%s", "%2000s", "%s%s%d"}) {
        SCOPED_TRACE(format);
        std::memset(buffer, '#', sizeof buffer);
        const int n = wsprintfA(buffer, format, longText.c_str(), longText.c_str(), 5);
        EXPECT_EQ(n, 1023);
        EXPECT_EQ(buffer[1023], '\0');
        // 1023 characters plus the terminator fill indexes 0 to 1023, so this is the first element
        // that must stay untouched.
        EXPECT_EQ(buffer[1024], '#');
    }
}

}  // namespace

namespace {

TEST(Wsprintf, TheWideKindFormatsUtf16AndTakesEightBitTextWhereAskedFor) {
    WCHAR buffer[1100];
    wsprintfW(buffer, u"The picture %s cannot be read (%d, %hs, %c%hc).", u"\u0395\u03BB\u03AD\u03BD\u03B7.png", 42, "ok",
              u'\u732B', 'x');
    EXPECT_EQ(std::u16string(buffer), u"The picture \u0395\u03BB\u03AD\u03BD\u03B7.png cannot be read (42, ok, \u732Bx).");
    const std::u16string longText(3000, u'a');
    // The count is in 16-bit units, not bytes.
    EXPECT_EQ(wsprintfW(buffer, u"%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], u'\0');
}

}  // namespace
