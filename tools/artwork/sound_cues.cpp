// The sounds that are not fill openings: two loops that stand in for a fill or a clear that
// runs long, the clearing whoosh, the click of the palette, the undo and redo steps and the
// camera of a saved picture.
#include <cmath>
#include <utility>

#include "sound_effects.h"

namespace artwork::sound {
namespace {

// Noise made of every harmonic of the loop's own period in a band, with random phases: it
// sounds like noise but repeats exactly, so the loop has no seam to hear.
void addPeriodicNoise(Buffer& buf, Random& rng, double hzFrom, double hzTo, double amp) {
    double fundamental = double(kRate) / double(buf.size());
    int first = int(std::ceil(hzFrom / fundamental)), last = int(hzTo / fundamental);
    for (int k = first; k <= last; ++k) {
        // Falling with frequency (pink-ish), so the hiss stays soft rather than sharp.
        double a = amp / std::sqrt(k * fundamental / hzFrom);
        addPeriodicPartial(buf, k, a, rng.uniform());
    }
}

// The click and the undo and redo steps: a bubble gliding from one pitch to another, with a
// wooden knock under it.
struct Pop {
    double ms;                                       // the sound's length
    double bubbleHz, bubbleToHz, bubbleGain, glide;  // glide: seconds from bubbleHz to bubbleToHz
    double knockAt;                                  // seconds from the start
    int knockNote;                                   // MIDI
    double knockGain;
    double fadeInMs, fadeOutMs, peak, maxRms;        // as finish takes them
};

Effect makePop(const Pop& p) {
    Buffer buf(size_t(samplesFor(p.ms)), 0.0);
    addNote(buf, Voice::Bubble, 0.0, p.bubbleHz, p.bubbleGain, p.glide, p.bubbleToHz);
    addNote(buf, Voice::Marimba, p.knockAt, noteHz(p.knockNote), p.knockGain);
    finish(buf, p.fadeInMs, p.fadeOutMs, p.peak, p.maxRms);
    return {std::move(buf), 16};
}

}  // namespace

Effect makePourLoop() {
    // 1102 samples: one period of 22050/1102 Hz, about 20 Hz. The chord's partials are chosen
    // as whole multiples of it (52, 66, 78, 104 sit within a few cents of C6, E6, G6, C7), and
    // the neighbours 53 and 79 beat against them at 20 Hz, which is the shimmer.
    Buffer buf(1102, 0.0);
    Random rng(35);
    addPeriodicPartial(buf, 52, 1.0, 0.0);
    addPeriodicPartial(buf, 66, 0.7, 0.25);
    addPeriodicPartial(buf, 78, 0.6, 0.5);
    addPeriodicPartial(buf, 104, 0.3, 0.75);
    addPeriodicPartial(buf, 53, 0.35, 0.1);
    addPeriodicPartial(buf, 79, 0.25, 0.6);
    addPeriodicNoise(buf, rng, 1800, 4500, 0.05);
    finishLoop(buf, 0.30, 0.08);
    return {std::move(buf), 16};
}

Effect makeSwishLoop() {
    // 1080 samples, about 20.4 Hz per period: a soft band of noise, nothing tonal.
    Buffer buf(1080, 0.0);
    Random rng(36);
    addPeriodicNoise(buf, rng, 700, 5000, 1.0);
    finishLoop(buf, 0.28, 0.07);
    return {std::move(buf), 16};
}

Effect makeClearSound() {
    // A rising breath of air with a run of little bells sparkling over it.
    Buffer buf(size_t(samplesFor(409)), 0.0);
    Random rng(37);
    addNoiseSweep(buf, rng, 0.0, 0.39, 400, 6000, 0.9);
    const int degrees[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 5; ++i)
        addNote(buf, Voice::Glock, 0.05 + 0.05 * i, noteHz(majorDegree(84, degrees[i])), 0.3);
    finish(buf, 5, 80, 0.45, 0.12);
    return {std::move(buf), 16};
}

Effect makeClick() {
    // A soft pop: a very short upward bubble with a little wooden knock under it.
    return makePop({105, 600, 1200, 1.0, 0.03, 0.0, 84, 0.3, 2, 25, 0.40, 0.15});
}

Effect makeUndo() {
    // The click's bubble turned round: a soft fall with a low wooden knock, like stepping back.
    return makePop({160, 900, 480, 0.8, 0.09, 0.02, 67, 0.35, 2, 40, 0.32, 0.10});
}

Effect makeRedo() {
    // The same figure rising again, a fourth higher at its end.
    return makePop({160, 480, 900, 0.8, 0.09, 0.02, 72, 0.35, 2, 40, 0.32, 0.10});
}

Effect makeShutter() {
    // A little camera: the shutter opening and closing, two dry clicks of filtered noise, with a
    // soft bell to say the picture is kept.
    Buffer buf(size_t(samplesFor(320)), 0.0);
    Random rng(41);
    addNoiseSweep(buf, rng, 0.0, 0.018, 2500, 1200, 1.0);
    addNoiseSweep(buf, rng, 0.075, 0.026, 1800, 800, 0.8);
    addNote(buf, Voice::Celesta, 0.11, noteHz(88), 0.18);
    finish(buf, 0.5, 60, 0.42, 0.12);
    return {std::move(buf), 16};
}

}  // namespace artwork::sound
