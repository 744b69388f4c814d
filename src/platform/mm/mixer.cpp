// The mix: a fixed table of source slots that the audio thread walks without taking a lock, a
// float accumulator of the thread's own, and a soft limiter on the way to 16 bits.
//
// Sources are added and removed on other threads while the device pulls. A slot is published
// only after its function is in place, and removal waits for the slot's busy count to fall to
// zero, so removeSource can promise the source is never called again without the audio thread
// ever waiting on anyone. (So a source must not remove itself: it would wait on its own pass.)
// With all sixteen slots taken addSource answers 0 and the source stays silent.
//
// A device with one stream is closed while nothing sounds. The audio thread only notices the
// quiet and asks; a small closer thread (asleep otherwise) closes the device, since a device
// cannot be closed from its own callback. wake() and the closer agree through the activity count: the closer
// announces the closing (openNow false) before it looks at the count one last time, and wake()
// counts before it looks at openNow, so a sound started at that moment either stops the
// closing or finds the device closed and opens it again. A device that pulls the lanes apart
// is not closed: each lane's pull answers false once the lane has been quiet for its hold, the
// device pauses that stream, and wake() for the lane resumes it.
#include "platform/mm/mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/trace.h"
#include "platform/kernel/service_reset.h"

namespace platform::mixer {
namespace {

constexpr int kMaxSources = 16;
// A device's request is mixed in one pass, so each source sees the request whole: the
// synthesizer's clock takes a request's start and length for where the output stands (a long
// one cut into short passes would look like a clock that stops between requests). The sum is
// gathered in a buffer of the pulling thread's own, grown only when a request is longer than any
// before it.
constexpr int kReservedFrames = 1024;

enum SlotState : int { Free = 0, Filling = 1, Active = 2, Removing = 3 };

struct Slot {
    std::atomic<int> state{Free};
    std::atomic<int> busy{0};  // audio passes currently inside this slot
    std::atomic<int> id{0};
    Source source;             // written only while the state is Free/Filling/Removing
    AudioLane lane = AudioLane::Effects;  // likewise
};

// Never destroyed, for the same reason the sources it calls are not: a device thread may pull
// while the process exits.
std::array<Slot, kMaxSources>& slots() {
    static auto* table = new std::array<Slot, kMaxSources>;
    return *table;
}
std::atomic<int> nextGeneration{1};

std::mutex deviceMutex;
bool deviceTried = false;
bool deviceOpen = false;
// Set as the process ends, before the backend is destroyed: the closer thread, which is never
// joined, must not reach for a backend that is gone.
bool processEnding = false;
bool closedForQuiet = false;           // the quiet closed it: wake() opens it again
std::atomic<bool> openNow{false};      // deviceOpen, for wake() to read without the lock
std::atomic<uint64_t> activity{0};     // wake() calls so far
// Device threads, by AudioLane: frames in which nothing of the lane sounded (wake() sets a lane
// back), and how many the lane holds before it counts as quiet.
std::atomic<int> quietFrames[3] = {0, 0, 0};
constexpr int kHoldFrames[3] = {kQuietFrames, kEffectsHoldFrames, kMusicHoldFrames};
std::atomic<int> musicPullFrames{0};   // the open device's longest pull of the music
std::atomic<float> volume{1.0f};       // the whole mix's level, 0..1 (setVolume)

// Never destroyed: the closer thread waits on it until the process ends.
struct Closer {
    std::mutex mutex;
    std::condition_variable wake;
    bool asked = false;    // under mutex, with the activity count seen then
    uint64_t askedAt = 0;
};
Closer& closer() {
    static auto* instance = new Closer;
    return *instance;
}

// Transparent below the knee; above it the level bends smoothly towards full scale, so the
// effects and the synthesizer peaking together are squeezed rather than clipped hard.
constexpr float kKnee = 0.8f;

inline float softLimit(float x) {
    constexpr float kRoom = 1.0f - kKnee;
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + kRoom * std::tanh((a - kKnee) / kRoom);
    return x < 0 ? -bent : bent;
}

inline int16_t toS16(float x) {
    float y = softLimit(x) * 32767.0f;
    if (y > 32767.0f) y = 32767.0f;
    if (y < -32768.0f) y = -32768.0f;
    return static_cast<int16_t>(std::lrint(y));
}

// Returns whether any source of the lane may still sound.
bool mix(AudioLane lane, int16_t* out, int frames) {
    if (frames <= 0) return false;
    thread_local std::vector<float> sum(2 * kReservedFrames);
    if (sum.size() < 2 * size_t(frames)) sum.resize(2 * size_t(frames));
    float* acc = sum.data();
    std::fill_n(acc, 2 * frames, 0.0f);
    bool sounding = false;
    for (Slot& slot : slots()) {
        // Most slots are free: a plain look skips them without the two read-modify-writes. A
        // slot being filled meanwhile is heard from the next pass.
        if (slot.state.load(std::memory_order_relaxed) == Free) continue;
        // The lane is read only while the slot is Active; a slot of the other lane being
        // refilled is skipped or mixed by the state check below like any other.
        // The busy count goes up before the state is read; removeSource changes the state
        // before it reads the count. With both sequentially consistent, one of them sees the
        // other, so a source is either skipped or waited for.
        slot.busy.fetch_add(1);
        if (slot.state.load() == Active && (lane == AudioLane::Both || slot.lane == lane) && slot.source(acc, frames))
            sounding = true;
        slot.busy.fetch_sub(1);
    }
    const int n = frames * 2;
    if (const float level = volume.load(std::memory_order_relaxed); level < 1.0f)
        for (int i = 0; i < n; ++i) acc[i] *= level;
    float loudest = 0;
    for (int i = 0; i < n; ++i) loudest = std::max(loudest, std::fabs(acc[i]));
    if (loudest <= kKnee) {
        // The usual case: nothing to bend, a straight scale that the compiler vectorises.
        for (int i = 0; i < n; ++i) {
            float y = acc[i] * 32767.0f;
            out[i] = static_cast<int16_t>(y + (y >= 0 ? 0.5f : -0.5f));
        }
        return sounding;
    }
    for (int i = 0; i < n; ++i) out[i] = toS16(acc[i]);
    return sounding;
}

void closerLoop() {
    Closer& c = closer();
    std::unique_lock lock(c.mutex);
    for (;;) {
        c.wake.wait(lock, [&] { return c.asked; });
        c.asked = false;
        const uint64_t seen = c.askedAt;
        lock.unlock();
        {
            std::lock_guard device(deviceMutex);
            if (processEnding) return;
            if (deviceOpen && backend().audioMayCloseWhenQuiet()) {
                openNow.store(false);
                if (activity.load() == seen) {
                    backend().closeAudio();  // waits for the device thread's last pass
                    deviceOpen = false;
                    closedForQuiet = true;
                } else {
                    openNow.store(true);
                }
            }
        }
        lock.lock();
    }
}

// A device thread: mixes the lane, and answers false once it has been quiet for its hold. For a
// device with one stream the end of the hold also asks for the close.
bool pullFromDevice(AudioLane lane, int16_t* out, int frameCount) {
    const uint64_t seen = activity.load();
    std::atomic<int>& quiet = quietFrames[int(lane)];
    if (mix(lane, out, frameCount)) {
        quiet.store(0, std::memory_order_relaxed);
        return true;
    }
    const int hold = kHoldFrames[int(lane)];
    const int before = quiet.load(std::memory_order_relaxed);
    if (before >= hold) return false;  // over already (and for one stream, the close asked)
    quiet.store(before + frameCount, std::memory_order_relaxed);
    if (before + frameCount < hold) return true;
    if (lane != AudioLane::Both) return false;
    Closer& c = closer();
    {
        std::lock_guard lock(c.mutex);
        c.asked = true;
        c.askedAt = seen;
    }
    c.wake.notify_one();
    return false;
}

// Under deviceMutex.
bool openDevice() {
    static std::thread* closerThread = [] {
        // Registered after the backend was chosen, so it runs before the backend's destruction.
        std::atexit([] {
            std::lock_guard lock(deviceMutex);
            processEnding = true;
            openNow.store(false);  // wake() no longer reaches for the backend
        });
        return new std::thread(closerLoop);  // lives as long as the process
    }();
    (void)closerThread;
    // Before the device thread exists.
    for (auto& quiet : quietFrames) quiet.store(0, std::memory_order_relaxed);
    trace::mark("opening the sound output");
    deviceOpen = backend().openAudio(kRate, pullFromDevice) != 0;
    trace::mark(deviceOpen ? "sound output open" : "no sound output: playing silently");
    musicPullFrames.store(deviceOpen ? backend().audioLongestPull(AudioLane::Music) : 0);
    openNow.store(deviceOpen);
    return deviceOpen;
}

void forgetDevice() {
    std::lock_guard lock(deviceMutex);
    openNow.store(false);
    if (deviceOpen && hasBackend()) backend().closeAudio();
    deviceOpen = false;
    deviceTried = false;
    closedForQuiet = false;
}

// A test's backend is a new one: let the next start() ask it again.
ServiceReset resetHook([] {
    forgetDevice();
    volume.store(1.0f);
});

}  // namespace

int addSource(Source source, AudioLane lane) {
    for (int i = 0; i < kMaxSources; ++i) {
        Slot& slot = slots()[i];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Filling)) continue;
        slot.source = std::move(source);
        slot.lane = lane == AudioLane::Music ? AudioLane::Music : AudioLane::Effects;
        int generation = nextGeneration.fetch_add(1) & 0xFFFFFF;
        int id = (generation << 4 | i) + 1;  // never 0
        slot.id.store(id);
        slot.state.store(Active);
        return id;
    }
    return 0;  // every slot is taken: the source stays silent
}

