// CharUpperBuffA, CharLowerBuffA, IsCharAlphaNumericA: letters of the code page the A functions
// speak, so "DEREŃ" becomes "Dereń" in 1250 as "PENSÉES" becomes "Pensées" in 1252. Each byte
// is taken to Unicode, changed there, and kept only when the code page has the answer. The W
// kinds know every letter of UTF-16 outside the pairs of surrogates (a file's name as the desktop
// spells it: "Ελένη" becomes "ΕΛΈΝΗ").
#include <locale.h>
#include <wctype.h>

#include "platform/kernel/language.h"
#include "platform/win32.h"

namespace platform::user {
namespace {

// The C.UTF-8 locale knows every letter's case without depending on the locales installed.
locale_t unicodeLocale() {
    static const locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return loc;
}

template <typename Change>
DWORD changeCase(LPSTR s, DWORD n, Change change) {
    if (!s) return 0;
    for (DWORD i = 0; i < n; ++i) {
        const unsigned char b = (unsigned char)s[i];
        const char32_t c = language::toUnicode(b);
        const wint_t changed = unicodeLocale() ? change(wint_t(c), unicodeLocale()) : wint_t(c);
        if (changed == wint_t(c)) continue;
        const char back = language::fromUnicode(char32_t(changed));
        if (back != '?') s[i] = back;
    }
    return n;
}

}  // namespace
}  // namespace platform::user

using namespace platform;

DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength) {
    return user::changeCase(lpsz, cchLength, [](wint_t c, locale_t l) { return ::towupper_l(c, l); });
}

DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength) {
    return user::changeCase(lpsz, cchLength, [](wint_t c, locale_t l) { return ::towlower_l(c, l); });
}

BOOL IsCharAlphaNumericA(CHAR ch) {
    const char32_t c = language::toUnicode((unsigned char)ch);
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return user::unicodeLocale() && ::iswalpha_l(wint_t(c), user::unicodeLocale()) ? TRUE : FALSE;
}

DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength) {
    if (!lpsz) return 0;
    for (DWORD i = 0; i < cchLength; ++i) {
        const WCHAR c = lpsz[i];
        if (c >= 0xD800 && c < 0xE000) continue;
        const wint_t upper = user::unicodeLocale() ? ::towupper_l(wint_t(c), user::unicodeLocale()) : wint_t(c);
        if (upper < 0xD800 || (upper >= 0xE000 && upper < 0x10000)) lpsz[i] = WCHAR(upper);
    }
    return cchLength;
}

BOOL IsCharAlphaNumericW(WCHAR ch) {
    if (ch < 0x80) return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (ch >= 0xD800 && ch < 0xE000) return FALSE;
    return user::unicodeLocale() && ::iswalnum_l(wint_t(ch), user::unicodeLocale()) ? TRUE : FALSE;
}
