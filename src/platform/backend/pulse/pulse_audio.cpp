// The PulseAudio streams behind the SDL backend's audio device: a threaded pulse main loop whose
// one thread is the audio thread, woken by the server's requests for data, one stream per lane.
//
// Corking for the quiet, and resume() from another thread, agree through the lane's resume
// count: the write callback notes the count before it pulls, announces the pause (paused true)
// and corks only if the count is still the same; resume() counts first and uncorks whatever it
// finds paused. So a sound handed over while the pull ran either stops the cork or is uncorked
// for, never lost. resume() takes the loop's lock, which the callbacks hold, so its uncork
// always follows the cork it answers.
//
// A corked stream's buffer holds the silence written before the cork; it is dropped with the
// cork (a flush), so the next sound is not played behind it. The server asks to fill the emptied
// buffer while the stream is corked; that request waits, and resume() has the loop thread answer
// it right after the uncork, with the sound that woke the lane at its head.
#include "platform/backend/pulse/pulse_audio.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::pulse {
namespace {

constexpr size_t kFrameBytes = 2 * sizeof(int16_t);

struct Connection;

struct LaneStream {
    Connection* owner = nullptr;
    AudioLane lane = AudioLane::Effects;
    pa_stream* stream = nullptr;
    int longestPull = 0;                 // frames: the buffer the server gave the stream
    std::atomic<uint64_t> resumes{0};
    std::atomic<bool> paused{false};
};

struct Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    LaneStream effects, music;
    AudioPull pull;

    LaneStream& lane(AudioLane which) { return which == AudioLane::Music ? music : effects; }

    ~Connection() {
        if (loop) {
            pa_threaded_mainloop_lock(loop);
            for (LaneStream* l : {&effects, &music}) {
                if (!l->stream) continue;
                pa_stream_set_write_callback(l->stream, nullptr, nullptr);
                pa_stream_disconnect(l->stream);
                pa_stream_unref(l->stream);
                l->stream = nullptr;  // a resume's answer still queued finds it gone
            }
            if (context) {
                pa_context_disconnect(context);
                pa_context_unref(context);
            }
            pa_threaded_mainloop_unlock(loop);
            // Joins the loop's thread: once it returns no write callback runs any more.
            pa_threaded_mainloop_stop(loop);
            pa_threaded_mainloop_free(loop);
        }
    }
};

// Opened and closed by one thread at a time (the mixer holds its device lock around both);
// resume() comes from any thread, so all three hold currentMutex.
std::mutex currentMutex;
std::unique_ptr<Connection> current;

void operationDone(pa_operation* op) {
    if (op) pa_operation_unref(op);
}

void signalLoop(void* userdata) { pa_threaded_mainloop_signal(static_cast<Connection*>(userdata)->loop, 0); }
void onContextState(pa_context*, void* userdata) { signalLoop(userdata); }
void onStreamState(pa_stream*, void* userdata) { signalLoop(userdata); }

// Loop thread: the lane has been quiet for its hold; cork it unless a resume came meanwhile.
void pauseUnlessResumed(LaneStream& l, uint64_t seen) {
    l.paused.store(true);
    if (l.resumes.load() != seen) {
        l.paused.store(false);
        return;
    }
    operationDone(pa_stream_cork(l.stream, 1, nullptr, nullptr));
    operationDone(pa_stream_flush(l.stream, nullptr, nullptr));
}

