#pragma once

#include "realtime/server/Scheduler.h"

#include <functional>

namespace realtime {

// The server's I/O threads, numbered from 0. Each runs its own event loop; a room lives
// on one of them, with its members' connections.
class IoThreads {
public:
    virtual ~IoThreads() = default;

    virtual int count() const = 0;
    // The thread the caller runs on, or -1 when it is none of them.
    virtual int current() const = 0;
    // Timers and posted tasks that run on `thread`.
    virtual Scheduler& schedulerOf(int thread) = 0;
    // Runs `task` on `thread` and waits for it; at once when the caller is on it.
    // Never call it from one I/O thread for another: two threads waiting for each other
    // would never wake.
    virtual void runOn(int thread, std::function<void()> task) = 0;
    // A thread for work that comes from outside the I/O threads, taken in turn.
    virtual int pick() = 0;
};

} // namespace realtime
