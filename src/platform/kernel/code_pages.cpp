// MultiByteToWideChar and WideCharToMultiByte between UTF-16 and the two code pages the program
// meets: CP_ACP (the code page of its A functions, language.h) and CP_UTF8 (names as the
// system spells them). Bytes that are no UTF-8 become U+FFFD; a Latin letter the code page
// lacks becomes its base letter (best_fit.h) unless WC_NO_BEST_FIT_CHARS, and any other
// character it lacks becomes the default character, '?' unless another is given.
#include <string>

#include "platform/kernel/best_fit.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/language.h"
#include "platform/win32.h"

namespace {

using platform::language::fromUnicode;
using platform::language::latinBase;
using platform::language::toUnicode;

// The next character of UTF-8 text; a byte that starts none is U+FFFD on its own.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end) {
    const unsigned char b = *p++;
    const int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b < 0x80) return b;
    if (!extra || end - p < extra) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (p[k] & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0xFFFD;
    p += extra;
    return c;
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
}

// The classic answer: the count when there is no room given, else the count copied, 0 (and
// ERROR_INSUFFICIENT_BUFFER) when it does not fit.
template <typename Char, typename Text>
int copyOut(const Text& text, Char* out, int room) {
    if (room == 0) return int(text.size());
    if (!out || int(text.size()) > room) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < text.size(); ++i) out[i] = Char(text[i]);
    return int(text.size());
}

}  // namespace

namespace platform::language {

std::u16string toWide(unsigned codePage, std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::u16string wide(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), int(text.size()), &wide[0], n);
    return wide;
}

std::string fromWide(unsigned codePage, std::u16string_view text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), &narrow[0], n, nullptr, nullptr);
    return narrow;
}

}  // namespace platform::language

int MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
    if (!lpMultiByteStr || (CodePage != CP_ACP && CodePage != CP_UTF8) || cchWideChar < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n = cbMultiByte < 0 ? std::char_traits<char>::length(lpMultiByteStr) + 1 : size_t(cbMultiByte);
    const auto* p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    const auto* end = p + n;
    std::u16string wide;
    while (p < end) appendUtf16(wide, CodePage == CP_UTF8 ? nextUtf8(p, end) : toUnicode(*p++));
    return copyOut(wide, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    if (!lpWideCharStr || (CodePage != CP_ACP && CodePage != CP_UTF8) || cbMultiByte < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t n = 0;
    if (cchWideChar < 0) {
        while (lpWideCharStr[n]) ++n;
        ++n;
    } else {
        n = size_t(cchWideChar);
    }
    const char fallback = lpDefaultChar ? *lpDefaultChar : '?';
    bool usedDefault = false;
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = lpWideCharStr[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && lpWideCharStr[i + 1] >= 0xDC00 && lpWideCharStr[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (lpWideCharStr[++i] - 0xDC00);
        if (CodePage == CP_UTF8) {
            appendUtf8(text, c >= 0xD800 && c < 0xE000 ? 0xFFFD : c);
            continue;
        }
        const char b = c < 0x80 ? char(c) : fromUnicode(c);
        if (c < 0x80 || (b != '?' && toUnicode(static_cast<unsigned char>(b)) == c)) {
            text += b;
        } else if (const char* base = dwFlags & WC_NO_BEST_FIT_CHARS ? nullptr : latinBase(c)) {
            text += base;
        } else {
            text += fallback;
            usedDefault = true;
        }
    }
    if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return copyOut(text, lpMultiByteStr, cbMultiByte);
}
