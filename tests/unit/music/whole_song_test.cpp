// A whole song, event for event, against the times that an independent reader (midicsv, from
// the Debian package of that name) gives for the same file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "music_fixture.h"

using namespace smf;

namespace {

// Division 384 and tempos whose ticks per 1 ms period are exact binary fractions (0.75, 1.25,
// 0.5), changed where a period ends exactly, so the only error left is the period itself.
Bytes composedSong() {
    // Tempo is microseconds per quarter note: 0x07D000 is 512000, and 512000 / 384 is 1333.3 per
    // tick, so 0.75 tick per ms. The first 1536 ticks then fill 2048 periods.
    std::vector<Event> tempo{{0, {0xFF, 0x51, 0x03, 0x07, 0xD0, 0x00}},     // 512000
                             {0, {0xFF, 0x03, 0x04, 'T', 'e', 's', 't'}},
                             {1536, {0xFF, 0x51, 0x03, 0x04, 0xB0, 0x00}},  // 307200
                             {3072, {0xFF, 0x51, 0x03, 0x0B, 0xB8, 0x00}}}; // 768000
    std::vector<Event> melody{{0, {0xC0, 0x49}}, {0, {0xB0, 0x07, 0x64}}};
    // A fixed seed gives the same song on each run. Unsigned overflow wraps by definition, and the
    // upper bits are used because the low bits of such a generator repeat quickly.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t range) { seed = seed * 1103515245 + 12345; return (seed >> 16) % range; };
    uint32_t tick = 0;
    for (int i = 0; i < 40; i++) {
        uint8_t note = uint8_t(60 + next(12));
        melody.push_back({tick, {0x90, note, uint8_t(80 + next(40))}});
        if (i % 5 == 0) melody.push_back({tick + 7, {0xE0, uint8_t(next(128)), uint8_t(next(128))}});
        if (i % 7 == 0) melody.push_back({tick + 9, {0xA0, note, 0x30}});
        // The step is 96, 144 or 192 ticks, so the extras at +7 and +9 stay before the note's end.
        // Forty steps reach at least tick 3840, past the last tempo change.
        tick += 96 + next(3) * 48;
        melody.push_back({tick, {0x90, note, 0x00}});  // a note-on at velocity 0 ends it
    }
    std::vector<Event> drums;
    // t % 5 only comes out as 0 or 1 here, so the steps alternate between 96 and 109: 0, 96, 205,
    // 301.
    for (uint32_t t = 0; t < 4300; t += 96 + (t % 5) * 13) {
        drums.push_back({t, {0x99, uint8_t(t % 384 == 0 ? 36 : 42), 0x60}});
        drums.push_back({t, {0xD9, 0x20}});
        drums.push_back({t + 30, {0x89, uint8_t(t % 384 == 0 ? 36 : 42), 0x40}});
    }
    return file(header(1, 3, 384), {track(trackData(tempo)), track(trackData(melody)), track(trackData(drums))});
}

// A file that cannot be opened gives empty bytes, not an error.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Expected {
    // Keyed by the packed message, so the order of different messages due at the same moment does
    // not matter.
    std::map<DWORD, std::vector<double>> timesByMessage;  // microseconds after the first period
    size_t count = 0;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(" \r");
        // A blank field is kept as an empty string, so later columns keep their index.
        out.push_back(a == std::string::npos ? "" : field.substr(a, b - a + 1));
    }
    return out;
}

