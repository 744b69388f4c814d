// The folder the program lives in. The program opens its pages, its music and "printer.dta" by
// plain names in the current folder; this service chooses that folder before the program
// starts: the user's own data folder, filled in from the data installed with the executable.
//
// What is in the user's folder belongs to the child (the coloured pages) or to the program
// (printer.dta): a file is only ever added there, never replaced, and a page counts as present
// in any case of its name. Each copy is written under a temporary name and linked into place
// only when it is whole, so a crash mid-copy never leaves half a page that later counts as
// present.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform::datafolder {

// Where the installed data is, seen from the executable's folder: the build says (the install
// rules' data folder relative to their executable folder, "../share/tintwell" for <prefix>/games
// and <prefix>/share/tintwell), so a tree installed under any prefix finds its own data.
#ifndef TW_DATA_FROM_EXE
#define TW_DATA_FROM_EXE "../share/tintwell"
#endif

// The data installed with the executable at exePath: fromExe (relative to the executable's
// folder) when that is a folder, else data/ beside the executable (a build tree). Empty when
// neither is a folder.
std::string installedFolder(const std::string& exePath, const std::string& fromExe = TW_DATA_FROM_EXE);

// $XDG_DATA_HOME/tintwell; ~/.local/share/tintwell when XDG_DATA_HOME is unset, empty or
// relative (as the XDG base directory rules say). $HOME, when it is not an absolute path, is
// replaced by the home folder of the user's account. Empty when no home folder is known.
std::string userFolder();
// The folder userFolder() is made in: $XDG_DATA_HOME, else ~/.local/share (the same rules).
std::string dataHome();

struct FillResult {
    std::vector<std::string> copied;  // names added to the folder, in the installed spelling
    std::string failedName;           // the first file that could not be added (empty: none)
    std::string problem;              // why, in words (strerror); empty when all went well
};

// Adds to folder 'to' each regular file of 'from' whose name 'to' lacks in every case. Files
// already there, of any content, are left alone; so are folders and hidden files of 'from'.
// 'to' must exist. Stops at the first file that cannot be added. A file that 'from' also holds
// in a language's folder (from/de/buy_me4.TW4) is copied from the first of 'languages' that
// has it, under the same name: a family's folder starts in its language, and a page it has
// already keeps whatever language it was made in.
FillResult fillIn(const std::string& from, const std::string& to, const std::vector<std::string>& languages = {});

// Makes 'folder' and its missing parents (parents 0700, as the XDG rules ask). Returns an
// empty string on success, else why it failed.
std::string makeFolder(const std::string& folder);

// The lock file in a data folder (hidden, so never taken for a page): it names the copy that
// holds the folder, and carries the lock where the folder itself cannot be locked for every
// machine (a network home).
constexpr const char* kGuardName = ".tintwell.lock";

struct Guarded {
    bool taken = false;              // the folder is this copy's to write in
    bool held = false;               // another process holds the folder
    std::string ownerRuntimeFolder;  // where it runs, when it is on this machine and says so
};
// Takes the guard of 'folder' for the rest of the process (again for the same folder: nothing
// changes). The lock is on the folder itself, so nothing done to the files inside it undoes it
// (data_folder.cpp says how a network home is guarded). A read-only folder is guarded too.
// Neither taken nor held: the folder could not be guarded, and must only be read.
Guarded guard(const std::string& folder);
// How a network home is guarded, rehearsed on a local disk: folders are taken to be on a network
// file system (until the platform is reset).
void treatAsNetwork(bool network);

struct Entered {
    std::string folder;    // the folder the program now works in (empty: it stayed where it was)
    bool writable = true;  // false: files are only read there (see files::refuseWrites)
    std::string notice;    // for the person at the screen; empty when all went well
    bool inUse = false;    // another copy holds the folder: a start that hands over to it says nothing
};

// Whether a file, by its name, is the child's work (the program knows: its pages).
using IsChildsWork = std::function<bool(const std::string& name)>;

// At start: makes the user's data folder, fills it in from the installed data in the family's
// language (language.h), and changes into it. When that folder cannot be made or written, the
// program works read-only: in that folder when it already holds a file of the child's work,
// else in the installed data, and 'notice' says what happened and that today's colouring will
// not be kept. So it does when another copy holds the folder's guard: it is then looked for in
// that copy's runtime folder (single_instance.h), so that the start hands over to it as a second
// copy does.
Entered enter(const std::string& exePath, const IsChildsWork& isChildsWork,
              const std::string& fromExe = TW_DATA_FROM_EXE);

}  // namespace platform::datafolder
