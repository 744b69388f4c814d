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
//
// The open device is a Device, which outlives its connections: the loop thread reports a failed
// connection to the device's watcher thread, which takes the dead connection down (its loop
// thread joined), pulls the lanes itself meanwhile and connects again. So the lanes are pulled by
// one thread at a time, always: the dead loop's thread has ended before the watcher pulls, and
// the watcher stops pulling before the new streams ask for data. Locks, always in this order:
// currentMutex, a device's linkMutex, a loop's lock, the device's watchMutex (which nothing holds
// while taking another).
#include "platform/backend/pulse/pulse_audio.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/kernel/trace.h"

namespace platform::pulse {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr size_t kFrameBytes = 2 * sizeof(int16_t);

struct Connection;
struct Device;

struct LaneStream {
    Connection* owner = nullptr;
    AudioLane lane = AudioLane::Effects;
    pa_stream* stream = nullptr;
    int longestPull = 0;                 // frames: the buffer the server gave the stream
    std::atomic<uint64_t> resumes{0};
    std::atomic<bool> paused{false};
};

struct Connection {
    Device* device = nullptr;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    LaneStream effects, music;
    AudioPull* pull = nullptr;
    bool established = false;  // under the loop's lock: both streams played; a failure now is a loss
    SteadyClock::time_point giveUpAt;

    LaneStream& lane(AudioLane which) { return which == AudioLane::Music ? music : effects; }

