// The FluidSynth driver's entry in the drivers' table (backend.h): the built-in General MIDI
// synthesizer (midi::softwareSynthesizer in mm/midi_driver.h says what it promises).
#pragma once
#include <optional>

#include "platform/mm/midi_driver.h"

namespace platform::midi::fluidsynth {

std::optional<Device> softwareSynthesizer();

}  // namespace platform::midi::fluidsynth
