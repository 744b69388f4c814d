// Small WAVE images built in the test, and the mix heard through render().
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mm/mixer.h"

namespace audio_test {

constexpr int kSourceRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Little-endian writers into a buffer sized beforehand.
inline void set16(std::vector<unsigned char>& b, size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
inline void set32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}
inline void setTag(std::vector<unsigned char>& b, size_t at, const char* tag) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(tag[i]);
}

// A mono PCM image; 'sample' gives the value (+-1.0) of each source sample.
inline std::vector<unsigned char> makeWave(int bits, int count, const std::function<double(int)>& sample,
                                           int rate = kSourceRate) {
    const int bytesPerSample = bits / 8;
    const uint32_t dataBytes = uint32_t(count * bytesPerSample);
    std::vector<unsigned char> w(44 + dataBytes);
    setTag(w, 0, "RIFF");
    set32(w, 4, 36 + dataBytes);
    setTag(w, 8, "WAVE");
    setTag(w, 12, "fmt ");
    set32(w, 16, 16);
    set16(w, 20, 1);  // PCM
    set16(w, 22, 1);  // mono
    set32(w, 24, uint32_t(rate));
    set32(w, 28, uint32_t(rate * bytesPerSample));
    set16(w, 32, unsigned(bytesPerSample));
    set16(w, 34, unsigned(bits));
    setTag(w, 36, "data");
    set32(w, 40, dataBytes);
    for (int i = 0; i < count; ++i) {
        double v = sample(i);
        if (bits == 8) {
            w[44 + i] = static_cast<unsigned char>(std::lround(128 + v * 127));
        } else {
            set16(w, 44 + 2 * size_t(i), static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
        }
    }
    return w;
}

inline std::vector<unsigned char> makeTone(int bits, double hz, int count, double amplitude = 0.5,
                                           double phase = 0.0) {
    return makeWave(bits, count, [=](int i) { return amplitude * std::sin(2 * kPi * hz * i / kSourceRate + phase); });
}

// The left channel of the next 'frames' frames of the mix, in +-1.0; the right one must match.
inline std::vector<float> hear(int frames) {
    std::vector<int16_t> stereo(size_t(frames) * 2);
    platform::mixer::render(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i] / 32767.0f;
    return left;
}

inline float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float m = 0;
    for (size_t i = from; i < s.size() && i < to; ++i) m = std::max(m, std::fabs(s[i]));
    return m;
}

// Largest step between neighbouring samples: a click shows as a step far above the signal's own.
inline float largestStep(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from + 1; i < s.size() && i < to; ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

inline int risingZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < s.size() && i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

// Index one past the last sample louder than 'floor'.
inline size_t soundEnd(const std::vector<float>& s, float floor = 0.01f) {
    size_t end = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > floor) end = i + 1;
    return end;
}

}  // namespace audio_test
