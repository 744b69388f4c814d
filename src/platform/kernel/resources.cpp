// Resources compiled into the executable: finding them by type and name or number in the
// family's language (language.h), the classic calls over them (FindResourceA ... LockResource,
// LoadStringA), and the cursor and icon images that the cursor code turns into
// real cursors.
//
// A resource's handles are addresses inside the read-only table: an HRSRC is its table entry,
// the HGLOBAL of LoadResource is its first byte. Both are checked against the table, so a
// handle from anywhere else finds nothing.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/language.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/trace.h"

namespace platform {
namespace {

bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// A resource name or number as the table spells it: numbers in decimal.
std::string nameText(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<uintptr_t>(name));
    if (name[0] == '#' && name[1]) {
        char* end = nullptr;
        unsigned long n = std::strtoul(name + 1, &end, 10);
        if (end && !*end && n <= 0xFFFF) return std::to_string(n);
    }
    return name;
}

const char* typeText(LPCSTR type) {
    if (!IS_INTRESOURCE(type)) return type;
    switch (reinterpret_cast<uintptr_t>(type)) {
    case 1:
    case 12: return "CURSOR";  // RT_CURSOR, RT_GROUP_CURSOR
    case 2: return "BITMAP";
    case 3:
    case 14: return "ICON";  // RT_ICON, RT_GROUP_ICON
    case 6: return "STRINGS";
    case 10: return "RCDATA";
    default: return nullptr;
    }
}

const EmbeddedResource* tableEnd() {
    static const EmbeddedResource* end = [] {
        const EmbeddedResource* e = kEmbeddedResources;
        while (e->type) ++e;
        return e;
    }();
    return end;
}

const EmbeddedResource* entryOf(HRSRC h) {
    auto p = reinterpret_cast<uintptr_t>(h);
    auto first = reinterpret_cast<uintptr_t>(kEmbeddedResources), last = reinterpret_cast<uintptr_t>(tableEnd());
    if (p < first || p >= last || (p - first) % sizeof(EmbeddedResource)) return nullptr;
    return reinterpret_cast<const EmbeddedResource*>(h);
}

}  // namespace

const EmbeddedResource* findResource(LPCSTR name, LPCSTR type) {
    return findEmbeddedResource(kEmbeddedResources, name, type, language::preferences());
}

const EmbeddedResource* findEmbeddedResource(const EmbeddedResource* table, LPCSTR name, LPCSTR type,
                                             const std::vector<std::string>& languages) {
    if (!table || !name || !type) return nullptr;
    const char* wantedType = typeText(type);
    if (!wantedType) return nullptr;
    const std::string wanted = nameText(name);
    const EmbeddedResource* neutral = nullptr;
    std::vector<const EmbeddedResource*> tagged;
    for (const EmbeddedResource* e = table; e->type; ++e) {
        if (!sameText(e->type, wantedType) || !sameText(e->name, wanted.c_str())) continue;
        if (!e->language || !*e->language) {
            if (!neutral) neutral = e;
        } else {
            tagged.push_back(e);
        }
    }
    for (const std::string& tag : languages) {
        if (language::isEnglish(tag)) break;
        for (const EmbeddedResource* e : tagged)
            if (tag == e->language) return e;
    }
    return neutral;
}

bool loadCursorImage(const char* name, Surface& image, int& hotX, int& hotY) {
    const EmbeddedResource* e = findResource(name, "CURSOR");
    if (!e) return false;
    return !readIconFile(e->begin, size_t(e->end - e->begin), true, image, hotX, hotY);
}

bool loadIconImage(const char* name, Surface& image) {
    const EmbeddedResource* e = findResource(name, "ICON");
    int hotX = 0, hotY = 0;
    if (!e) return false;
    return !readIconFile(e->begin, size_t(e->end - e->begin), false, image, hotX, hotY);
}

}  // namespace platform

using namespace platform;

HRSRC FindResourceA(HMODULE, LPCSTR lpName, LPCSTR lpType) {
    return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(findResource(lpName, lpType)));
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    const EmbeddedResource* e = entryOf(hResInfo);
    return e ? const_cast<unsigned char*>(e->begin) : nullptr;
}

LPVOID LockResource(HGLOBAL hResData) {
    if (!hResData) return nullptr;
    for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e)
        if (e->begin == hResData) return hResData;
    return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
    const EmbeddedResource* e = entryOf(hResInfo);
    return e ? DWORD(e->end - e->begin) : 0;
}

