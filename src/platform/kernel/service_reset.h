// How each platform service forgets its state (windows, timers, objects, the clock's waits):
// a service registers its reset at static initialisation, and the testing library runs them
// all when a fresh backend takes over (before every test case). The program never runs them.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The registered resets, in the order they were registered.
inline std::vector<std::function<void()>>& serviceResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

struct ServiceReset {
    explicit ServiceReset(std::function<void()> reset) { serviceResets().push_back(std::move(reset)); }
};

}  // namespace platform
