// wsprintfA and wsprintfW: the small formatter of the classic API. It knows integers, characters
// and strings (no floating point), and never writes more than 1024 characters, terminator
// included, whatever the arguments: callers size their buffers by that rule. wsprintfW's %s and
// %c take UTF-16, its %hs and %hc the 8-bit kind (as wsprintfA's %ls and %lc take UTF-16).
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/win32.h"

namespace platform::format {
namespace {

// Output::put drops whatever would pass this, and format keeps parsing, so a text that is too long
// comes out cut and still terminated.
constexpr size_t kLimit = 1024;  // characters stored, terminator included

template <typename Char>
class Output {
public:
    explicit Output(Char* out) : out_(out) {}
    void put(Char c) {
        if (used_ + 1 < kLimit) out_[used_++] = c;
    }
    template <typename From>
    void put(const From* s, size_t n) {
        for (size_t i = 0; i < n; ++i) put(Char(static_cast<std::make_unsigned_t<From>>(s[i])));
    }
    void repeat(Char c, size_t n) {
        for (size_t i = 0; i < n; ++i) put(c);
    }
    int finish() {
        out_[used_] = '\0';
        return int(used_);
    }

private:
    Char* out_;
    size_t used_ = 0;
};

// A precision of -1 means none was given. That differs from 0, which cuts a string to nothing and
// turns off zero padding for numbers.
struct Conversion {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    size_t width = 0;
    int precision = -1;
};

template <typename Char, typename From>
void padded(Output<Char>& out, const Conversion& conv, const char* prefix, const From* body, size_t bodyLength) {
    const size_t prefixLength = std::strlen(prefix);
    const size_t length = prefixLength + bodyLength;
    const size_t pad = conv.width > length ? conv.width - length : 0;
    if (!conv.left && !conv.zero) out.repeat(' ', pad);
    out.put(prefix, prefixLength);
    if (!conv.left && conv.zero) out.repeat('0', pad);
    out.put(body, bodyLength);
    if (conv.left) out.repeat(' ', pad);
}

template <typename Char>
size_t lengthOf(const Char* s, int precision) {
    size_t n = 0;
    while ((precision < 0 || n < size_t(precision)) && s[n]) ++n;
    return n;
}

template <typename Char>
void number(Output<Char>& out, Conversion conv, uint32_t magnitude, bool negative, unsigned base, bool upper) {
    char digits[16];
    size_t n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    char body[48];
    size_t length = 0;
    const size_t minimum = conv.precision > int(n) ? std::min<size_t>(size_t(conv.precision), 32) : n;
    for (size_t i = n; i < minimum; ++i) body[length++] = '0';
    while (n) body[length++] = digits[--n];
    if (conv.precision >= 0) conv.zero = false;
    const char* prefix = negative ? "-" : (conv.alternate && base == 16) ? (upper ? "0X" : "0x") : "";
    padded(out, conv, prefix, body, length);
}

template <typename Char>
int format(Char* buffer, const Char* fmt, va_list args) {
    Output<Char> out(buffer);
    constexpr bool wide = sizeof(Char) > 1;
    if (!fmt) return out.finish();
    for (const Char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        const Char* start = p++;
        Conversion conv;
        for (;; ++p) {
            if (*p == '-') conv.left = true;
            else if (*p == '0') conv.zero = true;
            else if (*p == '#') conv.alternate = true;
            else break;
        }
        while (*p >= '0' && *p <= '9') conv.width = std::min<size_t>(conv.width * 10 + size_t(*p++ - '0'), kLimit);
        if (*p == '.') {
            conv.precision = 0;
            ++p;
            while (*p >= '0' && *p <= '9') conv.precision = std::min(conv.precision * 10 + (*p++ - '0'), int(kLimit));
        }
        // The sizes are those of the classic API, where int and long are both 32 bits; a 64-bit
        // long passed here still carries its value in its low half.
        // h names the 8-bit kind of character, l and w UTF-16; without either, the call's own.
        bool wideArgument = wide;
        for (; *p == 'l' || *p == 'h' || *p == 'w'; ++p) wideArgument = *p != 'h';
        switch (*p) {
        case 'd':
        case 'i': {
            const int32_t value = int32_t(va_arg(args, int));
            number(out, conv, value < 0 ? 0u - uint32_t(value) : uint32_t(value), value < 0, 10, false);
            break;
        }
        case 'u': number(out, conv, uint32_t(va_arg(args, unsigned)), false, 10, false); break;
        case 'x': number(out, conv, uint32_t(va_arg(args, unsigned)), false, 16, false); break;
        case 'X': number(out, conv, uint32_t(va_arg(args, unsigned)), false, 16, true); break;
        case 'c': {
            conv.zero = false;
            if (wideArgument) {
                const WCHAR c = WCHAR(va_arg(args, int));
                padded(out, conv, "", &c, 1);
            } else {
                const char c = char(va_arg(args, int));
                padded(out, conv, "", &c, 1);
            }
            break;
        }
        case 's': {
            conv.zero = false;
            if (wideArgument) {
                const WCHAR* s = va_arg(args, const WCHAR*);
                if (!s) s = u"(null)";
                padded(out, conv, "", s, lengthOf(s, conv.precision));
            } else {
                const char* s = va_arg(args, const char*);
                if (!s) s = "(null)";
                padded(out, conv, "", s, lengthOf(s, conv.precision));
            }
            break;
        }
        case '%': out.put('%'); break;
        case '\0':
            // A lone '%' at the end is printed as it stands.
            out.put(start, size_t(p - start));
            --p;
            break;
        default: out.put(*p); break;  // an unknown type prints its letter
        }
    }
    return out.finish();
}

}  // namespace

}  // namespace platform::format

int wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
    // Formatting advances the list it is given; working on a copy leaves the caller's arglist
    // where it was.
    va_list copy;
    va_copy(copy, arglist);
    const int n = platform::format::format(lpOut, lpFmt, copy);
    va_end(copy);
    return n;
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    const int n = platform::format::format(lpOut, lpFmt, args);
    va_end(args);
    return n;
}

int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
    va_list copy;
    va_copy(copy, arglist);
    const int n = platform::format::format(lpOut, lpFmt, copy);
    va_end(copy);
    return n;
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    const int n = platform::format::format(lpOut, lpFmt, args);
    va_end(args);
    return n;
}