    ~Connection() {
        if (loop) {
            pa_threaded_mainloop_lock(loop);
            established = false;  // what follows is ours, not a lost server
            for (LaneStream* l : {&effects, &music}) {
                if (!l->stream) continue;
                pa_stream_set_write_callback(l->stream, nullptr, nullptr);
                pa_stream_set_state_callback(l->stream, nullptr, nullptr);
                pa_stream_disconnect(l->stream);
                pa_stream_unref(l->stream);
                l->stream = nullptr;  // a resume's answer still queued finds it gone
            }
            if (context) {
                pa_context_set_state_callback(context, nullptr, nullptr);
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

int laneIndex(AudioLane lane) { return lane == AudioLane::Music ? 1 : 0; }

struct Device {
    AudioPull pull;
    int rate = 0;
    int longestPull[2] = {0, 0};  // by laneIndex, as the first connection gave them

    std::mutex linkMutex;
    std::unique_ptr<Connection> link;  // null while a lost server is sought

    std::mutex watchMutex;
    std::condition_variable watchWake;
    bool lost = false;     // under watchMutex: the link's server is gone
    bool closing = false;  // under watchMutex
    std::atomic<bool> closingNow{false};
    std::thread watcher;

    // While the server is lost, the watcher's own quiet per lane, agreed with resume() through
    // the count as a stream's cork is.
    std::atomic<uint64_t> standInResumes[2] = {0, 0};
    std::atomic<bool> standInQuiet[2] = {false, false};
    std::vector<int16_t> scratch;

    ~Device() {
        {
            std::lock_guard lock(watchMutex);
            closing = true;
        }
        closingNow.store(true);
        watchWake.notify_all();
        if (watcher.joinable()) watcher.join();
        std::lock_guard lock(linkMutex);
        link.reset();
    }

    // The loop thread, under its lock: the connection's server is gone.
    void linkLost() {
        {
            std::lock_guard lock(watchMutex);
            lost = true;
        }
        watchWake.notify_all();
    }

    void resumeStandIn(AudioLane lane) {
        const int i = laneIndex(lane);
        standInResumes[i].fetch_add(1);
        if (!standInQuiet[i].exchange(false)) return;
        std::lock_guard lock(watchMutex);  // so the watcher's wait cannot miss it
        watchWake.notify_all();
    }

    void watch();
    bool seekServer();
    void pullStandIn(AudioLane lane);
};

// Opened and closed by one thread at a time (the mixer holds its device lock around both);
// resume() comes from any thread, so all of them hold currentMutex.
std::mutex currentMutex;
std::unique_ptr<Device> current;

void operationDone(pa_operation* op) {
    if (op) pa_operation_unref(op);
}

void signalLoop(Connection& c) { pa_threaded_mainloop_signal(c.loop, 0); }

// The loop thread: the context or a stream changed state. While connecting that wakes the wait;
// once both streams have played, a failure of either is the server lost. A stream the server
// ends (its sink input killed) counts as the whole connection lost: both streams are made again,
// the lanes never apart.
void stateChanged(Connection& c, bool good) {
    signalLoop(c);
    if (c.established && !good) {
        c.established = false;
        c.device->linkLost();
    }
}
void onContextState(pa_context* context, void* userdata) {
    stateChanged(*static_cast<Connection*>(userdata), PA_CONTEXT_IS_GOOD(pa_context_get_state(context)));
}
void onStreamState(pa_stream* stream, void* userdata) {
    stateChanged(*static_cast<Connection*>(userdata), PA_STREAM_IS_GOOD(pa_stream_get_state(stream)));
}

// While a connection is being made the loop's thread looks in on the waiting thread every 100
// ms, so that a server that never answers, or a device being closed, ends the wait.
void onConnectTick(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* userdata) {
    signalLoop(*static_cast<Connection*>(userdata));
    timeval next;
    api->time_restart(event, pa_timeval_add(pa_gettimeofday(&next), 100 * 1000));
}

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
        sounding = (*l.owner->pull)(l.lane, static_cast<int16_t*>(data), int(n / kFrameBytes));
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

// Under the loop's lock: waits for the context or the stream to settle; false when it failed,
// took too long or the device is closing.
template <typename GetState, typename IsGood, typename IsBad>
bool waitFor(Connection& c, GetState state, IsGood good, IsBad bad) {
    for (;;) {
        auto s = state();
        if (good(s)) return true;
        if (bad(s)) return false;
        if (SteadyClock::now() >= c.giveUpAt || (c.device && c.device->closingNow.load())) return false;
        pa_threaded_mainloop_wait(c.loop);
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
            c, [&] { return pa_stream_get_state(l.stream); }, [](pa_stream_state_t s) { return s == PA_STREAM_READY; },
            [](pa_stream_state_t s) { return !PA_STREAM_IS_GOOD(s); });
    if (!ready) return false;
    const pa_buffer_attr* given = pa_stream_get_buffer_attr(l.stream);
    l.longestPull = int((given ? given->tlength : attr.tlength) / kFrameBytes);
    return true;
}

// A fresh context each time, so the server is looked for as at the first open: PULSE_SERVER
// and the runtime folder's socket are read again.
bool connect(Connection& c, int rate) {
    c.giveUpAt = SteadyClock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    c.loop = pa_threaded_mainloop_new();
    if (!c.loop) return false;
    pa_threaded_mainloop_set_name(c.loop, "tw-audio");
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(c.loop);
    c.context = pa_context_new(api, "Tintwell 4");
    if (!c.context) return false;
    pa_context_set_state_callback(c.context, onContextState, &c);
    // No autospawn: without a running server the program plays through SDL's drivers instead.
    if (pa_context_connect(c.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    pa_threaded_mainloop_lock(c.loop);
    if (pa_threaded_mainloop_start(c.loop) < 0) {
        pa_threaded_mainloop_unlock(c.loop);
        return false;
    }
    timeval first;
    pa_time_event* tick = api->time_new(api, pa_timeval_add(pa_gettimeofday(&first), 100 * 1000), onConnectTick, &c);
    bool ok = waitFor(
        c, [&] { return pa_context_get_state(c.context); }, [](pa_context_state_t s) { return s == PA_CONTEXT_READY; },
        [](pa_context_state_t s) { return !PA_CONTEXT_IS_GOOD(s); });
    pa_sample_spec spec{PA_SAMPLE_S16NE, uint32_t(rate), 2};
    ok = ok && connectLane(c, c.effects, AudioLane::Effects, "Sound effects", spec) &&
         connectLane(c, c.music, AudioLane::Music, "Music", spec);
    if (tick) api->time_free(tick);
    c.established = ok && c.device;
    pa_threaded_mainloop_unlock(c.loop);
    return ok;
}

// The watcher, while the server is lost: one lane's next frames, heard by nobody.
void Device::pullStandIn(AudioLane lane) {
    const int i = laneIndex(lane);
    if (standInQuiet[i].load()) return;
    const uint64_t seen = standInResumes[i].load();
    if (pull(lane, scratch.data(), kStandInFrames)) return;
    standInQuiet[i].store(true);
    if (standInResumes[i].load() != seen) standInQuiet[i].store(false);
}

// The watcher: until a server answers, pulls the lanes at the real pace and tries to connect at
// growing intervals. True once connected again, false when the device is closing.
bool Device::seekServer() {
    const auto pullEvery = std::chrono::microseconds(int64_t(kStandInFrames) * 1'000'000 / rate);
    auto retryIn = std::chrono::milliseconds(kFirstRetryMs);
    auto retryAt = SteadyClock::now() + retryIn;
    auto pullAt = SteadyClock::now();
    for (auto& quiet : standInQuiet) quiet.store(false);
    const auto anySounding = [this] { return !standInQuiet[0].load() || !standInQuiet[1].load(); };
    for (;;) {
        auto now = SteadyClock::now();
        if (now >= pullAt) {
            pullStandIn(AudioLane::Effects);
            pullStandIn(AudioLane::Music);
            // Behind by more than a wake (a slow try to connect): on from now, not in a burst.
            pullAt = now - pullAt > pullEvery ? now + pullEvery : pullAt + pullEvery;
        }
        if (now >= retryAt) {
            {
                std::lock_guard lock(watchMutex);
                lost = false;  // the new connection reports its own loss
            }
            auto c = std::make_unique<Connection>();
            c->device = this;
            c->pull = &pull;
            if (connect(*c, rate)) {
                std::lock_guard lock(linkMutex);
                link = std::move(c);
                trace::mark("sound server found again: the sound plays on");
                return true;
            }
            c.reset();
            retryIn = std::min(retryIn * 2, std::chrono::milliseconds(kLongestRetryMs));
            retryAt = SteadyClock::now() + retryIn;
        }
        std::unique_lock lock(watchMutex);
        const bool pulling = anySounding();
        watchWake.wait_until(lock, pulling ? std::min(pullAt, retryAt) : retryAt,
                             [&] { return closing || (!pulling && anySounding()); });
        if (closing) return false;
        if (!pulling && anySounding()) pullAt = SteadyClock::now();  // a quiet lane has a sound again
    }
}

void Device::watch() {
    for (;;) {
        {
            std::unique_lock lock(watchMutex);
            watchWake.wait(lock, [&] { return lost || closing; });
            if (closing) return;
        }
        trace::mark("sound server lost: quiet until it is back");
        {
            std::lock_guard lock(linkMutex);
            link.reset();  // joins the dead loop's thread: from here only this thread pulls
        }
        if (!seekServer()) return;
    }
}

}  // namespace

int openDevice(int rate, AudioPull pull) {
    closeDevice();
    if (!pull || rate <= 0) return 0;
    auto d = std::make_unique<Device>();
    d->pull = std::move(pull);
    d->rate = rate;
    d->scratch.resize(2 * size_t(kStandInFrames));
    auto c = std::make_unique<Connection>();
    c->device = d.get();
    c->pull = &d->pull;
    if (!connect(*c, rate)) return 0;  // the destructors take down what was set up
    d->longestPull[0] = c->effects.longestPull;
    d->longestPull[1] = c->music.longestPull;
    d->link = std::move(c);
    d->watcher = std::thread([device = d.get()] { device->watch(); });
    std::lock_guard lock(currentMutex);
    current = std::move(d);
    return rate;
}

void closeDevice() {
    std::unique_ptr<Device> closing;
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

bool isConnected() {
    std::lock_guard lock(currentMutex);
    if (!current) return false;
    std::lock_guard link(current->linkMutex);
    if (!current->link) return false;
    std::lock_guard watch(current->watchMutex);
    return !current->lost;
}

void resume(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    if (!current) return;
    Device& d = *current;
    d.resumeStandIn(lane);
    std::lock_guard link(d.linkMutex);
    if (!d.link) return;
    LaneStream& l = d.link->lane(lane);
    l.resumes.fetch_add(1);
    if (!l.paused.exchange(false)) return;
    pa_threaded_mainloop_lock(d.link->loop);
    if (l.stream) {
        operationDone(pa_stream_cork(l.stream, 0, nullptr, nullptr));
        pa_mainloop_api_once(pa_threaded_mainloop_get_api(d.link->loop), writeAfterResume, &l);
    }
    pa_threaded_mainloop_unlock(d.link->loop);
}

bool isPaused(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    if (!current) return false;
    std::lock_guard link(current->linkMutex);
    if (!current->link) return current->standInQuiet[laneIndex(lane)].load();
    return current->link->lane(lane).paused.load();
}

int longestPull(AudioLane lane) {
    std::lock_guard lock(currentMutex);
    return current ? current->longestPull[laneIndex(lane)] : 0;
}

}  // namespace platform::pulse
