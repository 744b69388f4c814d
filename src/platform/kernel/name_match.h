// File names as the program spells them, turned into paths on this system. The program spells
// names in the code page of its A functions (language.h); names on disk are UTF-8.
#pragma once
#include <string>

namespace platform::path {

// '\' becomes '/', and each part of the name that does not exist as spelled is replaced by the
// entry of its folder that matches it without regard to (ASCII) case, so "weeping.tw4" opens
// "WEEPING.TW4". A part with no match is kept as spelled, so creating a new file gives it the
// program's own spelling, while creating one that exists in another case reuses that file.
// Plain names are relative to the current directory. 'name' is in the code page.
// A part may also be the short name (short_names.h) of an entry the code page cannot spell.
std::string resolve(const char* name);
// The same for a name in UTF-8 (from a W function).
std::string resolveUtf8(std::string name);

// A name on disk (UTF-8) as the program spells it, in the code page; false when the code page
// lacks one of its characters (the program could not open it by that name).
bool toProgram(const std::string& onDisk, std::string& spelled);

// True when the two names are equal without regard to ASCII case.
bool sameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform::path
