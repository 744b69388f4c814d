// Arranges the tune for four General MIDI instruments and writes data/twell4.mid: a format 1
// file whose first track holds the tempo and signatures and whose other tracks each start by
// choosing their instrument, volume, pan and reverb before the first note.
#include <algorithm>
#include <cstdlib>

#include "artwork.h"
#include "music_score.h"
#include "music_smf_writer.h"

namespace artwork {
namespace {

using namespace music;

constexpr int kDivision = 480;                        // ticks per quarter note
constexpr uint32_t kTempo = 625000;                   // 96 beats a minute
constexpr uint32_t kBar = kBeatsPerBar * kDivision;

struct Part {
    const char* name;
    int channel;
    int program;  // General MIDI, counted from 0
    int volume;
    int pan;
    int reverb;
};

constexpr Part kMelody{"Celesta", 0, 8, 100, 64, 50};
constexpr Part kHarp{"Harp", 1, 46, 82, 50, 45};
constexpr Part kBass{"Bass", 2, 32, 92, 64, 30};
constexpr Part kFlute{"Flute", 3, 73, 68, 80, 55};

uint32_t ticks(double beats) { return uint32_t(beats * kDivision + 0.5); }

SmfTrack startPart(const Part& p) {
    SmfTrack t;
    t.trackName(p.name);
    t.programChange(0, p.channel, p.program);
    t.controller(0, p.channel, 7, p.volume);
    t.controller(0, p.channel, 10, p.pan);
    t.controller(0, p.channel, 91, p.reverb);
    t.controller(0, p.channel, 93, 0);
    return t;
}

// A sung line: notes a little detached, the first beat of each bar and the long notes leaning
// slightly, everything soft.
SmfTrack voiceTrack(const Part& p, const std::vector<std::vector<Note>>& bars, int velocity) {
    SmfTrack t = startPart(p);
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        double beat = 0;
        for (const Note& n : bars[bar]) {
            if (n.key >= 0) {
                int v = velocity + (beat == 0 ? 6 : 0) + (n.beats >= 2 ? 3 : 0);
                t.note(uint32_t(bar) * kBar + ticks(beat), ticks(n.beats) - 24, p.channel, n.key, v);
            }
            beat += n.beats;
        }
    }
    return t;
}

// Broken chords in quavers, each note left to ring until the chord changes.
SmfTrack harpTrack(const Score& s) {
    static const int kFlowing[8] = {0, 1, 2, 3, 2, 1, 2, 1};  // the A sections
    static const int kRolling[8] = {0, 1, 2, 3, 2, 3, 2, 1};  // the bridge
    SmfTrack t = startPart(kHarp);
    for (size_t bar = 0; bar < s.chords.size(); ++bar) {
        const int* pattern = s.section[bar] ? kRolling : kFlowing;
        double beat = 0;
        for (const Chord& c : s.chords[bar]) {
            Voicing v;
            voicingFor(c.name, v);
            int eighths = int(c.beats * 2 + 0.5);
            for (int i = 0; i < eighths; ++i) {
                double at = beat + 0.5 * i;
                double ring = std::min(c.beats - 0.5 * i, 2.0);
                int vel = 46 + (at == 0 ? 8 : 0) + (at == 2 ? 4 : 0);
                t.note(uint32_t(bar) * kBar + ticks(at), ticks(ring) - 10, kHarp.channel, v.notes[pattern[i]], vel);
            }
            beat += c.beats;
        }
    }
    return t;
}

// Root on the first beat of each chord, and the fifth halfway through a chord of a whole bar.
SmfTrack bassTrack(const Score& s) {
    SmfTrack t = startPart(kBass);
    for (size_t bar = 0; bar < s.chords.size(); ++bar) {
        double beat = 0;
        for (const Chord& c : s.chords[bar]) {
            Voicing v;
            voicingFor(c.name, v);
            uint32_t at = uint32_t(bar) * kBar + ticks(beat);
            int vel = beat == 0 ? 64 : 58;
            if (c.beats >= 4) {
                t.note(at, ticks(2) - 40, kBass.channel, v.bass, vel);
                t.note(at + ticks(2), ticks(2) - 40, kBass.channel, v.fifth, 58);
            } else {
                t.note(at, ticks(c.beats) - 40, kBass.channel, v.bass, vel);
            }
            beat += c.beats;
        }
    }
    return t;
}

}  // namespace

void generateMusic(const Output& out) {
    Score score;
    if (!buildScore(score)) std::exit(1);  // a mistake in the written tune; the message says where
    SmfTrack conductor;
    conductor.trackName("Tintwell 4: Flower Garden");
    conductor.timeSignature(0, 4, 2);
    conductor.keySignature(0, 0, false);
    conductor.tempo(0, kTempo);

    std::vector<SmfTrack> tracks{conductor, voiceTrack(kMelody, score.melody, 70), harpTrack(score),
                                 bassTrack(score), voiceTrack(kFlute, score.counter, 52)};
    // Every track ends together at the last bar line, so the song loops in time.
    uint32_t end = uint32_t(score.chords.size()) * kBar;
    std::vector<uint8_t> file = writeSmf(kDivision, tracks, end);
    writeFile(out.data + "/twell4.mid", file.data(), file.size());
}

}  // namespace artwork
