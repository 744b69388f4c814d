// How each platform service forgets its state (windows, timers, objects, injected failures):
// a service registers its reset at static initialisation, and one call runs them all when a
// fresh backend takes over (the unit tests do so before every case).
#pragma once
#include <functional>

namespace platform {

struct ServiceReset {
    explicit ServiceReset(std::function<void()> reset);
};

// Runs every registered reset, in the order they were registered.
void resetServices();

}  // namespace platform
