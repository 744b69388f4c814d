// Feeds arbitrary bytes to what reads the family's language: the locale variables (outside
// input that becomes part of resource lookups and file paths) and the texts tables. A tag that
// comes out must be a well-formed language tag, never anything a path could climb with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/language.h"

namespace {

bool wellFormed(const std::string& tag) {
    if (tag.size() < 2 || tag.find_first_of("./\\@:") != std::string::npos) return false;
    for (char c : tag)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes, split at the first two zero bytes, are LANGUAGE, LANG and the texts table.
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t a = all.find('\0'), b = a == std::string::npos ? a : all.find('\0', a + 1);
    const std::string languageVar = all.substr(0, a);
    const std::string langVar = a == std::string::npos ? "" : all.substr(a + 1, b == std::string::npos ? b : b - a - 1);
    auto env = [&](const char* name) -> const char* {
        if (std::string(name) == "LANGUAGE") return languageVar.c_str();
        if (std::string(name) == "LANG") return langVar.c_str();
        return nullptr;
    };
    for (const std::string& tag : platform::language::preferencesFrom(env))
        if (!wellFormed(tag)) __builtin_trap();
    const std::string tag = platform::language::tagOf(languageVar);
    if (!tag.empty() && !wellFormed(tag)) __builtin_trap();
    std::vector<platform::language::Translation> texts;
    platform::language::readTexts(data, size, texts);
    platform::language::utf8ToAnsi(languageVar);
    platform::language::ansiToUtf8(languageVar);
    return 0;
}
