// The family's language, chosen as gettext chooses it, and the 8-bit code page that goes with
// it (the "ANSI" code page of the A functions).
//
// The locale is LC_ALL, else LC_MESSAGES, else LANG. When it is unset, "C" or "POSIX" the
// program speaks English and LANGUAGE is not consulted; otherwise LANGUAGE, a colon-separated
// list in order of preference, wins over the locale when it names anything. Each entry is
// reduced to its language and region ("de_AT.UTF-8@euro" gives de_AT, then de), so pt_BR is
// tried before pt. The values come from outside the program and become parts of resource
// names and file paths: only well-formed tags (2 or 3 letters, an optional region of 2 letters
// or 3 digits) are kept; anything else is skipped.
//
// Resources carry a language tag; English is the untagged, neutral set that every lookup ends
// with, so a language with no resource, or a resource missing from it, falls back to English.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::language {

// "de_AT.UTF-8@euro" -> "de_AT", "fr" -> "fr", "pt-br" -> "pt_BR"; "" for what is no tag.
std::string tagOf(std::string_view value);

// The preferences that this environment gives, most wanted first, each tag followed by its
// language alone ("pt_BR", "pt"); English tags are kept (they stop the search at English).
// 'env' reads one variable (null when unset).
std::vector<std::string> preferencesFrom(const std::function<const char*(const char*)>& env);

// A language wanted without a region that is shipped only with one (pt, when pt_BR is what
// there is) is followed by the shipped regions of it, in their order: a family that asks for
// pt_PT is better served in Brazilian Portuguese than in English.
std::vector<std::string> withShippedRegions(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped);

// The process's preferences, read from its environment once (with the shipped regions above).
const std::vector<std::string>& preferences();

// True when a tag means English (en, en_GB, ...): the neutral resources answer it.
bool isEnglish(std::string_view tag);

// The languages that have resources compiled in (without English), and the first of the
// preferences that is one of them or English: the language the program speaks.
const std::vector<std::string>& shipped();
const std::string& uiLanguage();  // "en" when nothing else matches

// The code page of the A functions: 1250 for the Central European languages, else 1252.
unsigned codePage();

// Unicode of one byte in the code page, and back (characters it lacks give '?').
char32_t toUnicode(unsigned char ch);
char fromUnicode(char32_t c);
// UTF-8 text (resources are stored so) into code-page bytes and back. Broken UTF-8 bytes are
// taken as Latin-1 characters, so nothing is lost silently.
std::string utf8ToAnsi(std::string_view utf8);
std::string ansiToUtf8(std::string_view ansi);
// Text of a code page (CP_ACP or CP_UTF8) as UTF-16 and back, as MultiByteToWideChar and
// WideCharToMultiByte give it (best fit, '?' for what the code page lacks).
std::u16string toWide(unsigned codePage, std::string_view text);
std::string fromWide(unsigned codePage, std::u16string_view text);

// A text of the program or of the platform in the family's language, found in the TEXTS
// resources: 'context' is "" for the program's own texts (dialog template texts, the texts
// it gives a message box) or the platform's context ("platform"); 'english' is UTF-8. The
// answer is UTF-8, the English itself when no preferred language has it.
std::string translate(std::string_view context, std::string_view english);
// The same in code-page bytes, for text that goes to windows and DCs. 'english' is in
// code-page bytes too.
std::string translateAnsi(std::string_view context, std::string_view english);

// 'text' with its first "%s" replaced by 'argument' (a translation keeps the place of it).
std::string withArgument(std::string text, std::string_view argument);

// Lines "CONTEXT<TAB>ENGLISH<TAB>TRANSLATION" with the C escapes \n \t \\ in each field.
// Good lines are kept when another is malformed (the error names the first bad line).
struct Translation {
    std::string context, english, text;
};
const char* readTexts(const unsigned char* data, size_t size, std::vector<Translation>& out);

}  // namespace platform::language

namespace platform::language {
// Makes the platform read its language from these variables instead of the process's
// environment (an empty list: English), until the services are reset, which goes back to
// plain English.
void readEnvironmentFrom(std::vector<std::pair<std::string, std::string>> variables);
}  // namespace platform::language

namespace platform::language {
// The program's own choice of language ("de", "pt_BR", "pt-br"), over what the environment
// says; "" goes back to the environment. False, and nothing changes, for what is no tag.
bool choose(std::string_view tag);
}  // namespace platform::language
