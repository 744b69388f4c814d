// The string table: text files of lines "ID TEXT" in UTF-8, compiled in as STRINGS resources,
// one per language (the untagged one is English), read on first use; LoadStringA answers
// from the first preferred language that has the id, else from English, in the code page.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/kernel/language.h"
#include "platform/kernel/resources.h"

namespace platform {
namespace {

using Table = std::map<unsigned, std::string>;

// Per code page, per language ("" for English): the texts in that code page. Kept for the
// whole run, so that the read-only pointers LoadStringA hands out stay valid.
const Table& strings(unsigned codePage, const std::string& language) {
    static std::mutex lock;
    static std::map<unsigned, std::map<std::string, Table>> cache;
    std::lock_guard<std::mutex> g(lock);
    auto& perLanguage = cache[codePage];
    if (perLanguage.empty()) {
        perLanguage[""];
        for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e) {
            if (std::strcmp(e->type, "STRINGS") != 0) continue;
            Table utf8;
            readStringTable(e->begin, size_t(e->end - e->begin), utf8);
            Table& table = perLanguage[e->language ? e->language : ""];
            for (auto& [id, text] : utf8) table[id] = language::utf8ToAnsi(text);
        }
    }
    static const Table none;
    auto it = perLanguage.find(language);
    return it != perLanguage.end() ? it->second : none;
}

const std::string* findString(unsigned id) {
    const unsigned cp = language::codePage();
    for (const std::string& tag : language::preferences()) {
        if (language::isEnglish(tag)) break;
        const Table& t = strings(cp, tag);
        auto it = t.find(id);
        if (it != t.end()) return &it->second;
    }
    // A named key: a temporary one would look, to GCC 14, like the table's owner.
    const std::string englishTag;
    const Table& english = strings(cp, englishTag);
    auto it = english.find(id);
    return it != english.end() ? &it->second : nullptr;
}

}  // namespace

void forEachLine(const uint8_t* data, size_t size, const std::function<void(std::string_view)>& line) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + (data ? size : 0);
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = eol ? eol : end;
        const char* next = eol ? eol + 1 : end;
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        line(std::string_view(p, size_t(lineEnd - p)));
        p = next;
    }
}

std::string unescapeText(std::string_view field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        switch (field[++i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '\\': text += '\\'; break;
        default:  // not an escape: keep both characters
            text += '\\';
            text += field[i];
        }
    }
    return text;
}

const char* readStringTable(const uint8_t* data, size_t size, std::map<unsigned, std::string>& out) {
    const char* error = nullptr;
    forEachLine(data, size, [&](std::string_view line) {
        if (line.empty()) return;
        // The id: decimal digits, then one space.
        size_t q = 0;
        unsigned long id = 0;
        while (q < line.size() && line[q] >= '0' && line[q] <= '9' && id <= 0xFFFFFFFFul)
            id = id * 10 + unsigned(line[q++] - '0');
        if (q == 0 || q >= line.size() || line[q] != ' ' || id > 0xFFFFFFFFul) {
            if (!error) error = "a line does not start with a number and a space";
            return;
        }
        out[unsigned(id)] = unescapeText(line.substr(q + 1));
    });
    return error;
}

}  // namespace platform

int LoadStringA(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax < 0) return 0;
    const std::string* found = platform::findString(uID);
    if (cchBufferMax == 0) {
        // The classic call then hands out a pointer to the text itself, read-only.
        if (!found) return 0;
        const char* text = found->c_str();
        std::memcpy(lpBuffer, &text, sizeof text);
        return int(found->size());
    }
    if (!found) {
        lpBuffer[0] = 0;
        return 0;
    }
    size_t n = std::min(found->size(), size_t(cchBufferMax - 1));
    std::memcpy(lpBuffer, found->data(), n);
    lpBuffer[n] = 0;
    return int(n);
}
