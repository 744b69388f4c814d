// The system's MIDI devices, from the drivers of the table handed over at setBackend: none
// where the table has no such driver.
#include "platform/mm/midi_driver.h"

#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

namespace midi {
std::optional<Device> softwareSynthesizer() {
    auto entry = drivers().softwareSynthesizer;
    return entry ? entry() : std::nullopt;
}
std::vector<Device> alsaPorts() {
    auto entry = drivers().alsaPorts;
    return entry ? entry() : std::vector<Device>{};
}
}  // namespace midi

}  // namespace platform
