// Holds the one backend the platform services talk to and the drivers' table handed over with
// it. They are chosen once before WinMain and replaced only by tests; asking for the backend
// before one is chosen stops the program with a message.
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> b;
    return b;
}
Drivers& currentDrivers() {
    static Drivers d;
    return d;
}
}  // namespace

Backend& backend() {
    if (!current()) {
        std::fprintf(stderr, "tintwell: no backend chosen; call platform::setBackend first\n");
        std::abort();
    }
    return *current();
}

void setBackend(std::unique_ptr<Backend> b, const Drivers& d) {
    if (current()) current()->close();
    current() = std::move(b);
    currentDrivers() = d;
}

bool hasBackend() { return current() != nullptr; }

const Drivers& drivers() { return currentDrivers(); }

}  // namespace platform
