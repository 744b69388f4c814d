// Short names for the names on disk that the code page cannot spell ("Ελένη.tw4" under the
// Western code page). As the classic file system gives every long name a short alias in
// cAlternateFileName, a program of A functions lists such a file with FindFirstFileA or
// FindFirstFileW and opens it by that alias, which path::resolve leads back to the file.
#pragma once
#include <string>

namespace platform::path {

// The alias of a name on disk (UTF-8, or any bytes): two letters of its spelling in plain
// Latin, four hexadecimal digits of a hash of its bytes, "~1" and up to three letters of its
// extension, "LO1A2B~1.TW4" for "Łódź.tw4". The same name gives the same alias every time.
std::string shortNameOf(const std::string& onDisk);

// True when 'part' (in any case) is the alias of 'onDisk', a name the code page cannot spell.
bool isShortNameOf(const std::string& part, const std::string& onDisk);

// A path on disk (UTF-8) as the program spells it, in the code page: each part the code page
// cannot spell given by its alias, so "/home/\xC5\x81ucja/Pictures" (Łucja) can be opened and
// written in. False when such a part does not exist yet: its alias would lead nowhere.
bool toProgramPath(const std::string& onDisk, std::string& spelled);

}  // namespace platform::path
