#pragma once

#include "realtime/server/IoThreads.h"

#include <memory>
#include <vector>

namespace realtime {

// The server's I/O threads with the rooms' timers on another clock (a test's virtual
// one): a timer falls due when that clock says so, and its task then runs on the room's
// own thread while the clock's caller waits, so that what the task schedules in turn is
// known to the clock before it moves on.
class ClockedIoThreads : public IoThreads {
public:
    ClockedIoThreads(IoThreads& threads, Scheduler& clock);
    ~ClockedIoThreads() override;

    int count() const override { return threads_.count(); }
    int current() const override { return threads_.current(); }
    Scheduler& schedulerOf(int thread) override;
    void runOn(int thread, std::function<void()> task) override { threads_.runOn(thread, std::move(task)); }
    int pick() override { return threads_.pick(); }

private:
    class ThreadScheduler;

    IoThreads& threads_;
    std::vector<std::unique_ptr<ThreadScheduler>> schedulers_;
};

} // namespace realtime
