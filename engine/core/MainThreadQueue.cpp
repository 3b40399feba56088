/*
 * Passes tasks between threads through one vector and a wake flag, both guarded by the same mutex.
 * post() and wake() raise the flag, waitUntil() consumes it, and drain() takes the tasks without
 * touching it.
 */
#include "engine/core/MainThreadQueue.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace engine {

void MainThreadQueue::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(task));
        signalled_ = true;
    }
    signal_.notify_one();
}

void MainThreadQueue::wake()
{
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    signal_.notify_one();
}

bool MainThreadQueue::waitUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    bool woken = signal_.wait_until(lock, deadline, [this] { return signalled_; });
    signalled_ = false;
    return woken;
}

std::size_t MainThreadQueue::drain()
{
    std::vector<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch and running it after the lock is released lets a task call
        // post(), which would otherwise deadlock on the non-recursive mutex.
        tasks.swap(pending_);
    }
    for (auto& task : tasks) {
        // A failing task must not take the frame loop down with it.
        try {
            task();
        } catch (const std::exception& e) {
            spdlog::error("main-thread task failed: {}", e.what());
        } catch (...) {
            spdlog::error("main-thread task failed with an unknown exception");
        }
    }
    return tasks.size();
}

bool MainThreadQueue::empty() const
{
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

} // namespace engine
