// The string table: the texts of the program's message boxes and the pages' titles, one
// "ID TEXT" line each, in English and in every language drawn (only the texts it translates;
// the program falls back to English for the others). Beside it the texts file of each language: the translations of
// the program's other texts and of the platform's words, which the platform looks up by
// their English.
#include "furniture.h"
#include "words.h"

namespace artwork {
namespace {

// The escapes the platform's readers resolve: \n, \t and \\.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

}  // namespace

void writeStrings(const Output& out) {
    static const struct {
        int id;
        const char* text;
    } kStrings[] = {
        {1, N_("Start Up")},
        {2, N_("Could not start timer.")},
        {5, N_("Tintwell")},
        {7, N_("This is not a Tintwell page.")},
        {8, N_("The file %s is missing.")},
        {9, N_("All of the Tintwell pages are missing or damaged. The program is unusable.")},
        {10, N_("The picture could not be saved in the folder %s.")},
        {11, N_("The picture could not be saved: the disk is full.")},
        {60, N_("The colouring of this page could not be saved: the disk is full.")},
        {61, N_("The colouring of this page could not be saved: the folder cannot be written.")},
        {62, N_("The colouring of this page could not be saved: the file could not be written.")},
        {70, N_("The picture %s cannot be read. A page can be made from a photo or a drawing saved as PNG, JPEG, WebP, HEIC, AVIF, SVG, GIF, BMP or TIFF; saved again as PNG or JPEG, it will work.")},
        {71, N_("The picture %s is too large to make a page.")},
        {72, N_("The picture %s is too busy to make a page a child can colour. A drawing or a photo with a few large shapes works best.")},
        {73, N_("The page made from the picture %s could not be saved in the pages folder.")},
        {74, N_("No page could be made from the picture %s.")},
        {80, N_("The lines of the picture %s do not close round its shapes, or the drawing is very small: one fill would colour nearly the whole page. A drawing with closed outlines that fills the picture works best.")},
        {81, N_("The picture %s is too dark to make a page: most of it would be line. A lighter picture with fewer lines works best.")},
        {82, N_("The picture %s has no shapes to colour: it is smooth colour or an even texture. A drawing, or a photo of something that stands out from its background, works best.")},
        {90, N_("The picture %s took too long to make a page. A simpler drawing, or a photo saved as JPEG, works better.")},
        {91, N_("Making a page of %s")},
        {92, N_("and %s more")},
        // TRANSLATORS: several pictures' names in a list: all of them but the last, then the last.
        {93, N_("%s and %s")},
        // The texts above, 70 to 90, for several pictures named together.
        {100, N_("The pictures %s cannot be read. A page can be made from a photo or a drawing saved as PNG, JPEG, WebP, HEIC, AVIF, SVG, GIF, BMP or TIFF; saved again as PNG or JPEG, they will work.")},
        {101, N_("The pictures %s are too large to make pages.")},
        {102, N_("The pictures %s are too busy to make pages a child can colour. A drawing or a photo with a few large shapes works best.")},
        {103, N_("The pages made from the pictures %s could not be saved in the pages folder.")},
        {104, N_("No pages could be made from the pictures %s.")},
        {110, N_("The lines of the pictures %s do not close round their shapes, or the drawings are very small: one fill would colour nearly the whole page. A drawing with closed outlines that fills the picture works best.")},
        {111, N_("The pictures %s are too dark to make pages: most of each would be line. A lighter picture with fewer lines works best.")},
        {112, N_("The pictures %s have no shapes to colour: they are smooth colour or an even texture. A drawing, or a photo of something that stands out from its background, works best.")},
        {120, N_("The pictures %s took too long to make pages. A simpler drawing, or a photo saved as JPEG, works better.")},
    };
    // The six pages' titles (the program's IDS_PAGE_TITLE on), which name the pictures saved of
    // them: the words of the title strip, in ring order.
    static const char* const kPageTitles[] = {"DOGWOOD TREE", "HOLLY", "PANSIES", "PRICKLY PEAR", "WEEPING WILLOW", "BUY ME"};
    std::string table;
    auto add = [&](int id, const char* context, const char* english) {
        std::string text = say(context, english);
        if (!out.language.empty() && text == english) return;
        table += std::to_string(id) + " " + escaped(text) + "\n";
    };
    for (auto& s : kStrings) {
        if (s.id == 60)  // in the order of their numbers
            for (int i = 0; i < 6; ++i) add(20 + i, "title strip", kPageTitles[i]);
        add(s.id, "", s.text);
    }
    const std::string file = out.language.empty() ? "strings.txt" : "strings/" + out.language + ".txt";
    if (writeFile(out.resources + "/" + file, table.data(), table.size()))
        addResource("STRINGS", "-", file, out.language);
}

void writeTexts(const Output& out, const Catalogue& catalogue) {
    // The artwork's own words are drawn into the bitmaps; everything else goes to the platform.
    std::string texts = "# Generated by tools/artwork from po/" + out.language + ".po: CONTEXT, ENGLISH, TRANSLATION.\n";
    for (const Entry& e : entriesOf(catalogue))
        if (e.context.empty() || e.context == "platform")
            texts += escaped(e.context) + "\t" + escaped(e.english) + "\t" + escaped(e.text) + "\n";
    const std::string file = "texts/" + out.language + ".txt";
    if (writeFile(out.resources + "/" + file, texts.data(), texts.size()))
        addResource("TEXTS", "-", file, out.language);
}

}  // namespace artwork
