#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace realtime {

using TimerId = std::uint64_t;

// Timers and deferred work for rooms. The server's implementation runs tasks on its
// I/O threads; tests use a manual one that advances a virtual clock.
class Scheduler {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Scheduler() = default;

    virtual Clock::time_point now() const = 0;
    // Runs `task` once after `delay`, on some thread of the scheduler. Never 0.
    virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    // After cancel returns, the task of that timer does not start any more.
    virtual void cancel(TimerId id) = 0;
    // Runs `task` soon, on some thread of the scheduler.
    virtual void post(std::function<void()> task) = 0;
};

} // namespace realtime
