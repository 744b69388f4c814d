// Choosing the family's language from the locale variables, the code page that goes with it,
// and the translated texts (TEXTS resources) of the program and the platform.
#include "platform/kernel/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "platform/kernel/resource_table.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/service_reset.h"

namespace platform::language {
namespace {

// Bytes 0x80-0xFF of the two code pages; where a code page has no character the byte stands
// for the control character of the same number.
constexpr char16_t kCp1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5,
    0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1,
    0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD,
    0x00FE, 0x00FF};
constexpr char16_t kCp1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164,
    0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A,
    0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139,
    0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD,
    0x0163, 0x02D9};

// Languages whose Windows code page is 1250.
constexpr const char* kCentralEuropean[] = {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "sq", "bs", "sr"};

// Shared by the functions below and guarded by lock. The environment and the chosen language are
// inputs; preferences, shipped, ui and texts are results worked out on first request, where an
// empty optional means "not worked out yet".
struct State {
    std::mutex lock;
    // The variables to read instead of the process's environment (readEnvironmentFrom).
    std::optional<std::vector<std::pair<std::string, std::string>>> environment;
    std::optional<std::vector<std::string>> preferences;
    // The language the program chose itself (SetThreadPreferredUILanguages), over the
    // environment's; empty: the environment's.
    std::string chosen;
    std::optional<std::vector<std::string>> shipped;
    std::optional<std::string> ui;
    // Per language, "context\x04english" -> translation (UTF-8).
    std::optional<std::map<std::string, std::map<std::string, std::string>>> texts;
};

// A local static is built on first use, so code running during static initialisation can reach it
// whatever the order of the object files.
State& state() {
    static State s;
    return s;
}

// Drops the derived results but keeps the inputs, so the next query works them out again. The
// caller must hold s.lock, because nothing is locked here.
void forget(State& s) {
    s.preferences.reset();
    s.shipped.reset();
    s.ui.reset();
    s.texts.reset();
}

ServiceReset resetHook([] {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    // An empty list is not the same as no list: with no list preferences() would go back to
    // getenv, while an empty one leaves the locale unset and so yields English.
    s.environment = std::vector<std::pair<std::string, std::string>>{};
    s.chosen.clear();
    forget(s);
});

// Plain ASCII ranges, so the answer does not change with the C locale of the process.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The cast matters: std::tolower is undefined for negative values other than EOF, and char may be
// signed.
char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

// Appends the tag and then its bare language, leaving out what is already there, so the earliest
// position wins: "pt_BR" followed by "pt_PT" gives pt_BR, pt, pt_PT.
void addWithLanguage(std::vector<std::string>& out, const std::string& tag) {
    auto add = [&](const std::string& t) {
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    add(tag);
    size_t sep = tag.find('_');
    if (sep != std::string::npos) add(tag.substr(0, sep));
}

// Parses the TEXTS resources once into one table per language. The caller must already hold
// s.lock; locking here again would deadlock, since std::mutex is not recursive.
const std::map<std::string, std::map<std::string, std::string>>& texts(State& s) {
    if (!s.texts) {
        std::map<std::string, std::map<std::string, std::string>> all;
        for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e) {
            if (std::strcmp(e->type, "TEXTS") != 0 || !e->language) continue;
            std::vector<Translation> lines;
            // The returned error is not used: malformed lines are left out and the good ones still
            // count.
            readTexts(e->begin, size_t(e->end - e->begin), lines);
            // Several resources of one language share a table, and a later line with the same
            // context and English replaces the earlier one.
            auto& table = all[e->language];
            for (auto& t : lines) table[t.context + '\x04' + t.english] = t.text;
        }
        s.texts = std::move(all);
    }
    return *s.texts;
}

}  // namespace

std::string tagOf(std::string_view value) {
    // language[_REGION][.codeset][@modifier]; the codeset and modifier do not choose texts.
    size_t end = value.find_first_of(".@");
    std::string_view core = value.substr(0, end);
    size_t sep = core.find_first_of("_-");
    // Without the npos test, sep + 1 would wrap to 0 and the region would become the whole of
    // core.
    std::string_view lang = core.substr(0, sep), region = sep == std::string_view::npos ? "" : core.substr(sep + 1);
    // The length limits also turn away locale names such as "C" and "POSIX".
    if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), isAlpha)) return "";
    std::string tag;
    for (char c : lang) tag += lower(c);
    if (sep == std::string_view::npos) return tag;
    bool letters = region.size() == 2 && std::all_of(region.begin(), region.end(), isAlpha);
    bool digits = region.size() == 3 && std::all_of(region.begin(), region.end(), isDigit);
    // A bad region rejects the whole value instead of leaving the language: "de_" and "de_Latn"
    // both give "".
    if (!letters && !digits) return "";
    tag += '_';
    for (char c : region) tag += upper(c);
    return tag;
}

