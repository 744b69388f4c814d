// File names as the program spells them, turned into paths on this system.
#pragma once
#include <string>

namespace platform::path {

// '\' becomes '/', and each part of the name that does not exist as spelled is replaced by the
// entry of its folder that matches it without regard to (ASCII) case, so "weeping.tw4" opens
// "WEEPING.TW4". A part with no match is kept as spelled, so creating a new file gives it the
// program's own spelling, while creating one that exists in another case reuses that file.
// Plain names are relative to the current directory.
std::string resolve(const char* name);

// True when the two names are equal without regard to ASCII case.
bool sameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace platform::path
