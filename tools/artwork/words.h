// The words of the artwork and of the string table, and their translations.
//
// Every English word the generator draws or writes is marked where it is written, with W_
// (a word with its context: what it is and where it must fit) or N_ (a text of the program,
// no context); po/update-pot extracts the marks into po/tintwell.pot, and translators answer
// in po/<language>.po. The generator draws English first, then every language of po/LINGUAS
// with say() answering from that language's .po file (English where it has no answer).
#pragma once
#include <map>
#include <string>
#include <vector>

#define W_(context, english) english
#define N_(english) english

namespace artwork {

// One .po file: "context\x04english" (or "english" without a context) -> translation. Fuzzy,
// obsolete, plural and untranslated entries are left out, as msgfmt leaves them out.
struct Catalogue {
    std::map<std::string, std::string> entries;
};
// Reads a .po file; false with a message naming the file and line when it is malformed.
bool readPo(const std::string& path, Catalogue& out, std::string& error);
// Every translated entry in order: context, English, translation.
struct Entry {
    std::string context, english, text;
};
std::vector<Entry> entriesOf(const Catalogue& c);

// The language being drawn: "" for English, else its tag and catalogue.
void setLanguage(const std::string& tag, const Catalogue* catalogue);
const std::string& currentLanguage();
// The word in the language being drawn (UTF-8).
std::string say(const char* context, const std::string& english);
// While one lives, say() answers in English (for what must match the English set exactly).
struct EnglishOnly {
    EnglishOnly();
    ~EnglishOnly();
    const Catalogue* saved;
};

// A text that cannot be drawn readably in its room: reported, and the generator fails.
void unfit(const std::string& where, const std::string& text);
bool anyUnfit();
// A shape meant to be coloured in (a hollow letter) that has no inside left a fill can reach:
// reported like a text that does not fit, and the generator fails.
void filledIn(const std::string& where, const std::string& what);

// The characters of UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& utf8);

}  // namespace artwork
