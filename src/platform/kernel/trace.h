// Start-up trace: with TW_TRACE set in the environment, each mark prints one line to stderr,
// the milliseconds since the process started (or since TW_TRACE_T0, a CLOCK_MONOTONIC time in
// nanoseconds that a launcher passes) and what just happened, in words a person reads ("window
// shown"), not the calls that did it. Silent and nearly free otherwise. The program's own steps
// come through OutputDebugStringA.
#pragma once

namespace platform::trace {

void mark(const char* what);

}  // namespace platform::trace
