// Writes a buffer as a RIFF WAVE file image: the 12-byte RIFF header, a 16-byte "fmt " chunk
// (PCM, one channel, 22050 Hz) and the "data" chunk, nothing else.
#pragma once
#include <cstdint>
#include <vector>

#include "sound_synth.h"

namespace artwork::sound {

// bits is 8 (unsigned samples, 128 = silence) or 16 (signed little-endian). 8-bit samples are
// dithered with seeded triangular noise, faded out towards both ends so the file still starts
// and ends on exact silence.
std::vector<uint8_t> encodeWave(const Buffer& buf, int bits, uint64_t ditherSeed);

}  // namespace artwork::sound
