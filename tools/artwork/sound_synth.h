// A small synthesiser for the sound effects: a buffer of samples in -1..1 at 22050 Hz, the
// instruments the effects are played on, a noise source and the finishing steps that make a
// buffer gentle to listen to (no DC, soft edges, a modest peak).
#pragma once
#include <cstdint>
#include <vector>

namespace artwork::sound {

constexpr int kRate = 22050;

using Buffer = std::vector<double>;

// Number of samples closest to a duration in milliseconds.
int samplesFor(double ms);

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
double noteHz(double midiNote);

// MIDI note of a degree of the major scale built on root (degree 0 is the root, 7 the octave;
// negative degrees go below the root).
int majorDegree(int root, int degree);

// A deterministic generator (xorshift64*), so every run writes the same sounds.
class Random {
public:
    explicit Random(uint64_t seed);
    uint64_t next();
    double uniform();  // 0 <= x < 1
    double bipolar();  // -1 <= x < 1

private:
    uint64_t state_;
};

enum class Voice {
    Marimba,   // wooden bar: strong fundamental, quick bright overtones
    Glock,     // steel bar: long ring, inharmonic partials
    MusicBox,  // comb tine
    Pluck,     // harp-like string, overtones fading faster than the body
    Kalimba,   // thumb piano
    Celesta,   // soft keyboard bell
    Vibes,     // vibraphone with its tremolo
    Bell,      // small FM bell
    Chime,     // FM wind chime, glassy
    Flute,     // breathy sine with a little vibrato, held for the note's length
    Bubble,    // sine that glides from one pitch to another, like a rising bubble
};

// Adds one note to buf. at and length are in seconds (length only matters for Flute, whose
// note is held, and Bubble, whose glide takes that long); hzTo is the glide's target.
void addNote(Buffer& buf, Voice voice, double at, double hz, double gain, double length = 0.12,
             double hzTo = 0.0);

// Band-limited noise through a resonant band-pass whose centre moves from hzFrom to hzTo
// (exponentially), shaped by a raised-sine envelope over [at, at + length].
void addNoiseSweep(Buffer& buf, Random& rng, double at, double length, double hzFrom, double hzTo,
                   double gain);

// A periodic signal: sine partials at whole multiples of kRate / buf.size(), so the buffer
// repeats seamlessly. harmonic k gets amplitude amp and a phase in turns (0..1).
void addPeriodicPartial(Buffer& buf, int harmonic, double amp, double phase);

// Subtracts the mean, applies raised-cosine fades of fadeInMs / fadeOutMs and scales the
// buffer so its peak is peak (full scale 1) and its RMS at most maxRms.
void finish(Buffer& buf, double fadeInMs, double fadeOutMs, double peak, double maxRms);

// Scales a periodic buffer to peak / maxRms and removes its mean, without any fades.
void finishLoop(Buffer& buf, double peak, double maxRms);

}  // namespace artwork::sound
