// Reading an in-memory dialog template: the DLGTEMPLATE header with its menu, class, title and
// font, then the DWORD-aligned DLGITEMTEMPLATE items. Sizes stay in dialog units; text is
// turned from UTF-16 into the code-page bytes that the rest of the platform draws.
// The reader never reads past 'size' bytes and refuses what it cannot read with a short text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::dialogs {

struct TemplateItem {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    std::string className;  // ordinals are given their class names ("button", "STATIC", ...)
    std::string text;       // an ordinal text (an icon's resource number) becomes "#n"
    std::vector<uint8_t> creationData;
};

struct Template {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;
    std::string className;  // empty: the dialog class
    std::string title;
    bool hasFont = false;
    uint16_t pointSize = 0;
    std::string face;
    std::vector<TemplateItem> items;
};

// Fills 'out' and returns an empty string, or returns what made the template unreadable.
std::string readTemplate(const void* data, size_t size, Template& out);

// UTF-16 to the code page of the family's language; characters outside it become '?'.
std::string fromUtf16(const char16_t* text, size_t length);

}  // namespace platform::dialogs