std::vector<std::string> preferencesFrom(const std::function<const char*(const char*)>& env) {
    // Unset and empty variables read alike, so an empty LC_ALL falls through to LC_MESSAGES and
    // then LANG.
    auto value = [&](const char* name) -> std::string {
        const char* v = env(name);
        return v ? v : "";
    };
    std::string locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    std::vector<std::string> out;
    // The "C" locale means untranslated messages, whatever LANGUAGE says (as gettext has it).
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    // The codeset is cut off first, so "C.UTF-8" counts as "C" too. An empty list is what callers
    // treat as English.
    if (base.empty() || base == "C" || base == "POSIX") return out;
    std::string list = value("LANGUAGE");
    size_t start = 0;
    // Empty entries are stepped over: "de_AT::fr" is read as "de_AT", "" and "fr". A trailing
    // colon leaves start equal to the size, which substr still accepts.
    while (start <= list.size() && !list.empty()) {
        size_t colon = list.find(':', start);
        std::string tag = tagOf(std::string_view(list).substr(start, colon - start));
        if (!tag.empty()) addWithLanguage(out, tag);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Reached also when LANGUAGE is set but holds no well-formed tag; the locale then decides.
    if (out.empty()) {
        std::string tag = tagOf(locale);
        if (!tag.empty()) addWithLanguage(out, tag);
    }
    return out;
}

std::vector<std::string> withShippedRegions(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& tag) {
        if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
    };
    for (const std::string& tag : wanted) {
        add(tag);
        if (tag.find('_') != std::string::npos || std::find(shipped.begin(), shipped.end(), tag) != shipped.end())
            continue;
        // The size test keeps have[tag.size()] within the string, and the '_' test keeps "fi" from
        // matching a longer language such as "fil".
        for (const std::string& have : shipped)
            if (have.size() > tag.size() && have.compare(0, tag.size(), tag) == 0 && have[tag.size()] == '_') add(have);
    }
    return out;
}

// Sources in order of precedence: the program's choice, the substituted variables, the process's
// environment. The result is kept until forget() drops it.
const std::vector<std::string>& preferences() {
    const std::vector<std::string>& have = shipped();  // (takes the lock itself)
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.preferences) {
        std::vector<std::string> wanted;
        if (!s.chosen.empty()) {
            const std::string chosen = s.chosen;
            // The choice is presented as LC_ALL with the other variables unset, so LANGUAGE cannot
            // override it and it gets the same expansion as a locale: "pt_BR" gives pt_BR, then
            // pt.
            wanted = preferencesFrom([&chosen](const char* name) -> const char* {
                return std::strcmp(name, "LC_ALL") == 0 ? chosen.c_str() : nullptr;
            });
        } else if (s.environment) {
            auto vars = *s.environment;
            // The pointers handed out point into vars, which outlives the call. If a name is
            // listed twice, the first entry counts.
            wanted = preferencesFrom([&vars](const char* name) -> const char* {
                for (auto& [k, v] : vars)
                    if (k == name) return v.c_str();
                return nullptr;
            });
        } else {
            wanted = preferencesFrom([](const char* name) { return std::getenv(name); });
        }
        s.preferences = withShippedRegions(wanted, have);
    }
    return *s.preferences;
}

// The underscore is part of the test so that a three-letter language beginning with "en" is not
// taken for English. Expects the form tagOf gives, in lower case with '_'.
bool isEnglish(std::string_view tag) { return tag == "en" || tag.substr(0, 3) == "en_"; }

// Keeps the order of first appearance in the resource table, which in turn sets the order of the
// regions withShippedRegions adds. The entry with a null type ends the table.
const std::vector<std::string>& shipped() {
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.shipped) {
        std::vector<std::string> list;
        for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e)
            if (e->language && *e->language && std::find(list.begin(), list.end(), e->language) == list.end())
                list.push_back(e->language);
        s.shipped = std::move(list);
    }
    return *s.shipped;
}

const std::string& uiLanguage() {
    // Both lists are fetched before the lock is taken, as both functions take the same lock
    // themselves.
    const auto& wanted = preferences();
    const auto& have = shipped();
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.ui) {
        s.ui = "en";
        for (auto& tag : wanted) {
            // English ends the search even when a later preference is shipped: en_GB, en, de gives
            // "en" although de has resources.
            if (isEnglish(tag)) break;
            if (std::find(have.begin(), have.end(), tag) != have.end()) {
                s.ui = tag;
                break;
            }
        }
    }
    return *s.ui;
}

// Follows the language actually spoken, not the one asked for: a Polish preference without Polish
// resources ends in "en" and so in 1252.
unsigned codePage() {
    const std::string lang = uiLanguage().substr(0, uiLanguage().find('_'));
    for (const char* l : kCentralEuropean)
        if (lang == l) return 1250;
    return 1252;
}

// Bytes below 0x80 skip the table, so the index stays within 0 to 127. For the others codePage()
// takes the state lock, so this must not be called while holding it.
char32_t toUnicode(unsigned char ch) {
    if (ch < 0x80) return ch;
    return (codePage() == 1250 ? kCp1250 : kCp1252)[ch - 0x80];
}

