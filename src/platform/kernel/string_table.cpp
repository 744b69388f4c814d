// The string table: a text file of lines "ID TEXT" compiled in as STRINGS resources, read
// once on first use, and LoadStringA over it.
#include <algorithm>
#include <cstring>

#include "platform/kernel/resources.h"

namespace platform {
namespace {

const std::map<unsigned, std::string>& strings() {
    static const std::map<unsigned, std::string> table = [] {
        std::map<unsigned, std::string> all;
        for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e)
            if (std::strcmp(e->type, "STRINGS") == 0) readStringTable(e->begin, size_t(e->end - e->begin), all);
        return all;
    }();
    return table;
}

}  // namespace

const char* readStringTable(const uint8_t* data, size_t size, std::map<unsigned, std::string>& out) {
    const char* error = nullptr;
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + (data ? size : 0);
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = eol ? eol : end;
        const char* next = eol ? eol + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        if (lineEnd == p) {
            p = next;
            continue;
        }
        // The id: decimal digits, then one space.
        const char* q = p;
        unsigned long id = 0;
        while (q < lineEnd && *q >= '0' && *q <= '9' && id <= 0xFFFFFFFFul) id = id * 10 + unsigned(*q++ - '0');
        if (q == p || q >= lineEnd || *q != ' ' || id > 0xFFFFFFFFul) {
            if (!error) error = "a line does not start with a number and a space";
            p = next;
            continue;
        }
        ++q;
        std::string text;
        for (; q < lineEnd; ++q) {
            if (*q != '\\' || q + 1 == lineEnd) {
                text += *q;
                continue;
            }
            switch (*++q) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case '\\': text += '\\'; break;
            default:  // not an escape: keep both characters
                text += '\\';
                text += *q;
            }
        }
        out[unsigned(id)] = std::move(text);
        p = next;
    }
    return error;
}

}  // namespace platform

int LoadStringA(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax < 0) return 0;
    const auto& table = platform::strings();
    auto it = table.find(uID);
    if (cchBufferMax == 0) {
        // The classic call then hands out a pointer to the text itself, read-only.
        if (it == table.end()) return 0;
        const char* text = it->second.c_str();
        std::memcpy(lpBuffer, &text, sizeof text);
        return int(it->second.size());
    }
    if (it == table.end()) {
        lpBuffer[0] = 0;
        return 0;
    }
    size_t n = std::min(it->second.size(), size_t(cchBufferMax - 1));
    std::memcpy(lpBuffer, it->second.data(), n);
    lpBuffer[n] = 0;
    return int(n);
}
