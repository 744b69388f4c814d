// The background tune, written down as a composer would: bars of note names and lengths in
// beats, and the chord of each bar. The arrangement (music.cpp) turns it into MIDI tracks.
#pragma once
#include <string>
#include <vector>

namespace artwork::music {

constexpr int kBeatsPerBar = 4;

struct Note {
    int key;       // MIDI note number; -1 is a rest
    double beats;  // in quarter notes
};

struct Chord {
    std::string name;  // C, Dm, Em, F, G, G7, Am
    double beats;
};

struct Score {
    std::vector<std::vector<Note>> melody;    // one entry a bar
    std::vector<std::vector<Note>> counter;   // a quiet second voice, same bars
    std::vector<std::vector<Chord>> chords;   // same bars
    std::vector<int> section;                 // 0 = A, 1 = B: how the accompaniment moves
};

// Reads the tune. Returns false (with a message on stderr) when a bar does not add up to four
// beats, a name cannot be read or the voices disagree on the number of bars.
bool buildScore(Score& score);

// Low to high: the bass root, and the four notes the accompaniment breaks the chord into.
struct Voicing {
    int bass;
    int fifth;  // the bass's second note in a bar of one chord
    int notes[4];
};
bool voicingFor(const std::string& chord, Voicing& v);

}  // namespace artwork::music
