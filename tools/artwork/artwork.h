// The artwork generator: draws and composes every picture and sound the program shows and
// plays. Each part writes its files under the output folder and registers the resources that
// go into the executable; main writes resources/resources.list from the register.
#pragma once
#include <string>

namespace artwork {

struct Output {
    std::string resources;  // <repo>/resources
    std::string data;       // <repo>/data
    std::string desktop;    // <repo>/desktop: what the desktop shows of the installed program
    std::string po;         // <repo>/po
    std::string language;   // "" while drawing English, else the language being drawn
};

// Adds one line "TYPE NAME FILE [LANGUAGE]" to resources.list; file is relative to resources/.
void addResource(const std::string& type, const std::string& name, const std::string& file,
                 const std::string& language = "");

// Writes a file, creating its folder; returns false on failure (main then fails).
bool writeFile(const std::string& path, const void* data, size_t size);

void generateFurniture(const Output& out);  // bitmaps, cursor, icon (also desktop/icons), string table
// The worded part of the furniture in out.language, with its string table and texts.
struct Catalogue;
void generateWordedFurniture(const Output& out, const Catalogue& catalogue);
void generateWordedPages(const Output& out);  // data/<language>/: the page with words
void generatePages(const Output& out);      // data/*.TW4
void generateSounds(const Output& out);     // resources/waves/*.wav
void generateMusic(const Output& out);      // data/twell4.mid

}  // namespace artwork
