// Turning a WAVE image in memory into the mix's sample format, through the drivers' table
// (backend.h): the SDL backend reads, converts and resamples it (backend/sdl/sdl_wave_decoder.h);
// nothing interprets a sample by hand.
#pragma once
#include <string>
#include <vector>

namespace platform::wave {

// Decodes the RIFF WAVE image at 'image' (its length is read from the RIFF header) into mono
// float samples (+-1.0) at 'rate' frames per second. With 'periodic' the sound is converted as
// one period of an endless repetition, so that played in a loop its end runs into its start
// exactly as the recording's own samples would; without it the sound is converted as a single
// event with silence on either side. 'extent' tells how many bytes of the image were read,
// so a caller can look at them again safely. On failure returns false with a short reason.
bool decodeWave(const void* image, int rate, bool periodic, std::vector<float>& samples, size_t& extent,
                std::string& error);

}  // namespace platform::wave
