// The audio device through a PulseAudio server (PulseAudio itself, or PipeWire's pulse service),
// spoken to directly with libpulse rather than through SDL.
//
// Why not SDL's pulse driver: SDL 2.26 asks for a server buffer as long as one of its own
// buffers and then iterates the pulse main loop at every request the server makes, about every
// 2.9 ms; measured on a null sink, the music cost 5-6 % of a core there against 3 % with no
// server at all, nearly all of the difference in the wakes.
//
// Why two streams: a sound effect must be heard within about 30 ms of being started, so its
// stream asks for data in short requests, and every request wakes the audio thread twice (at 86
// requests a second, about 1.2 % of a core). The music needs no such haste: its notes are sent
// ahead of time anyway. So the effects play on a short stream that is corked once they have been
// quiet for a moment, and the music on a stream of its own with a long buffer, woken about ten
// times a second; the server adds the two. Each lane keeps its own level under full scale (the
// effects peak near half of it, the music near a third), so the sum does not clip.
//
// The effects' requests (bench/stream_latency.sh, null sinks): a stream of kLatencyMs plays its
// newest sample 16-28 ms after it is written through PulseAudio whether it asks 512 or 256
// frames at a time; through PipeWire's pulse service 17-36 ms asking 512, 13-27 ms asking 256.
// The first sound after a quiet is quicker still: the corked stream's silence was dropped, so
// nothing plays ahead of it.
//
// Implements: the two playback streams on one connection, signed 16-bit stereo at the mix's rate
//   (the null sink's and PulseAudio's default format; a server at another rate converts on its
//   side, not here); a stream corked while its lane is quiet (the pull says so) and uncorked by
//   resume().
//   A server that goes (killed, restarted with the desktop's audio, a session begun anew) is
//   noticed by its connection failing; until it is back the lanes are pulled at the real pace
//   into nothing, as a device with no speakers would (the music goes on where it is, a quiet
//   lane is not pulled), and the server is sought again as at the open (PULSE_SERVER, the
//   runtime folder's socket, read afresh each time), first after kFirstRetryMs, then at longer
//   intervals up to kLongestRetryMs. Found, both streams are made anew and play on.
// Does not: choose a sink, follow a moved stream, or start a server (no autospawn).
#pragma once
#include "platform/backend/backend.h"

namespace platform::pulse {

constexpr int kLatencyMs = 28;        // effects: from a sound started to its first sample at the sink
constexpr int kRequestFrames = 256;   // effects: frames rendered per wake (5.8 ms at 44.1 kHz)
constexpr int kMusicRequestFrames = 4096;  // music: frames per wake (93 ms)
constexpr int kMusicBufferFrames = 6144;   // music: kept in the server's buffer (139 ms)
constexpr int kFirstRetryMs = 250;         // a lost server: the first try to reach it again
constexpr int kLongestRetryMs = 2000;      // the tries after it, twice as far apart each, up to this
constexpr int kStandInFrames = 2048;       // a lost server: frames of each lane pulled per wake
constexpr int kConnectTimeoutMs = 5000;    // a server that takes the socket but never answers

// Connects to the user's server (PULSE_SERVER or the default socket) and starts pulling both
// lanes; returns the rate opened, or 0 when there is no server to talk to (nothing is left
// running).
int openDevice(int rate, AudioPull pull);
// Stops pulling and disconnects; returns once the pull function is no longer running.
void closeDevice();
bool isOpen();
// Whether the open device's streams stand on a server now (false while a lost one is sought).
bool isConnected();

// Any thread but the audio thread: uncorks the lane's stream if its quiet corked it.
void resume(AudioLane lane);
// Whether the lane's stream is corked for its quiet now.
bool isPaused(AudioLane lane);
// The most frames one request of the lane's stream can ask for (the server's whole buffer for
// it); 0 when closed.
int longestPull(AudioLane lane);

}  // namespace platform::pulse
