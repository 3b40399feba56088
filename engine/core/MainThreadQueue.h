#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from background threads (sockets, HTTP transfers, audio) to the main thread.
// Any thread may post; only the frame loop drains, so every callback runs on the main thread.
// A frame loop waiting between frames is woken by a post, so the work need not wait for the
// next frame's tick.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);

    // Runs every task posted before the call, in posting order. Tasks posted while draining
    // run on the next drain, so a task that re-posts itself cannot stall a frame.
    // Returns the number of tasks run.
    std::size_t drain();

    bool empty() const;

    // Tells a frame loop waiting in waitUntil() that there is work for the main thread
    // elsewhere (another thread filled a queue of its own that a frame drains). post() wakes
    // it as well.
    void wake();
    // Waits until something is posted or wake() is called, or until the deadline. True when
    // woken by work; a post or wake from before the call counts once.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex mutex_;
    std::condition_variable signal_;
    bool signalled_ = false;
    std::vector<Task> pending_;
};

} // namespace engine