// The server's request: render exactly what it asks for, straight into its shared memory. While
// corked the request waits for the resume.
void onWrite(pa_stream* stream, size_t nbytes, void* userdata) {
    auto& l = *static_cast<LaneStream*>(userdata);
    if (l.paused.load()) return;
    const uint64_t seen = l.resumes.load();
    bool sounding = true;
    while (nbytes >= kFrameBytes) {
        void* data = nullptr;
        size_t n = nbytes;
        if (pa_stream_begin_write(stream, &data, &n) < 0 || data == nullptr) return;
        n -= n % kFrameBytes;
        if (n == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        sounding = l.owner->pull(l.lane, static_cast<int16_t*>(data), int(n / kFrameBytes));
        if (pa_stream_write(stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        nbytes -= n;
    }
    if (!sounding) pauseUnlessResumed(l, seen);
}

// Loop thread, just after an uncork: answers the request that waited.
void writeAfterResume(pa_mainloop_api*, void* userdata) {
    auto& l = *static_cast<LaneStream*>(userdata);
    if (!l.stream || pa_stream_get_state(l.stream) != PA_STREAM_READY) return;
    const size_t writable = pa_stream_writable_size(l.stream);
    if (writable != size_t(-1) && writable > 0) onWrite(l.stream, writable, &l);
}

// Under the loop's lock: waits for the context or the stream to settle; false when it failed.
template <typename GetState, typename IsGood, typename IsBad>
bool waitFor(pa_threaded_mainloop* loop, GetState state, IsGood good, IsBad bad) {
    for (;;) {
        auto s = state();
        if (good(s)) return true;
        if (bad(s)) return false;
        pa_threaded_mainloop_wait(loop);
    }
}

// Under the loop's lock: the lane's playback stream, connected and ready.
bool connectLane(Connection& c, LaneStream& l, AudioLane lane, const char* name, const pa_sample_spec& spec) {
    l.owner = &c;
    l.lane = lane;
    l.stream = pa_stream_new(c.context, name, &spec, nullptr);
    if (!l.stream) return false;
    pa_stream_set_state_callback(l.stream, onStreamState, &c);
    pa_stream_set_write_callback(l.stream, onWrite, &l);
    const bool effects = lane == AudioLane::Effects;
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    // The effects: with the latency adjusted, tlength is the whole way from a write to the sink,
    // and minreq how much each request asks for, so how often the audio thread wakes. The
    // music: tlength is only what the server keeps of it, however the sink runs.
    attr.tlength = effects ? uint32_t(pa_usec_to_bytes(pa_usec_t(kLatencyMs) * 1000, &spec))
                           : uint32_t(kMusicBufferFrames * pa_frame_size(&spec));
    // The server's own start threshold is the whole tlength, which it may round past what it
    // asks for: the stream would wait for ever. The mix never ends, so it plays at once.
    attr.prebuf = 0;
    attr.minreq = uint32_t((effects ? kRequestFrames : kMusicRequestFrames) * pa_frame_size(&spec));
    attr.fragsize = uint32_t(-1);
    auto flags = pa_stream_flags_t(PA_STREAM_NOT_MONOTONIC | (effects ? PA_STREAM_ADJUST_LATENCY : 0));
    const bool ready =
        pa_stream_connect_playback(l.stream, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
        waitFor(
            c.loop, [&] { return pa_stream_get_state(l.stream); }, [](pa_stream_state_t s) { return s == PA_STREAM_READY; },
            [](pa_stream_state_t s) { return !PA_STREAM_IS_GOOD(s); });
    if (!ready) return false;
    const pa_buffer_attr* given = pa_stream_get_buffer_attr(l.stream);
    l.longestPull = int((given ? given->tlength : attr.tlength) / kFrameBytes);
    return true;
}

bool connect(Connection& c, int rate) {
    c.loop = pa_threaded_mainloop_new();
    if (!c.loop) return false;
    pa_threaded_mainloop_set_name(c.loop, "tw-audio");
    c.context = pa_context_new(pa_threaded_mainloop_get_api(c.loop), "Tintwell 4");
    if (!c.context) return false;
    pa_context_set_state_callback(c.context, onContextState, &c);
    // No autospawn: without a running server the program plays through SDL's drivers instead.
    if (pa_context_connect(c.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    pa_threaded_mainloop_lock(c.loop);
    if (pa_threaded_mainloop_start(c.loop) < 0) {
        pa_threaded_mainloop_unlock(c.loop);
        return false;
    }
    bool ok = waitFor(
        c.loop, [&] { return pa_context_get_state(c.context); }, [](pa_context_state_t s) { return s == PA_CONTEXT_READY; },
        [](pa_context_state_t s) { return !PA_CONTEXT_IS_GOOD(s); });
    pa_sample_spec spec{PA_SAMPLE_S16NE, uint32_t(rate), 2};
    ok = ok && connectLane(c, c.effects, AudioLane::Effects, "Sound effects", spec) &&
         connectLane(c, c.music, AudioLane::Music, "Music", spec);
    pa_threaded_mainloop_unlock(c.loop);
    return ok;
}

}  // namespace

int openDevice(int rate, AudioPull pull) {
    closeDevice();
    if (!pull || rate <= 0) return 0;
    auto c = std::make_unique<Connection>();
    c->pull = std::move(pull);
    if (!connect(*c, rate)) return 0;  // the destructor takes down what was set up
    std::lock_guard lock(currentMutex);
    current = std::move(c);
    return rate;
}

void closeDevice() {
    std::unique_ptr<Connection> closing;
    {
        std::lock_guard lock(currentMutex);
        closing = std::move(current);
    }
    // Taken down outside the lock: a resume() waiting for it finds nothing open.
    closing.reset();
}

bool isOpen() {
    std::lock_guard lock(currentMutex);
    return current != nullptr;
}

void resume(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    if (!current) return;
    LaneStream& l = current->lane(lane);
    l.resumes.fetch_add(1);
    if (!l.paused.exchange(false)) return;
    pa_threaded_mainloop_lock(current->loop);
    operationDone(pa_stream_cork(l.stream, 0, nullptr, nullptr));
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(current->loop), writeAfterResume, &l);
    pa_threaded_mainloop_unlock(current->loop);
}

bool isPaused(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    return current && current->lane(lane).paused.load();
}

int longestPull(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    return current ? current->lane(lane).longestPull : 0;
}

}  // namespace platform::pulse
