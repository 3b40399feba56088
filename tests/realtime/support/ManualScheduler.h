#pragma once

// A virtual clock for rooms: timers and posted tasks run only when a test moves the clock,
// on the test's own thread. Thread-safe, so that a real server's I/O threads may schedule
// while the test advances.
#include "realtime/server/Scheduler.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

namespace realtime::testing {

class ManualScheduler : public Scheduler {
public:
    Clock::time_point now() const override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }

    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        std::lock_guard lock(mutex_);
        TimerId id = next_++;
        timers_[id] = {now_ + delay, std::move(task)};
        return id;
    }

    void cancel(TimerId id) override
    {
        std::lock_guard lock(mutex_);
        timers_.erase(id);
    }

    void post(std::function<void()> task) override { schedule(std::chrono::milliseconds(0), std::move(task)); }

    // Moves the clock forward, running every timer that falls due on the way, in the order
    // of their due times (then of scheduling). Tasks run without the scheduler's lock held.
    void advance(std::chrono::milliseconds duration)
    {
        Clock::time_point target;
        {
            std::lock_guard lock(mutex_);
            target = now_ + duration;
        }
        while (true) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                auto due = timers_.end();
                for (auto it = timers_.begin(); it != timers_.end(); ++it)
                    if (it->second.due <= target && (due == timers_.end() || it->second.due < due->second.due))
                        due = it;
                if (due == timers_.end()) {
                    now_ = target;
                    return;
                }
                now_ = due->second.due;
                task = std::move(due->second.task);
                timers_.erase(due);
            }
            task();
        }
    }

    // Runs what is due now, such as posted tasks, without moving the clock.
    void runDue() { advance(std::chrono::milliseconds(0)); }

private:
    struct Timer {
        Clock::time_point due;
        std::function<void()> task;
    };
    mutable std::mutex mutex_;
    Clock::time_point now_{};
    TimerId next_ = 1;
    std::map<TimerId, Timer> timers_;
};

} // namespace realtime::testing
