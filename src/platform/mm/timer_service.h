// The multimedia timer service inside: the one timer thread and its timers. For mmtimer.cpp,
// which serves timeSetEvent and timeKillEvent with it, and for the testing library, which
// drives it on the test clock; the program sees only win32/mm.h.
#pragma once
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/win32.h"

namespace platform::mmtimer {

constexpr uint64_t kStallMicros = 200'000;

class TimerService {
public:
    UINT set(UINT delayMs, LPTIMECALLBACK callback, DWORD_PTR user, bool periodic) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            threadId_ = thread_.get_id();
        }
        UINT id = nextId_++;
        if (nextId_ == 0) nextId_ = 1;
        timers_[id] = Timer{uint64_t(delayMs) * 1000, clock::nowMicros() + uint64_t(delayMs) * 1000, callback, user, periodic};
        changed();
        return id;
    }

    bool kill(UINT id) {
        std::unique_lock lock(mutex_);
        bool found = timers_.erase(id) > 0;
        if (found) changed();
        if (id != 0 && std::this_thread::get_id() != threadId_) idle_.wait(lock, [&] { return running_ != id; });
        return found;
    }

    bool skip(UINT id, UINT periods) {
        std::lock_guard lock(mutex_);
        auto it = timers_.find(id);
        if (it == timers_.end() || !it->second.periodic) return false;
        it->second.deadline += uint64_t(periods) * it->second.periodMicros;
        changed();
        return true;
    }

    void killAll() {
        std::unique_lock lock(mutex_);
        timers_.clear();
        changed();
        if (std::this_thread::get_id() != threadId_) idle_.wait(lock, [&] { return running_ == 0; });
        periods_ = 0;
    }

    void beginPeriod() {
        std::lock_guard lock(mutex_);
        periods_++;
    }
    bool endPeriod() {
        std::lock_guard lock(mutex_);
        if (periods_ == 0) return false;
        periods_--;
        return true;
    }
    int periods() {
        std::lock_guard lock(mutex_);
        return periods_;
    }
    uint64_t callbacks() {
        std::lock_guard lock(mutex_);
        return callbacks_;
    }

    // On the test clock: moves it on by 'us', stopping at each deadline on the way, and returns
    // once every callback due by then has run. Defined in the testing library (test_timers.cpp).
    void advance(uint64_t us);

private:
    struct Timer {
        uint64_t periodMicros;
        uint64_t deadline;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        bool periodic;
    };

    std::map<UINT, Timer>::iterator earliest() {
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (best == timers_.end() || it->second.deadline < best->second.deadline) best = it;
        return best;
    }
    bool dueAt(uint64_t now) {
        for (auto& [id, timer] : timers_)
            if (timer.deadline <= now) return true;
        return false;
    }
    // The timer thread looks at its timers again (called with mutex_ held).
    void changed() {
        generation_++;
        wake_.notify_all();
        if (clock::usingTestClock()) clock::cancelWaits();
    }
    void waitIdle(std::unique_lock<std::mutex>& lock) {
        idle_.wait(lock, [&] { return running_ == 0 && !dueAt(clock::nowMicros()); });
    }

    void run() {
        pthread_setname_np(pthread_self(), "tw-mmtimer");
        // Music keeps time best in a real-time class; where the user may not have one (no
        // rtprio limit granted), the call fails and the thread keeps the normal class.
        sched_param param{};
        param.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        std::unique_lock lock(mutex_);
        for (;;) {
            auto it = earliest();
            if (it == timers_.end()) {
                idle_.notify_all();
                wake_.wait(lock);
                continue;
            }
            uint64_t now = clock::nowMicros();
            Timer& timer = it->second;
            if (now < timer.deadline) {
                idle_.notify_all();
                const uint64_t deadline = timer.deadline;
                if (!clock::usingTestClock()) {
                    // Set or killed timers notify wake_, so this one wait covers both.
                    wake_.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::microseconds(deadline - now));
                    continue;
                }
                // The test clock only moves when the test or a sleep moves it: wait on the clock.
                const uint64_t seen = generation_;
                lock.unlock();
                clock::waitUntilMicros(deadline, [&] {
                    std::lock_guard check(mutex_);
                    return generation_ != seen;
                });
                lock.lock();
                continue;
            }
            UINT id = it->first;
            LPTIMECALLBACK callback = timer.callback;
            DWORD_PTR user = timer.user;
            if (timer.periodic) {
                timer.deadline += timer.periodMicros;
                if (!clock::usingTestClock() && now > timer.deadline + kStallMicros) timer.deadline = now + timer.periodMicros;
            } else {
                timers_.erase(it);
            }
            running_ = id;
            callbacks_++;
            lock.unlock();
            callback(id, 0, user, 0, 0);
            lock.lock();
            running_ = 0;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // the timer thread waits here
    std::condition_variable idle_;  // callers wait here for a callback to finish
    std::map<UINT, Timer> timers_;
    UINT nextId_ = 1;
    UINT running_ = 0;
    uint64_t generation_ = 0;
    int periods_ = 0;
    uint64_t callbacks_ = 0;
    std::thread thread_;
    std::thread::id threadId_;
};

// The one service; never destroyed, since callbacks may still be due while the program's
// globals are torn down.
TimerService& service();

}  // namespace platform::mmtimer
