#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace realtime {

// Work handed from the I/O thread to the thread that calls drain() (the game's main
// thread, once per frame).
class CallbackQueue {
public:
    void push(std::function<void()> callback)
    {
        std::lock_guard lock(mutex_);
        callbacks_.push_back(std::move(callback));
    }

    // Runs what was queued before the call, in order; callbacks queued while it runs
    // wait for the next drain. Returns how many ran.
    int drain()
    {
        std::deque<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(callbacks_);
        }
        for (auto& callback : ready)
            callback();
        return static_cast<int>(ready.size());
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        callbacks_.clear();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> callbacks_;
};

} // namespace realtime
