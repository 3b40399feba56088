#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

struct RoutineState {
    Routine::Handle handle;
    std::weak_ptr<void> owner;
    bool hasOwner = false;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

// Runs routines against a clock. Each step resumes every routine whose wait is over, in start
// order; a routine started during a step first waits for the next one. A routine ends when its
// body returns, when it is stopped, or when its owner's lifetime token expires.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) { }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine owned by nobody: it runs until it ends or is stopped.
    RoutineHandle start(Routine routine);
    // Starts a routine that ends quietly once the owner's token expires.
    RoutineHandle start(Routine routine, std::weak_ptr<void> owner);

    void step();
    void stopAll();
    // Stops every routine of this owner.
    void stopOwnedBy(const std::weak_ptr<void>& owner);

    std::size_t runningCount() const;
    const Clock& clock() const { return clock_; }

private:
    friend struct Routine::ChildAwaiter;
    RoutineHandle launch(Routine::Handle handle, std::weak_ptr<void> owner, bool hasOwner);
    void resume(RoutineState& state);
    bool isAwake(const RoutineState& state) const;
    static void finish(RoutineState& state);

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace engine
