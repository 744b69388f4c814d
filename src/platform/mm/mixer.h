// The program's one audio stream. The sound-effect voice (PlaySoundA) and the software
// synthesizer (MIDI device 0) are sources mixed into it; the backend's audio device pulls the
// mix, and tests render it straight into a buffer.
#pragma once
#include <cstdint>
#include <functional>

namespace platform::mixer {

constexpr int kRate = 44100;  // frames per second of the mix (stereo)

// A source adds its sound into 'stereo' (frameCount interleaved left/right floats, full scale
// +-1.0). Called on the audio thread; it must not block or allocate.
using Source = std::function<void(float* stereo, int frameCount)>;

// Registers a source; returns an id for removeSource. Thread-safe.
int addSource(Source source);
// Returns only once the source will not be called again. Thread-safe.
void removeSource(int id);

// Opens the backend's audio device if it is not open yet (idempotent). False: no device; the
// sources are then not pulled by anything but render().
bool start();
void stop();

// Mixes frameCount frames of all sources into 'out' (interleaved stereo s16), as the device
// callback does. Tests call it to hear what would be played.
void render(int16_t* out, int frameCount);

}  // namespace platform::mixer
