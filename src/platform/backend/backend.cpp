// Holds the one backend the platform services talk to. It is chosen once before WinMain and
// replaced only by tests; asking for it before one is chosen stops the program with a message.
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
