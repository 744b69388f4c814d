// The backend chosen at start.
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> b;
    return b;
}
}  // namespace

Backend& backend() {
    if (!current()) {
        std::fprintf(stderr, "tintwell: no backend chosen; call platform::setBackend first\n");
        std::abort();
    }
    return *current();
}

void setBackend(std::unique_ptr<Backend> b) {
    if (current()) current()->close();
    current() = std::move(b);
}

bool hasBackend() { return current() != nullptr; }

}  // namespace platform
