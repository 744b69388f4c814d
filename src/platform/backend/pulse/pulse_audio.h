// The audio device through a PulseAudio server (PulseAudio itself, or PipeWire's pulse service),
// spoken to directly with libpulse rather than through SDL.
//
// Why not SDL's pulse driver: SDL 2.26 asks for a server buffer as long as one of its own
// buffers and then iterates the pulse main loop at every request the server makes, about every
// 2.9 ms; measured on a null sink, the music cost 5-6 % of a core there against 3 % with no
// server at all, nearly all of the difference in the wakes. Here the stream asks for its data
// in requests of kRequestFrames and the audio thread wakes once a request, renders it straight
// into the server's shared memory and sleeps again.
//
// Implements: one playback stream, signed 16-bit stereo at the mix's rate (the null sink's and
//   PulseAudio's default format; a server at another rate converts on its side, not here), a
//   whole latency of at most kLatencyMs so a sound is heard within that of being started.
// Does not: choose a sink, follow a moved stream, reconnect after the server goes (the stream
//   then falls silent; the next open connects again), or start a server (no autospawn).
#pragma once
#include "platform/backend/backend.h"

namespace platform::pulse {

constexpr int kLatencyMs = 28;        // from a sound started to its first sample at the sink
constexpr int kRequestFrames = 512;   // frames rendered per wake (11.6 ms at 44.1 kHz)

// Connects to the user's server (PULSE_SERVER or the default socket) and starts pulling;
// returns the rate opened, or 0 when there is no server to talk to (nothing is left running).
int openDevice(int rate, AudioPull pull);
// Stops pulling and disconnects; returns once the pull function is no longer running.
void closeDevice();
bool isOpen();

}  // namespace platform::pulse
