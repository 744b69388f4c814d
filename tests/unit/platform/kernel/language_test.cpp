// The family's language: gettext's choice from the locale variables, refusal of values that
// are no language tags, resources found in the preferred language with English behind it, and
// the code page that the texts reach the program in.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/language.h"
#include "platform/kernel/resources.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

using namespace platform;

namespace {

using Vars = std::map<std::string, std::string>;

// Reads the variables out of the map instead of the real environment, so no case depends on the
// machine's locale. A missing name gives a null pointer, while a name set to "" gives an empty
// string; the pointers stay valid because the map outlives the call.
std::vector<std::string> prefs(const Vars& vars) {
    return language::preferencesFrom([&](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    });
}

using List = std::vector<std::string>;

// The expected lists are compared whole, so order and repeats count. With LANGUAGE "nl:fr_CA:de"
// the plain "fr" comes straight after "fr_CA" and before "de". One usable entry in LANGUAGE is
// enough to push LANG out, as "../../x:fr" gives just "fr"; with no usable entry, as in "x:../y:",
// LANG decides again.
TEST(Language, PreferencesFollowGettextsOrderOfVariables) {
    const struct {
        Vars vars;
        List expected;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        {{{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT", "de"}},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, {"es_ES", "es"}},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "it_IT.UTF-8"}}, {"it_IT", "it"}},
        {{{"LANG", "pt_BR.UTF-8"}}, {"pt_BR", "pt"}},
        // LANGUAGE is a list, and it wins over the locale...
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "nl:fr_CA:de"}}, {"nl", "fr_CA", "fr", "de"}},
        // ... but never over the C locale, which means English.
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ""}}, {"de_DE", "de"}},
        // Values that are no language tags are skipped, never used as names.
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "../../x:fr"}}, {"fr"}},
        {{{"LANG", "../../etc/passwd"}}, {}},
        {{{"LANG", "de_DE/../../x"}}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "x:../y:"}}, {"de_DE", "de"}},
        {{{"LANG", "es_419.UTF-8"}}, {"es_419", "es"}},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_GB:de"}}, {"en_GB", "en", "de"}},
    };
    for (const auto& c : cases) {
        std::string what;
        // The cases have no names, so a failure is told by its variables, such as "LANG=C
        // LANGUAGE=de".
        for (auto& [k, v] : c.vars) what += k + "=" + v + " ";
        EXPECT_EQ(prefs(c.vars), c.expected) << what;
    }
}

