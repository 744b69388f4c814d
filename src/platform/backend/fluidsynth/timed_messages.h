// The synthesizer's messages on their way from the thread that sends them to the audio thread,
// each stamped with the output frame at which it is to take effect, and the clock that stamps them.
//
// Why: the synthesizer renders far more cheaply in long runs than in one short run per device
// request (each wake of the audio thread starts on cold caches), so it renders ahead of the
// device, a chunk at a time. A message cannot reach a chunk already rendered, so every message is
// played a fixed delay after it was sent, at its own frame within the chunk: the music is heard
// that much later, with its rhythm kept (closer, in fact, than rendering each request whole,
// which moved every note to the start of a request).
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::midi {

struct TimedMessage {
    int64_t frame = 0;    // output frame (of the synthesizer's own count) to apply it at
    uint8_t kind = 0;     // the status's upper half: 0x80 note off ... 0xE0 pitch bend
    uint8_t channel = 0;  // the synthesizer's channel (not always the MIDI channel)
    uint8_t d1 = 0, d2 = 0;
};

// One producer (the sender: the MIDI service calls a port from one thread at a time) and one
// consumer (the audio thread). Neither ever waits for the other.
class MessageQueue {
public:
    // False when full: the audio thread has not pulled for a long while (the device is closed or
    // failed), and a message that old would be stale when it did.
    bool push(const TimedMessage& message) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == kCapacity) return false;
        ring_[head % kCapacity] = message;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Consumer only: the oldest message, or null.
    const TimedMessage* front() const {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        return tail == head_.load(std::memory_order_acquire) ? nullptr : &ring_[tail % kCapacity];
    }
    void pop() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    bool empty() const { return front() == nullptr; }

private:
    static constexpr size_t kCapacity = 4096;
    std::array<TimedMessage, kCapacity> ring_{};
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

// Where the output stands in real time: the audio thread notes each pull (the frame it starts at,
// how many it takes, when), and a sender reads from that the frame that is leaving now. A small
// sequence lock keeps the three readings of one pull together.
class OutputClock {
public:
    void pulled(int64_t frame, int frames, uint64_t micros) {
        version_.fetch_add(1, std::memory_order_acq_rel);  // odd: being written
        frame_.store(frame, std::memory_order_relaxed);
        frames_.store(frames, std::memory_order_relaxed);
        micros_.store(micros, std::memory_order_relaxed);
        version_.fetch_add(1, std::memory_order_release);
    }
    // The frame that corresponds to 'micros': the last pull's start, moved on by the time since,
    // but never past the end of what that pull took (the next pull is late, not the clock early).
    int64_t frameAt(uint64_t micros, int rate) const {
        for (;;) {
            // Acquiring loads, so the second look at the version comes after all three.
            const uint32_t before = version_.load(std::memory_order_acquire);
            const int64_t frame = frame_.load(std::memory_order_acquire);
            const int frames = frames_.load(std::memory_order_acquire);
            const uint64_t at = micros_.load(std::memory_order_acquire);
            if ((before & 1) != 0 || version_.load(std::memory_order_relaxed) != before) continue;
            const int64_t since = micros > at ? int64_t((micros - at) * uint64_t(rate) / 1'000'000) : 0;
            return frame + (since < frames ? since : frames);
        }
    }

private:
    std::atomic<uint32_t> version_{0};
    std::atomic<int64_t> frame_{0};
    std::atomic<int> frames_{0};
    std::atomic<uint64_t> micros_{0};
};

}  // namespace platform::midi
