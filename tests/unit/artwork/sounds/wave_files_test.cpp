// The 41 committed sound effects: the exact file layout the resource loader and SDL are handed,
// the format and length each use needs, and what makes them pleasant to hear (modest peaks, no
// offset, no click at either end, loops without a seam, no two fill sounds alike).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Expected {
    int firstId, lastId;
    int bits;
    double minMs, maxMs;
    bool loop;
};

// Lengths are the rounded milliseconds the uses were timed for: a fill opening about 450 ms,
// the loops 50 and 49 ms, the clear 409 ms, the click 105 ms; undo and redo are short and soft,
// the camera's shutter a little longer.
const Expected kTable[] = {
    {1, 4, 16, 447, 454, false},   {5, 34, 8, 417, 469, false},   {35, 35, 16, 49.5, 50.5, true},
    {36, 36, 16, 48.5, 49.5, true}, {37, 37, 16, 408.5, 409.5, false}, {38, 38, 16, 104.5, 105.5, false},
    {39, 40, 16, 159.5, 160.5, false}, {41, 41, 16, 319.5, 320.5, false},
};

const Expected& expectedFor(int id) {
    for (const Expected& e : kTable)
        if (id >= e.firstId && id <= e.lastId) return e;
    return kTable[0];
}

std::string wavePath(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "/resources/waves/%02d.wav", id);
    return std::string(TW_SOURCE_DIR) + name;
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
std::string tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); }

struct Wave {
    int bits = 0;
    std::vector<double> samples;  // -1..1
};

// Reads the one layout the program ships: RIFF header, 16-byte fmt chunk, data chunk, end.
// Any deviation is reported as a failure of the calling test and yields an empty wave.
Wave readWave(int id) {
    Wave w;
    std::vector<uint8_t> b = readAll(wavePath(id));
    bool ok = true;
    auto check = [&](bool good, const std::string& what) {
        if (!good) ADD_FAILURE() << "wave " << id << ": " << what;
        ok = ok && good;
    };
    check(b.size() >= 44, "missing or shorter than its headers");
    if (!ok) return w;
    int bits = le16(b, 34);
    uint32_t bytes = uint32_t(bits / 8);
    check(tag(b, 0) == "RIFF" && tag(b, 8) == "WAVE", "not a RIFF WAVE file");
    check(le32(b, 4) == b.size() - 8, "RIFF size does not cover exactly the rest of the file");
    check(tag(b, 12) == "fmt " && le32(b, 16) == 16, "no 16-byte fmt chunk at byte 12");
    check(le16(b, 20) == 1 && le16(b, 22) == 1, "not PCM mono");
    check(le32(b, 24) == 22050 && le32(b, 28) == 22050 * bytes && le16(b, 32) == bytes,
          "not 22050 Hz, or byte rate / block align disagree with the sample size");
    check(bits == 8 || bits == 16, "sample size " + std::to_string(bits));
    check(tag(b, 36) == "data" && le32(b, 40) == b.size() - 44, "data chunk is not the last thing in the file");
    if (!ok) return w;
    w.bits = bits;
    for (size_t at = 44; at + bytes <= b.size(); at += bytes)
        w.samples.push_back(bits == 8 ? (double(b[at]) - 128.0) / 128.0 : double(int16_t(le16(b, at))) / 32768.0);
    return w;
}

class WaveFile : public testing::TestWithParam<int> {};

TEST_P(WaveFile, HasTheFormatLengthAndGentleLevelsOfItsUse) {
    const int id = GetParam();
    const Expected& e = expectedFor(id);
    Wave w = readWave(id);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_EQ(w.bits, e.bits);
    double ms = double(w.samples.size()) * 1000.0 / 22050.0;
    EXPECT_GE(ms, e.minMs);
    EXPECT_LE(ms, e.maxMs);

    double peak = 0, sum = 0, energy = 0;
    for (double x : w.samples) {
        peak = std::max(peak, std::abs(x));
        sum += x;
        energy += x * x;
    }
    double n = double(w.samples.size());
    EXPECT_LT(20 * std::log10(peak), -5.0) << "peak too close to full scale for a child's ears";
    EXPECT_GT(std::sqrt(energy / n), 0.02) << "effect is (nearly) silent";
    EXPECT_LT(std::abs(sum / n), 0.005) << "DC offset";

    if (!e.loop) {
        // A sound that starts or stops away from silence clicks.
        EXPECT_LE(std::abs(w.samples.front()), 0.01);
        EXPECT_LE(std::abs(w.samples.back()), 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, WaveFile, testing::Range(1, 42));

TEST(WaveFiles, LoopsRunOnSeamlessly) {
    for (const Expected& e : kTable) {
        if (!e.loop) continue;
        SCOPED_TRACE("wave " + std::to_string(e.firstId));
        Wave w = readWave(e.firstId);
        const std::vector<double>& x = w.samples;
        ASSERT_GE(x.size(), 3u);
        // Across the seam, the step and the change of slope must be like those inside the loop.
        double maxStep = 0, maxBend = 0;
        for (size_t i = 1; i + 1 < x.size(); ++i) {
            maxStep = std::max(maxStep, std::abs(x[i] - x[i - 1]));
            maxBend = std::max(maxBend, std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
        }
        size_t last = x.size() - 1;
        EXPECT_LE(std::abs(x[0] - x[last]), maxStep);
        EXPECT_LE(std::abs(x[0] - 2 * x[last] + x[last - 1]), maxBend);
        EXPECT_LE(std::abs(x[1] - 2 * x[0] + x[last]), maxBend);
    }
}

TEST(WaveFiles, FillOpeningsAreAllDifferent) {
    // Correlation of the waveforms: two sounds that are copies, or the same figure at a tiny
    // change of level, correlate near 1; different notes or instruments do not.
    std::vector<std::vector<double>> fills;
    for (int id = 1; id <= 34; ++id) fills.push_back(readWave(id).samples);
    for (size_t a = 0; a < fills.size(); ++a)
        for (size_t b = a + 1; b < fills.size(); ++b) {
            size_t len = std::min(fills[a].size(), fills[b].size());
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i < len; ++i) {
                ab += fills[a][i] * fills[b][i];
                aa += fills[a][i] * fills[a][i];
                bb += fills[b][i] * fills[b][i];
            }
            ASSERT_GT(aa * bb, 0);
            EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.8) << "fill sounds " << a + 1 << " and " << b + 1;
        }
}

TEST(WaveFiles, EveryEffectIsRegisteredUnderItsNumber) {
    std::ifstream list(std::string(TW_SOURCE_DIR) + "/resources/resources.list");
    ASSERT_TRUE(list) << "resources/resources.list missing";
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);) lines.push_back(line);
    for (int id = 1; id <= 41; ++id) {
        char want[48];
        std::snprintf(want, sizeof want, "WAVE %d waves/%02d.wav", id, id);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), want), 1) << want;
    }
}

}  // namespace
