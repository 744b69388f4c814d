// The program's audio. The sound-effect voice (PlaySoundA) and the software synthesizer (MIDI
// device 0) are sources mixed in two lanes, the effects and the music (backend.h says why); the
// backend's audio device pulls the lanes together or apart, and tests render the whole mix
// straight into a buffer.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/backend/backend.h"

namespace platform::mixer {

constexpr int kRate = 44100;  // frames per second of the mix (stereo)

// A source adds its sound into 'stereo' (frameCount interleaved left/right floats, full scale
// +-1.0) and answers whether it may still sound: false once it has nothing more to play until
// wake() is called for it. Called on the audio thread; it must not block or allocate.
using Source = std::function<bool(float* stereo, int frameCount)>;

// While every source has answered false for kQuietFrames a device with one stream is closed,
// so a silent program costs no audio thread at all; wake() opens it again. The hold keeps the
// device open between the sounds of a child clicking away. A device that pulls the lanes apart
// is told a lane is quiet (the pull answers false) once its sources have been silent for the
// lane's hold, and pauses that stream alone until wake() for the lane.
constexpr int kQuietFrames = 2 * kRate;
constexpr int kEffectsHoldFrames = kRate / 2;
constexpr int kMusicHoldFrames = kQuietFrames;

// Registers a source in its lane; returns an id for removeSource. Thread-safe.
int addSource(Source source, AudioLane lane = AudioLane::Effects);
// Returns only once the source will not be called again. Thread-safe.
void removeSource(int id);

// Opens the backend's audio device if it is not open yet (idempotent). False: no device; the
// sources are then not pulled by anything but render().
bool start();
void stop();

// Any thread, after a source of the lane has been given something to play (a sound started, a
// note came in): opens the device again if the quiet closed it, or resumes the lane's stream if
// the device paused it. Cheap while it plays.
void wake(AudioLane lane);

// The most frames the open device takes of the music at once (0 when not known): how far ahead
// a note must be sent to be played in time.
int longestMusicPull();

// Whether the device is open now (not closed by the quiet, stopped or failed).
bool deviceIsOpen();

// The level of the whole mix, the effects and the music together: 0 (silent) to 1 (as the
// sources give it, the start). Any thread; heard from the next pull.
void setVolume(float level);
float currentVolume();

// Mixes frameCount frames of all sources into 'out' (interleaved stereo s16), as a device
// with one stream does. Tests call it to hear what would be played.
void render(int16_t* out, int frameCount);
// The same for one lane (Both: all sources); answers whether any of its sources may still sound.
bool renderLane(AudioLane lane, int16_t* out, int frameCount);

}  // namespace platform::mixer
