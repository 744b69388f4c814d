// The resources compiled into the executable (resource_table.h) and the readers of their
// standard formats: .bmp bitmaps, .cur cursors, .ico icons and the string table text file.
//
// Readers take bytes that may be damaged and never trust them: each returns null on success
// or a short text naming what failed, and never reads outside the bytes given.
//
// Cursor and icon images are the one kind of surface that carries transparency: their pixels
// are 0xAARRGGBB, alpha 0 where the image is clear and 255 where it is opaque.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/resource_table.h"
#include "platform/surface.h"
#include "platform/win32.h"

namespace platform {

// The entry of 'table' (terminated by a null type) of this type and name. A name is a string
// compared without regard to case, a MAKEINTRESOURCE number, or "#123"; a type is a string
// ("BITMAP", "WAVE", ...) or one of the RT_* numbers. The entry in the first of 'languages'
// that has one wins; an English tag there, or the end of the list, gives the neutral entry.
const EmbeddedResource* findEmbeddedResource(const EmbeddedResource* table, LPCSTR name, LPCSTR type,
                                             const std::vector<std::string>& languages = {});
// The executable's own resource of that type and name, in the family's language.
const EmbeddedResource* findResource(LPCSTR name, LPCSTR type);

// The cursor or icon resource of that name, as an image with alpha (see above). A cursor's
// hot spot is in image pixels from its top-left corner. False when missing or malformed.
bool loadCursorImage(const char* name_or_intresource, Surface& image, int& hotX, int& hotY);
bool loadIconImage(const char* name_or_intresource, Surface& image);

// A .bmp file (file header, info header, colour table, rows) of 1, 4, 8, 24 or 32 bits.
const char* readBmp(const uint8_t* data, size_t size, Surface& image, int& bitsPerPixel);

// A .cur (cursor = true) or .ico file: its best image (for an icon the 32x32 one, else the
// largest) with its AND mask applied as alpha, or the alpha of a 32-bit image.
const char* readIconFile(const uint8_t* data, size_t size, bool cursor, Surface& image, int& hotX, int& hotY);

// Each line of a text resource, without its "\n" or "\r\n"; empty lines too.
void forEachLine(const uint8_t* data, size_t size, const std::function<void(std::string_view)>& line);

// A text field with the escapes \n \t \\ turned into their characters; any other backslash
// stays as it is.
std::string unescapeText(std::string_view field);

// Lines "ID TEXT" with C escapes \n \t \\ in TEXT; blank lines are skipped. Good lines are
// kept even when another line is malformed (the error then names the first bad line).
const char* readStringTable(const uint8_t* data, size_t size, std::map<unsigned, std::string>& strings);

}  // namespace platform
