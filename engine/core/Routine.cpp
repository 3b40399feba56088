/*
 * Runs coroutines in steps: launch() wraps a handle in a shared RoutineState, lists it and resumes
 * it once straight away. A co_await that suspends writes its wake condition into the promise;
 * step() later tests it with isAwake() and resumes the coroutine when it holds. The scheduler owns
 * the frame from launch on and destroys it in finish(), while a RoutineHandle has just a weak
 * reference and stops a routine by raising a flag.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>

namespace engine {

// Waits compare against a target time; the small slack absorbs the rounding of many added
// frame times, so that sixty frames of 1/60 s finish a one-second wait.
constexpr double TimeSlack = 1e-9;

// Rethrows the current exception to learn its type. Returning normally lets the coroutine reach
// its final suspend point, so resume() finds it done and finishes it like one that returned.
void Routine::promise_type::unhandled_exception()
{
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("routine ended by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("routine ended by an unknown exception");
    }
}

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) { }

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_)
        handle_.destroy();
}

// Returning false resumes the parent at once, which happens when there is nothing to run or the
// child has already ended. Otherwise the parent sleeps until the child's state is done.
bool Routine::ChildAwaiter::await_suspend(Handle parent)
{
    auto& promise = parent.promise();
    RoutineScheduler* scheduler = promise.scheduler;
    RoutineState* state = promise.state;
    // Releasing the handle passes the frame to the scheduler, so the child Routine object no
    // longer destroys it.
    Handle childHandle = child.release();
    if (!scheduler || !state || !childHandle) {
        if (childHandle)
            childHandle.destroy();
        return false;
    }
    RoutineHandle started = scheduler->launch(childHandle, state->owner, state->hasOwner);
    // The child may have finished within its first run; then the parent simply goes on.
    auto& childRoutines = scheduler->routines_;
    auto it = std::find_if(childRoutines.begin(), childRoutines.end(),
        [&](const auto& s) { return s->handle == childHandle && !s->done; });
    if (it == childRoutines.end() || !started.isRunning())
        return false;
    promise.wakeOn = WakeOn::Child;
    // The child stands behind its parent in the scheduler's list, so when it ends during a step
    // the parent goes on in the next one.
    promise.child = *it;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wakeOn = Routine::WakeOn::ScaledTime;
    // The target is fixed when the wait begins: at time 10, a wait of 0.5 ends once the clock
    // shows 10.5.
    p.wakeAt = (p.scheduler ? p.scheduler->clock().time() : 0) + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wakeOn = Routine::WakeOn::RealTime;
    p.wakeAt = (p.scheduler ? p.scheduler->clock().realTime() : 0) + seconds;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const
{
    auto& p = h.promise();
    p.wakeOn = Routine::WakeOn::NextFrame;
    // Suspended in frame 41, the routine wakes in frame 42 or later.
    p.wakeFrame = (p.scheduler ? p.scheduler->clock().frame() : 0) + 1;
}

void WaitUntil::await_suspend(Routine::Handle h)
{
    auto& p = h.promise();
    p.wakeOn = Routine::WakeOn::Condition;
    p.condition = std::move(condition);
}

bool RoutineHandle::isRunning() const
{
    auto state = state_.lock();
    return state && !state->done && !state->stopRequested;
}

void RoutineHandle::stop()
{
    if (auto state = state_.lock())
        state->stopRequested = true;
}

void RoutineList::add(RoutineHandle handle)
{
    // Dropping ended routines on each add keeps the list from growing with handles that no longer
    // matter.
    std::erase_if(handles_, [](const RoutineHandle& h) { return !h.isRunning(); });
    handles_.push_back(std::move(handle));
}

void RoutineList::stopAll()
{
    auto handles = std::move(handles_);
    handles_.clear();
    for (auto& handle : handles)
        handle.stop();
}

std::size_t RoutineList::runningCount() const
{
    return static_cast<std::size_t>(std::count_if(handles_.begin(), handles_.end(), [](const RoutineHandle& h) { return h.isRunning(); }));
}

RoutineScheduler::~RoutineScheduler()
{
    for (auto& state : routines_)
        finish(*state);
}

RoutineHandle RoutineScheduler::start(Routine routine)
{
    return launch(routine.release(), {}, false);
}

RoutineHandle RoutineScheduler::start(Routine routine, std::weak_ptr<void> owner)
{
    return launch(routine.release(), std::move(owner), true);
}

RoutineHandle RoutineScheduler::launch(Routine::Handle handle, std::weak_ptr<void> owner, bool hasOwner)
{
    if (!handle)
        return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = std::move(owner);
    state->hasOwner = hasOwner;
    // The promise needs both links before the first resume, because the awaiters read the clock
    // and the owner through them.
    handle.promise().scheduler = this;
    handle.promise().state = state.get();
    routines_.push_back(state);
    RoutineHandle result(state);
    resume(*state);
    return result;
}

// The running flag tells stopAll(), stopOwnedBy() and step() not to destroy a frame that is still
// executing. They leave the stop request set, and the frame is finished here once control has come
// back.
void RoutineScheduler::resume(RoutineState& state)
{
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.handle.done() || state.stopRequested)
        finish(state);
}

void RoutineScheduler::finish(RoutineState& state)
{
    if (state.handle) {
        // Destroying the frame runs the destructors of the routine's locals.
        auto handle = std::exchange(state.handle, nullptr);
        // The handle is already cleared and done is set before the frame goes, so a destructor
        // that reaches back into the scheduler cannot finish this routine twice.
        state.done = true;
        handle.destroy();
    }
    state.done = true;
}

bool RoutineScheduler::isAwake(const RoutineState& state) const
{
    const auto& p = state.handle.promise();
    switch (p.wakeOn) {
    case Routine::WakeOn::Start:
        return true;
    case Routine::WakeOn::ScaledTime:
        return clock_.time() + TimeSlack >= p.wakeAt;
    case Routine::WakeOn::RealTime:
        return clock_.realTime() + TimeSlack >= p.wakeAt;
    case Routine::WakeOn::NextFrame:
        return clock_.frame() >= p.wakeFrame;
    case Routine::WakeOn::Condition:
        // An empty condition counts as met; calling an empty std::function would throw.
        return !p.condition || p.condition();
    case Routine::WakeOn::Child: {
        auto child = p.child.lock();
        // An expired reference means the child has ended and its state has left the list.
        return !child || child->done;
    }
    }
    return true;
}

void RoutineScheduler::step()
{
    // Only the routines present when the step begins take part in it.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // The copied pointer keeps the state alive and valid even if the resumed routine starts
        // others and the vector reallocates.
        auto state = routines_[i];
        if (state->done)
            continue;
        if (state->stopRequested || (state->hasOwner && state->owner.expired())) {
            finish(*state);
            continue;
        }
        if (isAwake(*state))
            resume(*state);
    }
    // Routines stopped during the step end now; a destructor run by finishing may start
    // another routine, so the list is walked by index.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto state = routines_[i];
        if (!state->done && !state->running && state->stopRequested)
            finish(*state);
    }
    // Ended routines are removed after both walks, so the indices used above do not shift under
    // them.
    std::erase_if(routines_, [](const auto& s) { return s->done; });
}

void RoutineScheduler::stopAll()
{
    // All are flagged before the first frame is destroyed, so handles used by the destructors
    // already report every listed routine as stopped.
    for (auto& state : routines_)
        state->stopRequested = true;
    for (auto& state : routines_)
        if (!state->running)
            finish(*state);
}

void RoutineScheduler::stopOwnedBy(const std::weak_ptr<void>& owner)
{
    for (auto& state : routines_) {
        // Neither pointer ordering before the other means both share one control block. Unlike
        // comparing locked pointers, this still works after the owner has expired.
        if (state->hasOwner && !state->owner.owner_before(owner) && !owner.owner_before(state->owner)) {
            state->stopRequested = true;
            if (!state->running)
                finish(*state);
        }
    }
}

std::size_t RoutineScheduler::runningCount() const
{
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->done && !s->stopRequested; }));
}

} // namespace engine