char fromUnicode(char32_t c) {
    if (c < 0x80) return char(c);
    // The search compares full 32-bit values, so a character above 0xFFFF matches nothing and
    // becomes '?'. A match at index 5 gives byte 0x85.
    const char16_t* table = codePage() == 1250 ? kCp1250 : kCp1252;
    for (int i = 0; i < 128; ++i)
        if (table[i] == c) return char(0x80 + i);
    return '?';
}

std::string utf8ToAnsi(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces; 0 for ASCII and for bytes that
        // cannot start a character, such as 0xC0 or 0xF5.
        size_t extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
        char32_t c = b;
        size_t used = 1;
        // The last continuation byte must lie inside the text; a character cut off at the end is
        // handled byte by byte.
        if (extra && i + extra < s.size()) {
            // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
            // further bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
            char32_t v = b & (0x3F >> extra);
            bool ok = true;
            for (size_t k = 1; ok && k <= extra; ++k) {
                unsigned char n = static_cast<unsigned char>(s[i + k]);
                ok = (n & 0xC0) == 0x80;
                v = v << 6 | (n & 0x3F);
            }
            // On failure c and used keep their one-byte values, so decoding resumes at the very
            // next byte.
            if (ok) c = v, used = extra + 1;
        }
        // A byte that starts no character is taken as the Latin-1 character of that number.
        out += c < 0x80 ? char(c) : fromUnicode(c);
        i += used;
    }
    return out;
}

// Three bytes are enough, as the tables hold 16-bit values. path::toProgram compares the result of
// this with the original name to detect characters the code page lacks.
std::string ansiToUtf8(std::string_view s) {
    std::string out;
    for (char ch : s) {
        char32_t c = toUnicode(static_cast<unsigned char>(ch));
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        } else {
            // For example 0x2019 becomes E2 80 99.
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Replaces one "%s" and does not look again, so a "%s" inside the argument stays. A text without
// the mark comes back unchanged.
std::string withArgument(std::string text, std::string_view argument) {
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

const char* readTexts(const unsigned char* data, size_t size, std::vector<Translation>& out) {
    const char* error = nullptr;
    forEachLine(data, size, [&](std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        size_t tab1 = line.find('\t'), tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // Exactly two tabs and a non-empty English field are required. An empty context or
        // translation passes; translate() skips empty translations.
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos ||
            tab2 == tab1 + 1) {
            if (!error) error = "a line is not CONTEXT, ENGLISH and TRANSLATION between tabs";
            return;
        }
        // Fields are split before the escapes are resolved, so an escaped tab inside a field does
        // not act as a separator.
        out.push_back(Translation{unescapeText(line.substr(0, tab1)),
                                  unescapeText(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                                  unescapeText(line.substr(tab2 + 1))});
    });
    return error;
}

std::string translate(std::string_view context, std::string_view english) {
    // Fetched before the lock, which preferences() takes itself.
    const auto& wanted = preferences();
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    const auto& all = texts(s);
    std::string key = std::string(context) + '\x04' + std::string(english);
    // A text that ends in a number ("Version 4.22") is its words, translated, and the number.
    size_t cut = english.find_last_of(' ');
    const bool numbered = cut != std::string_view::npos && cut + 1 < english.size() &&
                          english.find_first_not_of("0123456789.", cut + 1) == std::string_view::npos;
    // The key keeps the space after the words: "Version 4.22" is looked up as "Version ", and the
    // translation must bring its own space before the number.
    const std::string wordsKey = numbered ? std::string(context) + '\x04' + std::string(english.substr(0, cut + 1)) : "";
    for (auto& tag : wanted) {
        if (isEnglish(tag)) break;
        auto table = all.find(tag);
        if (table == all.end()) continue;
        auto it = table->second.find(key);
        // The exact text is tried first, so a translation of the whole, number included, beats the
        // one of its words. An empty translation counts as missing.
        if (it != table->second.end() && !it->second.empty()) return it->second;
        if (numbered && (it = table->second.find(wordsKey)) != table->second.end() && !it->second.empty())
            return it->second + std::string(english.substr(cut + 1));
    }
    return std::string(english);
}

// The lookup works in UTF-8, so the English is converted on the way in and the answer on the way
// out.
std::string translateAnsi(std::string_view context, std::string_view english) {
    return utf8ToAnsi(translate(context, ansiToUtf8(english)));
}

}  // namespace platform::language

bool platform::language::choose(std::string_view tag) {
    const std::string wanted = tag.empty() ? std::string() : tagOf(tag);
    // Checked before anything is changed. An empty tag is valid and clears the choice; a non-empty
    // one that tagOf rejects is refused.
    if (!tag.empty() && wanted.empty()) return false;
    auto& s = language::state();
    std::lock_guard<std::mutex> g(s.lock);
    s.chosen = wanted;
    // Done under the same lock as the assignment, so no query can pair the new choice with results
    // of the old one.
    language::forget(s);
    return true;
}

void platform::language::readEnvironmentFrom(std::vector<std::pair<std::string, std::string>> variables) {
    auto& s = language::state();
    std::lock_guard<std::mutex> g(s.lock);
    // The program's own choice is left in place and still takes precedence over these variables.
    s.environment = std::move(variables);
    language::forget(s);
}