void removeSource(int id) {
    if (id <= 0) return;
    int index = (id - 1) & (kMaxSources - 1);
    Slot& slot = slots()[index];
    if (slot.id.load() != id) return;
    int expected = Active;
    if (!slot.state.compare_exchange_strong(expected, Removing)) return;
    while (slot.busy.load() != 0) std::this_thread::yield();
    slot.source = nullptr;
    slot.id.store(0);
    slot.state.store(Free);
}

bool start() {
    std::lock_guard lock(deviceMutex);
    if (deviceTried) return deviceOpen;
    deviceTried = true;
    if (!hasBackend()) {
        deviceTried = false;  // too early: try again once a backend is there
        return false;
    }
    return openDevice();
}

void stop() { forgetDevice(); }

void setVolume(float level) { volume.store(std::clamp(level, 0.0f, 1.0f)); }
float currentVolume() { return volume.load(); }

void wake(AudioLane lane) {
    activity.fetch_add(1);
    if (lane != AudioLane::Both) quietFrames[int(lane)].store(0, std::memory_order_relaxed);
    if (openNow.load()) {
        backend().resumeAudio(lane);
        return;
    }
    std::lock_guard lock(deviceMutex);
    if (processEnding || !closedForQuiet || !hasBackend()) return;
    closedForQuiet = false;
    openDevice();
}

bool deviceIsOpen() { return openNow.load(); }

int longestMusicPull() { return musicPullFrames.load(); }

void render(int16_t* out, int frameCount) { mix(AudioLane::Both, out, frameCount); }

bool renderLane(AudioLane lane, int16_t* out, int frameCount) { return mix(lane, out, frameCount); }

}  // namespace platform::mixer
