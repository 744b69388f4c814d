// The string table: the texts of the program's message boxes, one "ID TEXT" line each.
#include "furniture.h"

namespace artwork {

void writeStrings(const Output& out) {
    // The ids are written out because the numbering has gaps. The %s marks go into the table as
    // they stand; nothing is filled in here.
    static const struct {
        int id;
        const char* text;
    } kStrings[] = {
        {1, "Start Up"},
        {2, "Could not start timer."},
        {5, "Tintwell"},
        {7, "This is not a Tintwell page."},
        {8, "The file %s is missing."},
        {9, "All of the Tintwell pages are missing or damaged. The program is unusable."},
        {10, "The picture could not be saved in the folder %s."},
        {11, "The picture could not be saved: the disk is full."},
        {60, "The colouring of this page could not be saved: the disk is full."},
        {61, "The colouring of this page could not be saved: the folder cannot be written."},
        {62, "The colouring of this page could not be saved: the file could not be written."},
    };
    std::string table;
    // The first space parts the id from its text and the line end closes it, so a text may hold
    // spaces but no line break.
    for (auto& s : kStrings) table += std::to_string(s.id) + " " + s.text + "\n";
    // Registered only when writeFile reports success. The "-" stands where a sound passes its
    // number, as the ids are inside the file.
    if (writeFile(out.resources + "/strings.txt", table.data(), table.size()))
        addResource("STRINGS", "-", "strings.txt");
}

}  // namespace artwork
