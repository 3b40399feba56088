/*
 * Hands out one scheduler per I/O thread, all driven by a single outside clock. Times, timer ids
 * and cancellation go straight to that clock, while tasks are wrapped so that, once the clock
 * releases them, they run on the scheduler's own thread through runOn. The wrapped tasks watch a
 * flag the scheduler owns, and a task that finds the flag gone is dropped.
 */
#include "realtime/server/ClockedIoThreads.h"

#include <memory>

namespace realtime {

class ClockedIoThreads::ThreadScheduler : public Scheduler {
public:
    ThreadScheduler(IoThreads& threads, Scheduler& clock, int thread) : threads_(threads), clock_(clock), thread_(thread)
    {
    }
    ~ThreadScheduler() override { alive_.reset(); }

    Clock::time_point now() const override { return clock_.now(); }

    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        return clock_.schedule(delay, onThread(std::move(task)));
    }

    void cancel(TimerId id) override { clock_.cancel(id); }

    void post(std::function<void()> task) override { clock_.post(onThread(std::move(task))); }

private:
    std::function<void()> onThread(std::function<void()> task)
    {
        // The clock may outlive the server: what falls due after it is gone does nothing.
        return [alive = std::weak_ptr<bool>(alive_), &threads = threads_, thread = thread_, task = std::move(task)] {
            // The captured reference to the threads is used only after this check, since the
            // lambda does not keep the scheduler alive.
            if (alive.lock())
                threads.runOn(thread, task);
        };
    }

    IoThreads& threads_;
    Scheduler& clock_;
    const int thread_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

ClockedIoThreads::ClockedIoThreads(IoThreads& threads, Scheduler& clock) : threads_(threads)
{
    for (int i = 0; i < threads.count(); ++i)
        schedulers_.push_back(std::make_unique<ThreadScheduler>(threads, clock, i));
}

ClockedIoThreads::~ClockedIoThreads() = default;

Scheduler& ClockedIoThreads::schedulerOf(int thread)
{
    return *schedulers_.at(static_cast<std::size_t>(thread));
}

} // namespace realtime
