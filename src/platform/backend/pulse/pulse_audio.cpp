// The PulseAudio stream behind the SDL backend's audio device: a threaded pulse main loop whose
// one thread is the audio thread, woken by the server's requests for data.
#include "platform/backend/pulse/pulse_audio.h"

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace platform::pulse {
namespace {

struct Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    AudioPull pull;

    ~Connection() {
        if (loop) {
            pa_threaded_mainloop_lock(loop);
            if (stream) {
                pa_stream_set_write_callback(stream, nullptr, nullptr);
                pa_stream_disconnect(stream);
                pa_stream_unref(stream);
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

// Opened and closed by one thread at a time (the mixer holds its device lock around both).
std::unique_ptr<Connection> current;

void signalLoop(void* userdata) { pa_threaded_mainloop_signal(static_cast<Connection*>(userdata)->loop, 0); }
void onContextState(pa_context*, void* userdata) { signalLoop(userdata); }
void onStreamState(pa_stream*, void* userdata) { signalLoop(userdata); }

// The server's request: render exactly what it asks for, straight into its shared memory.
void onWrite(pa_stream* stream, size_t nbytes, void* userdata) {
    auto* self = static_cast<Connection*>(userdata);
    constexpr size_t kFrameBytes = 2 * sizeof(int16_t);
    while (nbytes >= kFrameBytes) {
        void* data = nullptr;
        size_t n = nbytes;
        if (pa_stream_begin_write(stream, &data, &n) < 0 || data == nullptr) return;
        n -= n % kFrameBytes;
        if (n == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        self->pull(static_cast<int16_t*>(data), int(n / kFrameBytes));
        if (pa_stream_write(stream, data, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        nbytes -= n;
    }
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
    if (ok) {
        c.stream = pa_stream_new(c.context, "Tintwell 4", &spec, nullptr);
        ok = c.stream != nullptr;
    }
    if (ok) {
        pa_stream_set_state_callback(c.stream, onStreamState, &c);
        pa_stream_set_write_callback(c.stream, onWrite, &c);
        // With the latency adjusted, tlength is the whole way from a write to the sink; minreq
        // is how much each request asks for, so how often the audio thread wakes.
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(kLatencyMs) * 1000, &spec));
        // The server's own start threshold is the whole tlength, which it may round past what it
        // asks for: the stream would wait for ever. The mix never ends, so it plays at once.
        attr.prebuf = 0;
        attr.minreq = uint32_t(kRequestFrames * pa_frame_size(&spec));
        attr.fragsize = uint32_t(-1);
        auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_NOT_MONOTONIC);
        ok = pa_stream_connect_playback(c.stream, nullptr, &attr, flags, nullptr, nullptr) == 0 &&
             waitFor(
                 c.loop, [&] { return pa_stream_get_state(c.stream); }, [](pa_stream_state_t s) { return s == PA_STREAM_READY; },
                 [](pa_stream_state_t s) { return !PA_STREAM_IS_GOOD(s); });
    }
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
    current = std::move(c);
    return rate;
}

void closeDevice() { current.reset(); }

bool isOpen() { return current != nullptr; }

}  // namespace platform::pulse
