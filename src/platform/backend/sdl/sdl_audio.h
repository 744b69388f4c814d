// The SDL audio device behind Backend::openAudio / closeAudio.
//
// Implements: one playback device, signed 16-bit stereo at the asked rate (SDL converts if the
// hardware differs, so the rate asked is the rate returned), a buffer of 512 frames or less so
// a sound is heard within about 12 ms of being started (through a sound server, within
// pulse::kLatencyMs), SDL_AUDIODRIVER honoured (disk for tests; unset or "pulseaudio": a
// running sound server first, through backend/pulse), and SDL's dummy driver when no real
// device opens, so the mix keeps its pace.
// Does not: choose among devices, record, or reopen on hot-unplug.
#pragma once
#include "platform/backend/backend.h"

namespace platform::sdl {

// Opens the device and starts pulling; returns the rate opened, or 0 when no driver, not even
// the dummy one, gives a device. Opening again first closes the previous device.
int openAudioDevice(int rate, AudioPull pull);
// Stops pulling; returns once the pull function is no longer running. Idempotent.
void closeAudioDevice();

// The device's buffer in frames (0 when closed): the longest a started sound waits for the
// device to ask for it (through a sound server, the effects stream's request).
int audioBufferFrames();
// Through a sound server, uncorks the lane's stream if the quiet corked it; nothing otherwise.
void resumeAudio(AudioLane lane);
// The most frames the device pulls of the lane at once (0 when closed).
int longestPull(AudioLane lane);
// The driver that opened the device ("pulseaudio", "alsa", "disk", "dummy"), empty when closed.
const char* audioDriverName();

}  // namespace platform::sdl
