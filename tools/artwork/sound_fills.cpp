// The 34 opening sounds of a fill. Each is a little figure in a major key on one or two of the
// synthesiser's voices: rising arpeggios, chimes, bubbles, a toot on a flute. They differ in
// instrument, register and contour so that a child hears something new with every fill for a
// long while, and they all end on a note of the chord, so each one sounds finished.
#include <cstddef>
#include <limits>
#include <utility>

#include "sound_effects.h"

namespace artwork::sound {
namespace {

// Stands for "no target given". Degrees may be zero or negative, so the marker has to lie outside
// the usable range, and makeFillSound must test for it before it calls majorDegree.
constexpr int kNoGlide = std::numeric_limits<int>::min();

// The table fills these fields by position, so their order is part of every row. A row with four
// values takes the defaults of the last two.
struct Hit {
    Voice voice;
    // Hits are added into one buffer, so their order in the list does not matter, and equal times
    // sound together as a chord.
    double atMs;
    // Degree 7 is the octave, so 9 and 11 are the third and fifth above it. On root 72, degree 9
    // gives 72 + 12 + 4 = 88.
    int degree;  // of the major scale on the figure's root
    // Only the balance between the hits of one figure counts, since finish rescales the whole
    // buffer afterwards.
    double gain;
    double lengthMs = 120;     // held notes (flute) and glides (bubble)
    int degreeTo = kNoGlide;   // a bubble's target
};

struct Figure {
    int root;  // MIDI note
    std::vector<Hit> hits;
};

using V = Voice;

Figure figureFor(int id) {
    switch (id) {
        case 1: return {72, {{V::Marimba, 0, 0, 0.9}, {V::Marimba, 70, 2, 0.9}, {V::Marimba, 140, 4, 0.9},
                             {V::Marimba, 210, 7, 1.0}}};
        case 2: return {79, {{V::Glock, 0, 0, 0.8}, {V::Glock, 90, 4, 0.8}, {V::Glock, 180, 7, 0.9}}};
        case 3: return {77, {{V::Bell, 0, 0, 0.6}, {V::Bell, 20, 2, 0.6}, {V::Bell, 40, 4, 0.6},
                             {V::Bell, 160, 7, 0.8}}};
        case 4: return {74, {{V::Pluck, 0, 0, 0.8}, {V::Pluck, 55, 2, 0.8}, {V::Pluck, 110, 4, 0.8},
                             {V::Pluck, 165, 7, 0.9}, {V::Pluck, 220, 9, 0.9}}};
        // The fifth and sixth values describe the glide: 160 ms from degree 0 to 7, that is from
        // note 72 to 84. The second bubble enters at 190 ms, inside the 60 ms tail of the first.
        case 5: return {72, {{V::Bubble, 0, 0, 0.9, 160, 7}, {V::Bubble, 190, 4, 0.8, 140, 9}}};
        case 6: return {81, {{V::MusicBox, 0, 4, 0.8}, {V::MusicBox, 80, 2, 0.8}, {V::MusicBox, 160, 4, 0.8},
                             {V::MusicBox, 240, 7, 0.9}}};
        case 7: return {72, {{V::Kalimba, 0, 0, 0.9}, {V::Kalimba, 85, 4, 0.9}, {V::Kalimba, 170, 2, 0.9},
                             {V::Kalimba, 255, 7, 1.0}}};
        case 8: return {82, {{V::Celesta, 0, 0, 0.8}, {V::Celesta, 60, 2, 0.8}, {V::Celesta, 120, 4, 0.8},
                             {V::Celesta, 180, 2, 0.7}, {V::Celesta, 240, 7, 0.9}}};
        case 9: return {65, {{V::Vibes, 0, 0, 0.5}, {V::Vibes, 15, 2, 0.5}, {V::Vibes, 30, 4, 0.5},
                             {V::Vibes, 180, 9, 0.7}}};
        case 10: return {76, {{V::Chime, 0, 0, 0.8}, {V::Chime, 100, 4, 0.8}, {V::Chime, 200, 7, 0.9}}};
        case 11: return {67, {{V::Marimba, 0, 4, 0.9}, {V::Marimba, 110, 7, 0.9}, {V::Marimba, 220, 9, 1.0}}};
        case 12: return {74, {{V::Bubble, 0, 0, 0.9, 110, 4}, {V::Bubble, 150, 2, 0.9, 130, 7}}};
        case 13: return {69, {{V::Pluck, 0, 0, 0.7}, {V::Pluck, 30, 2, 0.7}, {V::Pluck, 60, 4, 0.7},
                              {V::Pluck, 90, 7, 0.7}, {V::Pluck, 120, 9, 0.7}}};
        case 14: return {86, {{V::Glock, 0, 0, 0.8}, {V::Glock, 60, 4, 0.8}, {V::Glock, 120, 2, 0.8},
                              {V::Glock, 180, 7, 0.9}}};
        case 15: return {79, {{V::Flute, 0, 0, 0.8, 110}, {V::Flute, 150, 4, 0.9, 190}}};
        case 16: return {75, {{V::Marimba, 0, 0, 1.0}, {V::Marimba, 90, 0, 0.9}, {V::Marimba, 180, 4, 1.0},
                              {V::Marimba, 180, 7, 0.5}}};
        case 17: return {74, {{V::Bell, 0, 0, 0.8}, {V::Bell, 140, 4, 0.8}, {V::Bell, 140, 2, 0.5}}};
        case 18: return {79, {{V::Kalimba, 0, 2, 0.9}, {V::Kalimba, 70, 0, 0.9}, {V::Kalimba, 140, 4, 0.9},
                              {V::Kalimba, 210, 7, 1.0}}};
        case 19: return {84, {{V::MusicBox, 0, 0, 0.8}, {V::MusicBox, 55, 1, 0.8}, {V::MusicBox, 110, 2, 0.8},
                              {V::MusicBox, 165, 3, 0.8}, {V::MusicBox, 220, 4, 0.9}}};
        // The bubble takes 260 ms to climb to degree 11, and the Glock strikes that same degree at
        // 250 ms, when the curve has all but arrived.
        case 20: return {72, {{V::Bubble, 0, 0, 0.9, 260, 11}, {V::Glock, 250, 11, 0.4}}};
        case 21: return {77, {{V::Celesta, 0, 0, 0.8}, {V::Celesta, 60, 2, 0.8}, {V::Celesta, 120, 4, 0.8},
                              {V::Celesta, 180, 7, 0.8}, {V::Celesta, 240, 9, 0.9}}};
        case 22: return {72, {{V::Vibes, 0, 0, 0.9}, {V::Vibes, 120, 4, 0.9}, {V::Vibes, 240, 7, 1.0}}};
        case 23: return {67, {{V::Pluck, 0, 0, 0.8}, {V::Pluck, 45, 1, 0.8}, {V::Pluck, 90, 2, 0.8},
                              {V::Pluck, 135, 4, 0.8}, {V::Pluck, 180, 5, 0.8}, {V::Pluck, 225, 7, 0.9}}};
        case 24: return {81, {{V::Chime, 0, 0, 0.5}, {V::Chime, 20, 2, 0.5}, {V::Chime, 40, 4, 0.5}}};
        case 25: return {77, {{V::Marimba, 0, 0, 0.9}, {V::Marimba, 75, 7, 0.9}, {V::Marimba, 150, 4, 0.9},
                              {V::Marimba, 225, 7, 1.0}}};
        case 26: return {84, {{V::Glock, 0, 4, 0.8}, {V::Glock, 120, 7, 0.9}}};
        case 27: return {70, {{V::Bubble, 0, 0, 0.8, 90, 2}, {V::Bubble, 110, 2, 0.8, 90, 4},
                              {V::Bubble, 220, 4, 0.9, 110, 7}}};
        case 28: return {74, {{V::Kalimba, 0, 0, 0.9}, {V::Kalimba, 65, 2, 0.9}, {V::Kalimba, 130, 4, 0.9},
                              {V::Kalimba, 195, 2, 0.8}, {V::Kalimba, 260, 7, 1.0}}};
        case 29: return {81, {{V::Flute, 0, 0, 0.8, 70}, {V::Flute, 90, 2, 0.8, 70}, {V::Flute, 180, 4, 0.9, 160}}};
        case 30: return {79, {{V::Bell, 0, 4, 0.8}, {V::Bell, 110, 2, 0.8}, {V::Bell, 220, 7, 0.9}}};
        case 31: return {76, {{V::MusicBox, 0, 0, 0.8}, {V::MusicBox, 70, 4, 0.8}, {V::MusicBox, 140, 2, 0.8},
                              {V::MusicBox, 210, 5, 0.8}, {V::MusicBox, 280, 4, 0.9}}};
        case 32: return {70, {{V::Pluck, 0, 4, 0.8}, {V::Pluck, 65, 2, 0.8}, {V::Pluck, 130, 0, 0.8},
                              {V::Pluck, 195, 7, 0.9}, {V::Pluck, 260, 9, 0.9}}};
        case 33: return {72, {{V::Celesta, 0, 0, 0.5}, {V::Celesta, 20, 2, 0.5}, {V::Celesta, 40, 4, 0.5},
                              {V::Glock, 150, 7, 0.35}, {V::Glock, 210, 9, 0.35}, {V::Glock, 270, 11, 0.35}}};
        // Id 34 lands here, as would a number outside the range, so a figure is returned for every
        // id. A new sound needs its own case, and kFillSounds has to grow with it.
        default: return {67, {{V::Vibes, 0, 0, 0.9}, {V::Vibes, 100, 4, 0.9},
                              {V::Bubble, 200, 7, 0.6, 150, 11}}};
    }
}

// Ids 1-4 are 16-bit and about 450 ms; the 8-bit ones spread over 420-465 ms, always an even
// number of bytes so the data chunk needs no pad byte.
int lengthFor(int id) {
    // 450 ms is 9922.5 samples, rounded to 9923. The odd count does no harm, since two bytes a
    // sample keep the data even.
    if (id <= 4) return samplesFor(450);
    // 7 and 46 share no factor, so ids 5 to 34 each get a different length. Id 5 gives 420 + 35 =
    // 455 ms, or 10033 samples, which the mask below trims to 10032.
    int n = samplesFor(420 + (id * 7) % 46);
    return n & ~1;
}

}  // namespace

Effect makeFillSound(int id) {
    Figure figure = figureFor(id);
    Buffer buf(std::size_t(lengthFor(id)), 0.0);
    for (const Hit& h : figure.hits) {
        double hz = noteHz(majorDegree(figure.root, h.degree));
        double hzTo = h.degreeTo == kNoGlide ? 0.0 : noteHz(majorDegree(figure.root, h.degreeTo));
        addNote(buf, h.voice, h.atMs / 1000.0, hz, h.gain, h.lengthMs / 1000.0, hzTo);
    }
    // Runs after the last note because it measures the whole mix. The fade-out takes the final 100
    // ms, so a hit placed that late would hardly be heard.
    finish(buf, 3, 100, 0.45, 0.13);
    // The limit of 4 must match the one in lengthFor: an 8-bit sound of 9923 samples would have an
    // odd size and need a pad byte.
    return {std::move(buf), id <= 4 ? 16 : 8};
}

}  // namespace artwork::sound
