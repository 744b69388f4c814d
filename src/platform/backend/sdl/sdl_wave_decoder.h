// Turning a WAVE image in memory into the mix's sample format: the drivers' decodeWave entry
// (mm/wave_decoder.h says what it promises). SDL reads the file and SDL converts and resamples
// it; nothing here interprets a sample by hand.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform::sdl {

bool decodeWave(const void* image, int rate, bool periodic, std::vector<float>& samples, size_t& extent,
                std::string& error);

}  // namespace platform::sdl
