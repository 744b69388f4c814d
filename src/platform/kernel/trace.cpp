// The start-up trace (trace.h): marks on stderr with the time since start, when TW_TRACE asks.
#include "platform/kernel/trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32.h"

namespace platform::trace {
namespace {

double nowMs(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's start in CLOCK_MONOTONIC milliseconds, or a negative value when tracing is off.
double origin() {
    static const double value = [] {
        if (!std::getenv("TW_TRACE")) return -1.0;
        if (const char* t0 = std::getenv("TW_TRACE_T0")) return std::strtod(t0, nullptr) / 1e6;
        // /proc/self/stat: the start time in clock ticks since boot (the boot clock).
        double started = 0;
        if (FILE* f = std::fopen("/proc/self/stat", "r")) {
            char line[1024] = {};
            size_t n = std::fread(line, 1, sizeof line - 1, f);
            std::fclose(f);
            line[n] = 0;
            const char* p = std::strrchr(line, ')');
            for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
            if (p) started = std::strtod(p + 1, nullptr) * 1e3 / double(sysconf(_SC_CLK_TCK));
        }
        return nowMs(CLOCK_MONOTONIC) - (nowMs(CLOCK_BOOTTIME) - started);
    }();
    return value;
}

}  // namespace

void mark(const char* what) {
    const double t0 = origin();
    if (t0 < 0) return;
    std::fprintf(stderr, "tw-trace %8.1f ms  %s\n", nowMs(CLOCK_MONOTONIC) - t0, what);
}

}  // namespace platform::trace

void OutputDebugStringA(LPCSTR lpOutputString) {
    if (!lpOutputString) return;
    std::string line = lpOutputString;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    platform::trace::mark(line.c_str());
}
