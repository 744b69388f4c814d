// How CreateProcessA reads a command line into the child's argument list, for the tests.
#pragma once
#include <string>
#include <vector>

namespace platform::process {

// The classic rules: spaces and tabs separate arguments outside quotes; '"' opens and closes a
// quoted part; 2n backslashes before a quote are n backslashes, 2n+1 are n and a literal quote;
// backslashes before anything else are themselves.
std::vector<std::string> splitCommandLine(const char* line);

}  // namespace platform::process
