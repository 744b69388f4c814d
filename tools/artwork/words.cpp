// A small, careful .po reader and the language the generator is drawing.
#include "words.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace artwork {
namespace {

// Turns .po files into a lookup table and answers each English word from the table selected at the
// moment. readPo fills a Catalogue, setLanguage points the file's shared state at it, and say
// looks words up there, falling back to the English it was given. The catalogue is borrowed, not
// copied, so it must outlive its selection. Reports of artwork that does not work out go to stderr
// and set one shared flag, so drawing can go on and the caller asks anyUnfit afterwards.
std::string gLanguage;
const Catalogue* gCatalogue = nullptr;

// The text between the quotes of a .po string, with its escapes resolved.
bool unquote(const std::string& s, size_t from, std::string& out) {
    size_t a = s.find('"', from);
    size_t b = s.rfind('"');
    if (a == std::string::npos || b == a) return false;
    for (size_t i = a + 1; i < b; ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= b) return false;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

}  // namespace

// Adds to what 'out' already holds; a repeated key takes the later text. On failure the entries
// finished before the bad line stay in it.
bool readPo(const std::string& path, Catalogue& out, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = path + ": cannot be read";
        return false;
    }
    struct Pending {
        bool fuzzy = false, plural = false, hasId = false, hasContext = false;
        std::string context, id, text;
    } p;
    // Where a continuation line goes; null when no string is open or the open one is being
    // skipped.
    std::string* field = nullptr;
    auto finish = [&] {
        // The empty id is the file's header, not a word, so it is dropped here too.
        if (p.hasId && !p.id.empty() && !p.fuzzy && !p.plural && !p.text.empty())
            out.entries[p.hasContext ? p.context + '\x04' + p.id : p.id] = p.text;
        p = Pending{};
        field = nullptr;
    };
    std::string line;
    int number = 0;
    while (std::getline(f, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        std::string s = line.substr(start);
        auto bad = [&](const char* what) {
            error = path + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        // Tested before the plain comment, so an obsolete line neither ends the pending entry nor
        // flags the next.
        if (s.rfind("#~", 0) == 0) continue;  // obsolete
        if (s[0] == '#') {
            // Finishing comes before the fuzzy test, so the flag lands on the entry below the
            // comment, not the one above.
            if (p.hasId) finish();  // a comment starts the next entry
            if (s.rfind("#,", 0) == 0 && s.find("fuzzy") != std::string::npos) p.fuzzy = true;
            continue;
        }
        // The character after the keyword must match too, or "msgid" would also accept
        // "msgid_plural". It also guarantees that s[6] exists after "msgstr".
        auto starts = [&](const char* key) {
            size_t n = std::char_traits<char>::length(key);
            return s.compare(0, n, key) == 0 && n < s.size() && (s[n] == ' ' || s[n] == '\t' || s[n] == '[');
        };
        if (starts("msgctxt")) {
            if (p.hasId) finish();
            p.hasContext = true;
            field = &p.context;
            if (!unquote(s, 7, *field)) return bad("a msgctxt string is malformed");
        } else if (starts("msgid_plural")) {
            p.plural = true;
            field = nullptr;
        } else if (starts("msgid")) {
            // After a msgctxt no id is pending yet, so the context just read survives to join this
            // id.
            if (p.hasId) finish();
            p.hasId = true;
            field = &p.id;
            if (!unquote(s, 5, *field)) return bad("a msgid string is malformed");
        } else if (starts("msgstr")) {
            if (!p.hasId) return bad("msgstr without msgid");
            if (s[6] == '[') {
                p.plural = true;
                field = nullptr;
                continue;
            }
            field = &p.text;
            if (!unquote(s, 6, *field)) return bad("a msgstr string is malformed");
        } else if (s[0] == '"') {
            if (!field) {
                // Continuations of a plural's strings are passed over unread.
                if (p.plural) continue;
                return bad("a string continues nothing");
            }
            if (!unquote(s, 0, *field)) return bad("a string is malformed");
        } else {
            return bad("a line is not part of a .po file");
        }
    }
    // No later line closes the last entry.
    finish();
    return true;
}

// Order is the map's byte order of whole keys; "title strip\x04HOLLY" splits into "title strip"
// and "HOLLY".
std::vector<Entry> entriesOf(const Catalogue& c) {
    std::vector<Entry> out;
    for (auto& [key, text] : c.entries) {
        size_t sep = key.find('\x04');
        if (sep == std::string::npos)
            out.push_back(Entry{"", key, text});
        else
            out.push_back(Entry{key.substr(0, sep), key.substr(sep + 1), text});
    }
    return out;
}

void setLanguage(const std::string& tag, const Catalogue* catalogue) {
    gLanguage = tag;
    gCatalogue = catalogue;
}

const std::string& currentLanguage() { return gLanguage; }

// A word with a context is looked up only under that context: a bare "HOLLY" entry does not answer
// for "title strip". A null or empty context uses the bare key.
std::string say(const char* context, const std::string& english) {
    if (!gCatalogue) return english;
    std::string key = context && *context ? std::string(context) + '\x04' + english : english;
    auto it = gCatalogue->entries.find(key);
    return it == gCatalogue->entries.end() ? english : it->second;
}

// Only the catalogue is set aside; the language tag stays, so reports still name the language
// being drawn. Nested ones must end in reverse order, and a setLanguage call made meanwhile loses
// its catalogue when this one ends.
EnglishOnly::EnglishOnly() : saved(gCatalogue) { gCatalogue = nullptr; }
EnglishOnly::~EnglishOnly() { gCatalogue = saved; }

bool gUnfit = false;
bool anyUnfit() { return gUnfit; }

void unfit(const std::string& where, const std::string& text) {
    std::fprintf(stderr, "twartwork: %s: \"%s\" (%s) does not fit at a readable size\n", where.c_str(), text.c_str(),
                 gLanguage.empty() ? "en" : gLanguage.c_str());
    gUnfit = true;
}

void filledIn(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "twartwork: %s: %s (%s) has no inside left that a fill can reach\n", where.c_str(), what.c_str(),
                 gLanguage.empty() ? "en" : gLanguage.c_str());
    gUnfit = true;
}

// The lead byte alone gives the length: "Aé" is 41 C3 A9, so 41 takes one byte and C3 two.
// Continuation bytes are not checked; a stray one stands alone, and a sequence cut short at the
// end yields what is left.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0xF0) n = 4;
        else if (b >= 0xE0) n = 3;
        else if (b >= 0xC0) n = 2;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace artwork
