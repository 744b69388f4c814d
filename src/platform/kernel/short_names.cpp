/*
 * Derives the alias from the name's own bytes and stores nothing, so a lookup recomputes it and
 * compares. toProgramPath puts it in place of each path part that toProgram refuses, and
 * isShortNameOf recognises it again. Both depend on shortNameOf giving the same result, so its
 * letters, hash and layout must change for both at once.
 */
#include "platform/kernel/short_names.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "platform/kernel/best_fit.h"
#include "platform/kernel/language.h"
#include "platform/kernel/name_match.h"
#include "platform/win32.h"

namespace platform::path {
namespace {

// Letters and digits of 'name' in plain upper-case Latin: a letter with a Latin base gives its
// base, any other character nothing.
std::string plainLetters(const std::string& name, size_t most) {
    std::string out;
    for (char16_t c : language::toWide(CP_UTF8, name)) {
        char ascii[2] = {c < 0x80 ? char(c) : '\0', '\0'};
        const char* letters = c < 0x80 ? ascii : language::latinBase(c);
        for (const char* p = letters ? letters : ""; *p && out.size() < most; ++p) {
            const char l = *p >= 'a' && *p <= 'z' ? char(*p - 'a' + 'A') : *p;
            if ((l >= 'A' && l <= 'Z') || (l >= '0' && l <= '9')) out += l;
        }
    }
    return out;
}

}  // namespace

std::string shortNameOf(const std::string& onDisk) {
    const size_t dot = onDisk.rfind('.');
    // A leading dot starts no extension: ".profile" is all stem, while "a.tar.gz" splits into
    // "a.tar" and "gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    uint32_t hash = 2166136261u;  // FNV-1a over the name's bytes
    for (unsigned char b : onDisk) hash = (hash ^ b) * 16777619u;
    char digits[8];
    // Folds both halves of the hash into four padded digits: 0x12345678 gives 0x1234 ^ 0x5678 =
    // "444C".
    std::snprintf(digits, sizeof digits, "%04X", unsigned((hash ^ (hash >> 16)) & 0xFFFF));
    std::string alias = plainLetters(hasExtension ? onDisk.substr(0, dot) : onDisk, 2) + digits + "~1";
    if (hasExtension) {
        const std::string extension = plainLetters(onDisk.substr(dot + 1), 3);
        if (!extension.empty()) alias += "." + extension;
    }
    return alias;
}

bool isShortNameOf(const std::string& part, const std::string& onDisk) {
    // The longest alias is 2 letters + 4 digits + "~1" + "." + 3 letters = 12 characters.
    if (part.find('~') == std::string::npos || part.size() > 12) return false;
    std::string spelled;
    return !toProgram(onDisk, spelled) && sameIgnoringCase(part, shortNameOf(onDisk));
}

bool toProgramPath(const std::string& onDisk, std::string& spelled) {
    spelled.clear();
    for (size_t begin = 0;;) {
        const size_t slash = onDisk.find('/', begin);
        const std::string part = onDisk.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        std::string inCodePage;
        if (!toProgram(part, inCodePage)) {
            struct stat st;
            // Tests the path up to and including this part, in its on-disk spelling; lstat also
            // accepts a dangling link. On failure 'spelled' keeps the parts already converted.
            if (::lstat(onDisk.substr(0, slash).c_str(), &st) != 0) return false;
            inCodePage = shortNameOf(part);
        }
        spelled += inCodePage;
        if (slash == std::string::npos) return true;
        spelled += '/';
        begin = slash + 1;
    }
}

}  // namespace platform::path