// An empty tag stands for refusal. Case and separator are normalised, so "DE_de" and "pt-br" give
// "de_DE" and "pt_BR", and what follows '.' or '@' is dropped. The language part must have two or
// three letters: "d" and "deut_DE" fail. A region that is begun must be whole, so "de_" is
// refused, not cut to "de".
TEST(Language, TagsAreReducedAndRefused) {
    const struct {
        const char* value;
        const char* tag;
    } cases[] = {
        {"de", "de"},           {"DE_de", "de_DE"},   {"pt-br", "pt_BR"},   {"sr_RS@latin", "sr_RS"},
        {"fil_PH.UTF-8", "fil_PH"}, {"", ""},          {"d", ""},            {"deut_DE", ""},
        {"de_DEU", ""},         {"de_", ""},          {"../de", ""},        {"de_D1", ""},
        {"de de", ""},          {"d\xC3\xA9", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(language::tagOf(c.value), c.tag) << c.value;
}

TEST(Language, ResourcesComeInTheFirstPreferredLanguageThatHasThemElseInEnglish) {
    // Just the addresses of these arrays matter: each is an object of its own, so the begin
    // pointer tells which table entry was chosen. Their contents are never compared.
    static const unsigned char en[1] = {}, de[1] = {}, deAt[1] = {}, ptBr[1] = {}, pt[1] = {}, onlyEn[1] = {};
    // Entries that leave out the fifth value are the English ones, and the entry with a null type
    // ends the table.
    const EmbeddedResource table[] = {
        {"BITMAP", "QuitBtn", en, en + 1},
        {"BITMAP", "QuitBtn", de, de + 1, "de"},
        {"BITMAP", "QuitBtn", deAt, deAt + 1, "de_AT"},
        {"BITMAP", "QuitBtn", ptBr, ptBr + 1, "pt_BR"},
        {"BITMAP", "QuitBtn", pt, pt + 1, "pt"},
        {"BITMAP", "DotPattern", onlyEn, onlyEn + 1},
        {nullptr, nullptr, nullptr, nullptr},
    };
    // The order of the wanted languages decides, not that of the table: {"sv", "de"} passes over
    // the absent Swedish and takes German. An "en" in the list stops the search at the untagged
    // entry, so {"en_GB", "en", "de"} never gets as far as German.
    const struct {
        List languages;
        const char* name;
        const unsigned char* expected;
    } cases[] = {
        {{}, "QuitBtn", en},
        {{"de_DE", "de"}, "QuitBtn", de},
        {{"de_AT", "de"}, "QuitBtn", deAt},
        {{"pt_BR", "pt"}, "QuitBtn", ptBr},
        {{"pt_PT", "pt"}, "QuitBtn", pt},
        {{"sv_SE", "sv"}, "QuitBtn", en},
        {{"sv", "de"}, "QuitBtn", de},
        {{"en_GB", "en", "de"}, "QuitBtn", en},
        {{"de_DE", "de"}, "DotPattern", onlyEn},
        {{"de"}, "NoSuchThing", nullptr},
    };
    for (const auto& c : cases) {
        const EmbeddedResource* e = findEmbeddedResource(table, c.name, "BITMAP", c.languages);
        // A failed lookup is turned into a null begin pointer, so the "NoSuchThing" case goes
        // through the same comparison as the others.
        EXPECT_EQ(e ? e->begin : nullptr, c.expected) << c.name << " " << ::testing::PrintToString(c.languages);
    }
}

// A good line has exactly two tabs, between context, English and translation. Of the lines here,
// the one without tabs and the one with three are damaged, while the comment and the empty line
// are merely passed over.
TEST(Language, TextsAreReadLineByLineAndDamagedLinesSkipped) {
    const std::string text =
        "# comment\n"
        "\t&Done\t&Fertig\n"
        "platform\tPrint the page on:\tDie Seite drucken auf:\r\n"
        "platform\tOne\\nTwo\tEins\\nZwei\n"
        "broken line without tabs\n"
        "a\tb\tc\td\n"
        "\n";
    std::vector<language::Translation> out;
    // The result is an error text, or null when all went well. Damaged lines make it non-null, yet
    // the good lines are still delivered, so a caller must not take an error to mean that the list
    // is empty.
    EXPECT_NE(language::readTexts(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out), nullptr);
    // This stops the test on a wrong count, since the lines below index the first three entries.
    ASSERT_EQ(out.size(), 3u);
    // A line that begins with a tab has an empty context, which is still a valid one.
    EXPECT_EQ(out[0].context, "");
    EXPECT_EQ(out[0].text, "&Fertig");
    // The line ended in "\r\n"; the carriage return must not stick to the translation.
    EXPECT_EQ(out[1].text, "Die Seite drucken auf:");
    // In the source text this is a backslash and an 'n'. The escape is undone in the English as
    // well as in the translation, because the English is what a lookup is made with.
    EXPECT_EQ(out[2].english, "One\nTwo");
    EXPECT_EQ(out[2].text, "Eins\nZwei");
    out.clear();
    // Null data counts as no texts and is no error, even with a size of 10. The list was cleared
    // first, so the check below shows that nothing was added.
    EXPECT_EQ(language::readTexts(nullptr, 10, out), nullptr);
    EXPECT_TRUE(out.empty());
}

// The regions are put directly behind the bare language they stand in for, in the order they are
// shipped: "zh" is followed by "zh_TW" and "zh_CN", and "de" comes after both. A region asked for
// but not shipped, such as "pt_PT", stays in the list.
TEST(Language, ALanguageShippedOnlyWithARegionAnswersForTheLanguageAlone) {
    const std::vector<std::string> shipped = {"de", "pt_BR", "zh_TW", "zh_CN"};
    const struct {
        std::vector<std::string> wanted, expected;
    } cases[] = {
        {{"pt_PT", "pt"}, {"pt_PT", "pt", "pt_BR"}},
        {{"zh_HK", "zh", "de"}, {"zh_HK", "zh", "zh_TW", "zh_CN", "de"}},
        {{"de_AT", "de"}, {"de_AT", "de"}},            // the language itself is shipped
        {{"pt_BR", "pt"}, {"pt_BR", "pt"}},            // already there: not twice
        {{"en_GB", "en", "pt"}, {"en_GB", "en", "pt", "pt_BR"}},
    };
    // The first wanted language names the case in a failure, so no case may have an empty list.
    for (const auto& c : cases) EXPECT_EQ(language::withShippedRegions(c.wanted, shipped), c.expected) << c.wanted[0];
}

TEST(Language, TheCodePageFollowsTheLanguageAndConvertsBothWays) {
    platform::testing::resetPlatform();
    const auto shipped = language::shipped();
    // The search compares each shipped name's text with the C string, not two pointers.
    auto has = [&](const char* l) { return std::find(shipped.begin(), shipped.end(), l) != shipped.end(); };
    if (!has("pl") || !has("de")) GTEST_SKIP() << "the translations are not built in";
    // The language is changed several times within one test, so the calls that follow must go by
    // the new environment and not by an answer kept from before.
    platform::testing::setLanguageEnvironment({{"LANG", "pl_PL.UTF-8"}});
    EXPECT_EQ(language::uiLanguage(), "pl");
    EXPECT_EQ(language::codePage(), 1250u);
    // Six UTF-8 bytes become three, one for each letter: C5 81 to A3, C3 B3 to F3 and C5 BA to 9F.
    // The next line takes the same bytes back.
    EXPECT_EQ(language::utf8ToAnsi("\xC5\x81\xC3\xB3\xC5\xBA"), "\xA3\xF3\x9F");  // Łóź
    EXPECT_EQ(language::ansiToUtf8("\xA3\xF3\x9F"), "\xC5\x81\xC3\xB3\xC5\xBA");
    platform::testing::setLanguageEnvironment({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(language::codePage(), 1252u);
    // The same letter C5 81 that had a byte in 1250 now turns into '?', so this direction can lose
    // text.
    EXPECT_EQ(language::utf8ToAnsi("\xC3\x9F\xE2\x82\xAC\xC5\x81"), "\xDF\x80?");  // ß€ and Ł, which 1252 lacks
    EXPECT_EQ(language::utf8ToAnsi("a\xC3"), "a\xC3");  // a broken sequence stays a Latin-1 byte
    platform::testing::setLanguageEnvironment({{"LANG", "xx_YY.UTF-8"}});
    EXPECT_EQ(language::uiLanguage(), "en");
}

// What a German, a French and an unknown locale get from the compiled-in tables: the string
// table, the program's dialog texts, the platform's own words. String 5 ("Tintwell") is the
// same in every language, so no translated table holds it: it comes from English.
TEST(Language, CompiledInTextsSpeakTheLocalesLanguageAndEnglishOtherwise) {
    platform::testing::resetPlatform();
    const auto shipped = language::shipped();
    if (std::find(shipped.begin(), shipped.end(), "de") == shipped.end()) GTEST_SKIP() << "no translations";
    char buffer[512];
    const struct {
        const char* lang;
        const char* string5;   // the caption of the program's boxes
        const char* done;      // a dialog template text
        const char* cancel;    // a message box button
    } cases[] = {
        {"de_DE.UTF-8", "Tintwell", "&Fertig", "Abbrechen"},
        {"fr_FR.UTF-8", "Tintwell", "&Termin\xE9", "Annuler"},
        {"pt_PT.UTF-8", "Tintwell", "&Pronto", "Cancelar"},  // Portugal: Brazil's words, not English
        {"xx_XX.UTF-8", "Tintwell", "&Done", "Cancel"},
        {"C", "Tintwell", "&Done", "Cancel"},
    };
    for (const auto& c : cases) {
        // The environment has to be set before the lookups below, which take their language from
        // it.
        platform::testing::setLanguageEnvironment({{"LANG", c.lang}});
        LoadStringA(nullptr, 5, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.string5) << c.lang;
        // The context is part of the key: the program's dialog texts are looked up under "", the
        // platform's own words under "platform". The results are in the language's code page,
        // which is why the French word ends in the single byte E9.
        EXPECT_EQ(language::translateAnsi("", "&Done"), c.done) << c.lang;
        EXPECT_EQ(language::translateAnsi("platform", "Cancel"), c.cancel) << c.lang;
    }
    platform::testing::setLanguageEnvironment({{"LANG", "de_DE.UTF-8"}});
    // String 5 reads alike everywhere and cannot show that a translated string table is used;
    // string 2 differs in German and does.
    LoadStringA(nullptr, 2, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Der Zeitgeber l\xE4sst sich nicht starten.");
}

// Every worded resource exists in every shipped language, at exactly the size of the English
// one (the box the program draws it in), and each language has its string table and texts.
TEST(Language, EveryShippedLanguageHasEveryWordedResourceAtItsEnglishSize) {
    // Maps each language to the set of its resources, written as "TYPE name", for example "BITMAP
    // QuitBtn". English entries carry no language and stay out.
    std::map<std::string, std::set<std::string>> byLanguage;
    for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e)
        if (e->language) byLanguage[e->language].insert(std::string(e->type) + " " + e->name);
    if (byLanguage.empty()) GTEST_SKIP() << "no translations are compiled in";
    for (const char* lang : {"de", "fr", "es", "it", "pt_BR", "nl", "pl"})
        EXPECT_TRUE(byLanguage.count(lang)) << lang << " is not compiled in";
    // Any language would do as the yardstick, since all sets must be equal; this is the first in
    // the map's order. The skip above makes sure there is one.
    const auto& reference = byLanguage.begin()->second;
    // Equal sets alone would also pass if every language lacked the same resource, so the
    // important ones are asked for by name.
    EXPECT_TRUE(reference.count("STRINGS -") && reference.count("TEXTS -"));
    EXPECT_TRUE(reference.count("BITMAP Titles") && reference.count("BITMAP EndingScrn") &&
                reference.count("BITMAP QuitBtn"));
    // Comparing whole sets catches a resource too many as well as one that is missing.
    for (const auto& [lang, names] : byLanguage) EXPECT_EQ(names, reference) << lang;

    for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e) {
        if (!e->language || std::strcmp(e->type, "BITMAP") != 0) continue;
        const EmbeddedResource* english = findEmbeddedResource(kEmbeddedResources, e->name, "BITMAP");
        // The entry is dereferenced below, so a missing one has to end the test here.
        ASSERT_NE(english, nullptr) << e->name << " has no English original";
        Surface translated, original;
        int bits = 0, englishBits = 0;
        ASSERT_EQ(readBmp(e->begin, size_t(e->end - e->begin), translated, bits), nullptr) << e->language << " " << e->name;
        ASSERT_EQ(readBmp(english->begin, size_t(english->end - english->begin), original, englishBits), nullptr);
        EXPECT_EQ(translated.width, original.width) << e->language << " " << e->name;
        EXPECT_EQ(translated.height, original.height) << e->language << " " << e->name;
        // The colour depth must match too, not just the width and height.
        EXPECT_EQ(bits, englishBits) << e->language << " " << e->name;
    }
}

}  // namespace
