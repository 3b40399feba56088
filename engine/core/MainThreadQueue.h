#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from background threads (sockets, HTTP transfers, audio) to the main thread.
// Any thread may post; only the frame loop drains, so every callback runs on the main thread.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void post(Task task);

    // Runs every task posted before the call, in posting order. Tasks posted while draining
    // run on the next drain, so a task that re-posts itself cannot stall a frame.
    // Returns the number of tasks run.
    std::size_t drain();

    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

} // namespace engine
