/*
 * Builds the whole file image in memory: the sizes in the header are worked out from the sample
 * count first, then each sample is clamped, rounded and appended. Numbers go out byte by byte,
 * lowest first, so the result does not depend on the host's byte order. The same buffer, bits and
 * seed give the same bytes.
 */
#include "sound_wav_writer.h"

#include <algorithm>
#include <cmath>

namespace artwork::sound {
namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

}  // namespace

std::vector<uint8_t> encodeWave(const Buffer& buf, int bits, uint64_t ditherSeed) {
    const uint32_t bytesPerSample = bits == 8 ? 1 : 2;
    const uint32_t dataSize = uint32_t(buf.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize + 1);
    putTag(out, "RIFF");
    // A RIFF chunk is padded to an even length; the pad byte is counted in the RIFF size.
    put32(out, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * bytesPerSample);
    put16(out, uint16_t(bytesPerSample));
    put16(out, uint16_t(bits));
    putTag(out, "data");
    put32(out, dataSize);

    Random rng(ditherSeed);
    const size_t ramp = size_t(samplesFor(10));
    for (size_t n = 0; n < buf.size(); ++n) {
        double x = std::clamp(buf[n], -1.0, 1.0);
        if (bits == 8) {
            size_t edge = std::min(n, buf.size() - 1 - n);
            double amount = edge >= ramp ? 1.0 : double(edge) / double(ramp);
            // Two uniform draws add up to a triangular spread of at most one 8-bit step either
            // way. amount is 0 at the first and last sample, so a zero there becomes exactly 128.
            double dither = amount * 0.5 * (rng.bipolar() + rng.bipolar());
            long v = std::lround(128.0 + x * 127.0 + dither);
            // Full scale gives 255 and the dither can lift it to 256, which would wrap to 0
            // without the clamp.
            out.push_back(uint8_t(std::clamp(v, 0L, 255L)));
        } else {
            long v = std::lround(x * 32767.0);
            put16(out, uint16_t(int16_t(std::clamp(v, -32768L, 32767L))));
        }
    }
    if (dataSize & 1) out.push_back(0);
    return out;
}

}  // namespace artwork::sound
