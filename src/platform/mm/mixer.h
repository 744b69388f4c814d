// The program's one audio stream. The sound-effect voice (PlaySoundA) and the software
// synthesizer (MIDI device 0) are sources mixed into it; the backend's audio device pulls the
// mix, and tests render it straight into a buffer.
#pragma once
#include <cstdint>
#include <functional>

namespace platform::mixer {

constexpr int kRate = 44100;  // frames per second of the mix (stereo)

// A source adds its sound into 'stereo' (frameCount interleaved left/right floats, full scale
// +-1.0) and answers whether it may still sound: false once it has nothing more to play until
// wake() is called for it. Called on the audio thread; it must not block or allocate.
using Source = std::function<bool(float* stereo, int frameCount)>;

// While every source has answered false for kQuietFrames the audio device is closed, so a
// silent program costs no audio thread at all; wake() opens it again. The hold keeps the
// device open between the sounds of a child clicking away.
constexpr int kQuietFrames = 2 * kRate;

// Registers a source; returns an id for removeSource. Thread-safe.
int addSource(Source source);
// Returns only once the source will not be called again. Thread-safe.
void removeSource(int id);

// Opens the backend's audio device if it is not open yet (idempotent). False: no device; the
// sources are then not pulled by anything but render().
bool start();
void stop();

// Any thread, after a source has been given something to play (a sound started, a note came
// in): opens the device again if the quiet closed it. Cheap while it is open.
void wake();

// Whether the device is open now (not closed by the quiet, stopped or failed).
bool deviceIsOpen();

// Mixes frameCount frames of all sources into 'out' (interleaved stereo s16), as the device
// callback does. Tests call it to hear what would be played.
void render(int16_t* out, int frameCount);

}  // namespace platform::mixer
