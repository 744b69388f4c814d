// The register of the services' resets (service_reset.h).
#include "platform/kernel/service_reset.h"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

ServiceReset::ServiceReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetServices() {
    for (auto& r : resets()) r();
}

}  // namespace platform