// Reads the file with midicsv and turns ticks into time with its tempo map.
bool readWithMidicsv(const std::string& path, Expected& expected) {
    FILE* pipe = popen(("midicsv '" + path + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return false;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    // popen succeeds even if the command then fails, so the exit status is what shows that midicsv
    // rejected the file.
    if (pclose(pipe) != 0 || text.empty()) return false;

    double division = 0;
    // The MIDI default of 120 beats a minute, replaced if the file sets a tempo at tick 0.
    std::map<long, double> tempoAt{{0, 500000}};
    std::vector<std::pair<long, DWORD>> events;
    std::stringstream lines(text);
    std::string line;
    const std::map<std::string, DWORD> status{{"Note_off_c", 0x80}, {"Note_on_c", 0x90}, {"Poly_aftertouch_c", 0xA0},
                                              {"Control_c", 0xB0}, {"Program_c", 0xC0}, {"Channel_aftertouch_c", 0xD0},
                                              {"Pitch_bend_c", 0xE0}};
    while (std::getline(lines, line)) {
        std::vector<std::string> f = fields(line);
        if (f.size() < 3) continue;
        long tick = std::stol(f[1]);
        if (f[2] == "Header") division = std::stod(f[5]);
        if (f[2] == "Tempo") tempoAt[tick] = std::stod(f[3]);
        auto kind = status.find(f[2]);
        if (kind == status.end()) continue;
        // Status and channel go in the low byte, then the data bytes: note 60 at velocity 100 on
        // channel 0 is 0x643C90.
        DWORD message = kind->second | DWORD(std::stoul(f[3]));
        if (f[2] == "Pitch_bend_c") {
            DWORD value = DWORD(std::stoul(f[4]));
            // The 14-bit bend splits into 7-bit halves, low half first: the centre, 8192, gives
            // 0x4000E0.
            message |= (value & 0x7F) << 8 | (value >> 7) << 16;
        } else {
            message |= DWORD(std::stoul(f[4])) << 8;
            // Program changes and channel aftertouch have one data byte, so their third byte stays
            // 0.
            if (f.size() > 5) message |= DWORD(std::stoul(f[5])) << 16;
        }
        events.push_back({tick, message});
    }
    // Runs only after all lines are read, since a tempo in one track governs the others. In the
    // composed song tick 1632 gives 1536 * 512000 / 384 + 96 * 307200 / 384 = 2124800.
    auto micros = [&](long tick) {
        double us = 0;
        long from = 0;
        double tempo = 500000;
        for (auto [at, value] : tempoAt) {
            if (at >= tick) break;
            us += double(at - from) * tempo / division;
            from = at;
            tempo = value;
        }
        return us + double(tick - from) * tempo / division;
    };
    for (auto [tick, message] : events) expected.timesByMessage[message].push_back(micros(tick));
    // midicsv lists track by track, so a message found in two tracks needs sorting before times
    // are compared by index.
    for (auto& [message, times] : expected.timesByMessage) std::sort(times.begin(), times.end());
    expected.count = events.size();
    return division > 0;
}

class WholeSong : public MusicTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WholeSong, MatchesAnIndependentReaderWithinOnePeriod) {
    if (system("command -v midicsv >/dev/null 2>&1") != 0) GTEST_SKIP() << "midicsv is not installed";
    std::string name = GetParam();
    if (name == "composed")
        Play(composedSong());
    else
        Play(readFile(std::string(TW_SOURCE_DIR) + "/" + name));
    Expected expected;
    ASSERT_TRUE(readWithMidicsv(path_, expected));
    // Guards against a nearly empty comparison; the composed song has 222 channel events, 96
    // melodic and 126 on drums.
    ASSERT_GT(expected.count, 200u);

    // Play on until the first pass ends: its restart resets the output.
    auto ended = [] {
        for (const auto& record : platform::testing::midiMessages())
            if (record.message == kReset) return true;
        return false;
    };
    // Simulated time, capped at ten minutes. Overshooting into the next pass is harmless because
    // the loop below stops at the first reset.
    for (int second = 0; second < 600 && !ended(); second++) platform::testing::advanceTimers(1'000'000);
    std::map<DWORD, std::vector<double>> sent;
    size_t count = 0;
    for (const auto& record : platform::testing::midiMessages()) {
        if (record.message == kReset) break;
        // The first period, 1 ms after the start, plays tick 0.
        sent[record.message].push_back(double(record.atMicros - start_) - 1000.0);
        count++;
    }
    // Catches messages sent but not expected, which the loop over the expected ones would never
    // visit.
    EXPECT_EQ(count, expected.count);
    for (auto& [message, times] : expected.timesByMessage) {
        // A message never sent gets an empty list here, and the assertion stops before it is
        // indexed.
        ASSERT_EQ(sent[message].size(), times.size()) << std::hex << message;
        for (size_t i = 0; i < times.size(); i++)
            EXPECT_NEAR(sent[message][i], times[i], 1000.0) << std::hex << message << std::dec << " #" << i;
    }
}

// Test names may not contain the slash or dot of a path. A third song would need its own name, as
// duplicates are rejected.
INSTANTIATE_TEST_SUITE_P(Songs, WholeSong, ::testing::Values("composed", "data/twell4.mid"),
                         [](const auto& info) { return info.index == 0 ? std::string("Composed") : std::string("DeliveredTune"); });

}  // namespace
