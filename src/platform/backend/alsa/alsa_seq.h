// The ALSA driver's entry in the drivers' table (backend.h): the sequencer's ports
// (midi::alsaPorts in mm/midi_driver.h says what it promises).
#pragma once
#include <vector>

#include "platform/mm/midi_driver.h"

namespace platform::midi::alsa {

std::vector<Device> ports();

}  // namespace platform::midi::alsa
