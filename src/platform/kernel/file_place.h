// Putting a finished file under its name: in one step, never over another file, with the mode
// a new file of the user's gets.
#pragma once
#include <sys/types.h>

#include <string>

namespace platform::files {

// Moves from to to unless to exists; false with errno EEXIST then (or the move's own error).
bool moveNoReplace(const std::string& from, const std::string& to);

// The mode of a new file the user's programs make: 0666 less the process's umask (0644 under
// the usual 022). A temporary made private by mkstemp is given it before it takes its name.
mode_t newFileMode();

}  // namespace platform::files
