/*
 * Renders notes and noise by adding them to a buffer the caller owns, then brings the result to
 * its final level. addNote turns a time into a sample index, drops notes that start outside the
 * buffer and hands the rest to one of four renderers. Since they all add, the buffer has to start
 * at zero and may pass full scale in between. finish or finishLoop therefore comes last, once the
 * whole mix can be measured. The instrument tables are built once and then only read, while the
 * noise state lives in the caller's Random.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork::sound {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Partials above this are dropped rather than folded back as harsh aliases.
constexpr double kHighest = 0.45 * kRate;
// A note is not rendered further once every partial has decayed below this.
constexpr double kInaudible = 1e-5;
// The instruments' decay times are those of real ones; the effects last under half a second,
// so every note rings shorter, and a figure has died away before its sound ends.
constexpr double kRing = 0.6;

struct Partial {
    double ratio;  // of the note's frequency
    double amp;
    double decay;  // time constant in seconds, at 440 Hz
};

struct Bar {
    std::vector<Partial> partials;
    double attack;        // seconds
    double tremoloHz;     // 0 for none
    double tremoloDepth;  // 0..1
};

// The tables are function statics, built on the first call, so the returned reference stays valid
// after the function ends. addNote sends the FM, flute and bubble voices elsewhere.
const Bar& barFor(Voice voice) {
    static const Bar marimba{{{1.0, 1.0, 0.30}, {3.93, 0.30, 0.045}, {10.0, 0.08, 0.012}}, 0.0015, 0, 0};
    static const Bar glock{{{1.0, 1.0, 0.45}, {2.76, 0.30, 0.18}, {5.40, 0.14, 0.07}, {8.93, 0.05, 0.035}},
                           0.001, 0, 0};
    static const Bar musicBox{{{1.0, 1.0, 0.40}, {2.0, 0.10, 0.20}, {5.9, 0.16, 0.05}, {11.8, 0.04, 0.02}},
                              0.001, 0, 0};
    static const Bar kalimba{{{1.0, 1.0, 0.32}, {2.0, 0.05, 0.10}, {6.2, 0.14, 0.03}}, 0.002, 0, 0};
    static const Bar celesta{{{1.0, 1.0, 0.50}, {2.0, 0.18, 0.20}, {3.0, 0.06, 0.10}, {4.0, 0.06, 0.07}},
                             0.002, 0, 0};
    static const Bar vibes{{{1.0, 1.0, 0.70}, {4.0, 0.25, 0.12}, {10.0, 0.04, 0.04}}, 0.002, 6.0, 0.25};
    static const Bar pluck = [] {
        // A string plucked near one end: every harmonic, weaker and shorter-lived with height.
        Bar b{{}, 0.002, 0, 0};
        for (int n = 1; n <= 10; ++n) {
            double amp = std::sin(std::numbers::pi * n * 0.18) / n;
            b.partials.push_back({double(n), amp / std::sin(std::numbers::pi * 0.18), 0.45 / std::pow(n, 0.8)});
        }
        return b;
    }();
    switch (voice) {
        case Voice::Marimba: return marimba;
        case Voice::Glock: return glock;
        case Voice::MusicBox: return musicBox;
        case Voice::Kalimba: return kalimba;
        case Voice::Celesta: return celesta;
        case Voice::Vibes: return vibes;
        default: return pluck;
    }
}

// Raised-sine rise from 0 to 1 over `len` seconds.
double rise(double t, double len) {
    // Tested first, so a length of zero gives 1 and the division below is not reached. Halfway
    // through the rise the value is 0.5. finish passes sample counts instead of seconds, which
    // works because only the ratio matters.
    if (t >= len) return 1.0;
    if (t <= 0) return 0.0;
    double s = std::sin(0.5 * std::numbers::pi * t / len);
    return s * s;
}

void addBar(Buffer& buf, const Bar& bar, int start, double hz, double gain) {
    // Higher notes ring for a shorter time, as real bars and strings do.
    double pitchScale = kRing * std::pow(440.0 / hz, 0.3);
    for (const Partial& p : bar.partials) {
        double f = hz * p.ratio;
        if (f >= kHighest) continue;
        double tau = p.decay * pitchScale;
        double w = kTwoPi * f / kRate;
        size_t end = std::min(buf.size(), size_t(start) + size_t(tau * std::log(p.amp / kInaudible) * kRate) + 1);
        for (size_t n = size_t(start); n < end; ++n) {
            double t = double(n - size_t(start)) / kRate;
            double env = p.amp * std::exp(-t / tau) * rise(t, bar.attack);
            // Swings between 1 and 1 - depth, starting at full level: with a depth of 0.25 the
            // note dips to 0.75 and does not rise above its envelope.
            if (bar.tremoloHz > 0) env *= 1.0 - bar.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * bar.tremoloHz * t));
            buf[n] += gain * env * std::sin(w * double(n - size_t(start)));
        }
    }
}

// Two-operator FM: a sine carrier whose phase is pushed by a modulator at ratio x the carrier;
// the modulation index dies away faster than the tone, so the bell's brightness fades first.
void addFm(Buffer& buf, int start, double hz, double gain, double ratio, double index, double indexDecay,
           double decay) {
    decay *= kRing * std::pow(440.0 / hz, 0.3);
    // Keep the sidebands below the Nyquist limit on high notes.
    index *= std::min(1.0, 2500.0 / (hz * ratio));
    size_t end = std::min(buf.size(), size_t(start) + size_t(decay * std::log(1.0 / kInaudible) * kRate) + 1);
    for (size_t n = size_t(start); n < end; ++n) {
        double t = double(n - size_t(start)) / kRate;
        double mod = index * std::exp(-t / indexDecay) * std::sin(kTwoPi * hz * ratio * t);
        double env = std::exp(-t / decay) * rise(t, 0.0015);
        buf[n] += gain * env * std::sin(kTwoPi * hz * t + mod);
    }
}

void addFlute(Buffer& buf, int start, double hz, double gain, double length) {
    const double attack = 0.025, release = 0.06;
    double phase = 0;
    size_t end = std::min(buf.size(), size_t(start) + size_t((length + 6 * release) * kRate));
    for (size_t n = size_t(start); n < end; ++n) {
        double t = double(n - size_t(start)) / kRate;
        double env = rise(t, attack);
        if (t > length) env *= std::exp(-(t - length) / release);
        // The vibrato comes in once the note has settled.
        double vib = 1.0 + 0.004 * rise(t, 0.12) * std::sin(kTwoPi * 5.5 * t);
        // The phase is summed step by step because the pitch changes. Multiplying the momentary
        // frequency by t instead would make the vibrato swing wider the longer the note lasts.
        phase += kTwoPi * hz * vib / kRate;
        buf[n] += gain * env * (std::sin(phase) + 0.12 * std::sin(2 * phase) + 0.04 * std::sin(3 * phase));
    }
}

void addBubble(Buffer& buf, int start, double hz, double gain, double length, double hzTo) {
    // A target of zero, the default in addNote, becomes one octave up, which also keeps zero out
    // of the frequency ratio below.
    if (hzTo <= 0) hzTo = hz * 2;
    double phase = 0;
    size_t end = std::min(buf.size(), size_t(start) + size_t((length + 0.06) * kRate));
    for (size_t n = size_t(start); n < end; ++n) {
        double t = double(n - size_t(start)) / kRate;
        double u = std::min(t / length, 1.0);
        // Fast at first, settling on the target: the glide follows a curve, not a line.
        double shape = 1.0 - (1.0 - u) * (1.0 - u);
        // Interpolates the ratio, so equal steps of shape are equal musical intervals. Halfway
        // through an octave glide shape is 0.75, and the pitch is already nine semitones up.
        double f = hz * std::pow(hzTo / hz, shape);
        phase += kTwoPi * f / kRate;
        double env = rise(t, 0.004) * std::exp(-t / (0.55 * length + 0.02));
        // The loop runs 0.06 s past the glide and this fade takes the same time, so the bubble
        // sinks to zero instead of being cut off.
        if (t > length) env *= 1.0 - rise(t - length, 0.06);
        buf[n] += gain * env * (std::sin(phase) + 0.08 * std::sin(2 * phase));
    }
}

}  // namespace

int samplesFor(double ms) { return int(std::lround(ms * kRate / 1000.0)); }

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

int majorDegree(int root, int degree) {
    static const int steps[7] = {0, 2, 4, 5, 7, 9, 11};
    // Integer division rounds toward zero, so negative degrees need their own form to round down.
    // Degree -1 gives octave -1 and within 6, hence root - 12 + 11, one semitone below the root.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int within = degree - octave * 7;
    return root + 12 * octave + steps[within];
}

Random::Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    // Shifts and xors turn zero into zero, so from that state the generator would return nothing
    // else.
    if (state_ == 0) state_ = 1;
}

uint64_t Random::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Random::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::bipolar() { return 2.0 * uniform() - 1.0; }

void addNote(Buffer& buf, Voice voice, double at, double hz, double gain, double length, double hzTo) {
    int start = int(std::lround(at * kRate));
    if (start < 0 || size_t(start) >= buf.size()) return;
    switch (voice) {
        case Voice::Bell: addFm(buf, start, hz, gain, 2.0, 2.2, 0.10, 0.40); break;
        case Voice::Chime: addFm(buf, start, hz, gain, 3.5, 1.4, 0.20, 0.55); break;
        case Voice::Flute: addFlute(buf, start, hz, gain, length); break;
        case Voice::Bubble: addBubble(buf, start, hz, gain, length, hzTo); break;
        default: addBar(buf, barFor(voice), start, hz, gain); break;
    }
}

void addNoiseSweep(Buffer& buf, Random& rng, double at, double length, double hzFrom, double hzTo,
                   double gain) {
    int start = int(std::lround(at * kRate));
    int count = int(std::lround(length * kRate));
    // State-variable band-pass (trapezoidal form), stable while its centre moves.
    const double k = 1.0 / 2.5;
    double ic1 = 0, ic2 = 0;
    for (int i = 0; i < count; ++i) {
        size_t n = size_t(start + i);
        // A negative start also ends here, since it wraps to a huge index; the sweep is then
        // dropped whole.
        if (n >= buf.size()) break;
        double u = double(i) / count;
        double fc = hzFrom * std::pow(hzTo / hzFrom, u);
        double g = std::tan(std::numbers::pi * std::min(fc, kHighest) / kRate);
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = rng.bipolar() - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        double env = std::sin(std::numbers::pi * u);
        // The filter's band-pass output peaks at 1 / k, so the factor k brings the centre back to
        // unity. The squared sine is zero at both ends, so the noise enters and leaves without a
        // click.
        buf[n] += gain * env * env * k * v1;
    }
}

void addPeriodicPartial(Buffer& buf, int harmonic, double amp, double phase) {
    // A whole number of cycles fits the buffer, so the sample after the last would equal the
    // first. With 22050 samples, harmonic 220 sounds at 220 Hz.
    double w = kTwoPi * harmonic / double(buf.size());
    for (size_t n = 0; n < buf.size(); ++n) buf[n] += amp * std::sin(w * double(n) + kTwoPi * phase);
}

namespace {
void removeMeanAndScale(Buffer& buf, double peak, double maxRms, bool removeMean) {
    if (buf.empty()) return;
    if (removeMean) {
        double mean = 0;
        for (double x : buf) mean += x;
        mean /= double(buf.size());
        for (double& x : buf) x -= mean;
    }
    double top = 0, energy = 0;
    for (double x : buf) {
        top = std::max(top, std::abs(x));
        energy += x * x;
    }
    if (top == 0) return;
    double gain = peak / top;
    double rms = std::sqrt(energy / double(buf.size())) * gain;
    // The RMS limit wins over the peak. With limits 0.45 and 0.13, a buffer of peak 2 and RMS 0.8
    // gets gain 0.225, which leaves RMS 0.18, so the gain drops to 0.1625 and the peak to 0.325.
    if (rms > maxRms) gain *= maxRms / rms;
    for (double& x : buf) x *= gain;
}
}  // namespace

void finish(Buffer& buf, double fadeInMs, double fadeOutMs, double peak, double maxRms) {
    double mean = 0;
    for (double x : buf) mean += x;
    mean /= double(std::max<size_t>(buf.size(), 1));
    // The mean has to go before the fades, and the scaling step below is told not to remove it
    // again: a shift after fading would move the silent ends off zero.
    for (double& x : buf) x -= mean;
    size_t in = size_t(samplesFor(fadeInMs)), out = size_t(samplesFor(fadeOutMs));
    for (size_t n = 0; n < buf.size(); ++n) {
        double env = 1.0;
        if (n < in) env *= rise(double(n), double(in));
        size_t fromEnd = buf.size() - 1 - n;
        if (fromEnd < out) env *= rise(double(fromEnd), double(out));
        buf[n] *= env;
    }
    removeMeanAndScale(buf, peak, maxRms, false);
}

void finishLoop(Buffer& buf, double peak, double maxRms) { removeMeanAndScale(buf, peak, maxRms, true); }

}  // namespace artwork::sound
