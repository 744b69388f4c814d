// MultiByteToWideChar and WideCharToMultiByte: the system's UTF-8 names through UTF-16 into the
// family's code page (1252, or 1250 for Polish), with the base letter where the code page lacks
// a Latin letter, '?' where it lacks any other, U+FFFD for bytes that are no UTF-8, and the
// classic counts.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/language.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

// UTF-8 into the code page, as the program shows a name.
std::string shown(const std::string& utf8, BOOL* usedDefault = nullptr) {
    const int nWide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::u16string wide(size_t(nWide), u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], nWide), nWide);
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), nWide, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), nWide, &out[0], n, nullptr, usedDefault), n);
    return out;
}

class CodePages : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
};

TEST_F(CodePages, NamesComeIntoTheCodePageOfTheFamilysLanguage) {
    const struct {
        const char* language;
        const char* utf8;
        const char* ansi;
        bool lacking;
    } cases[] = {
        {"en", "caf\xC3\xA9.png", "caf\xE9.png", false},
        {"en", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xF3" "dz", false},        // Łódź: Łódz
        {"pl", "\xC5\x81\xC3\xB3" "d\xC5\xBA", "\xA3\xF3" "d\x9F", false},  // all four its own
        {"en", "\xC5\x90sz \xC8\x99 \xE1\xBB\x87", "Osz s e", false},      // Ősz ș ệ
        {"pl", "\xC5\x90sz \xC8\x99", "\xD5sz s", false},                     // Ő in 1250, ș is not
        {"pl", "\xC3\x86r\xC3\xB8", "AEro", false},                           // Ærø: two letters for one
        {"en", "cafe\xCC\x81", "cafe", false},                                 // a combining accent goes
        {"en", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", "?????", true},
        {"en", "\xF0\x9F\x90\xB1 \xE7\x8C\xAB", "? ?", true},   // outside the BMP: one '?', not two
        {"en", "bad\xFF\xFE\xC3", "bad???", true},                  // no UTF-8: U+FFFD each
        {"en", "\xE0\x80\xAF", "???", true},                        // an overlong '/' is no '/'
    };
    for (const auto& c : cases) {
        platform::language::readEnvironmentFrom({{"LANG", std::string(c.language) + ".UTF-8"}});
        BOOL lacking = FALSE;
        EXPECT_EQ(shown(c.utf8, &lacking), c.ansi) << c.language << " " << c.utf8;
        EXPECT_EQ(lacking != FALSE, c.lacking) << c.utf8;
    }
}

TEST_F(CodePages, TheClassicCounts) {
    char16_t wide[8];
    // -1 reads up to and with the terminator; too little room is an error.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "ab", -1, wide, 8), 3);
    EXPECT_EQ(wide[2], u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    const char16_t text[] = u"x\u00e9";
    char out[8];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(out, "x\xC3\xA9");
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u03b1", 1, out, 8, "_", nullptr), 1);
    EXPECT_EQ(out[0], '_') << "the default character given";
    BOOL lacking = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, u"\u0141x", 2, out, 8, nullptr, &lacking), 2);
    EXPECT_EQ(std::string(out, 2), "?x") << "no best fit asked for";
    EXPECT_TRUE(lacking);
    EXPECT_EQ(MultiByteToWideChar(1251, 0, "a", 1, wide, 8), 0) << "only the two code pages the program meets";
}

}  // namespace
