#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;
struct RoutineState;

// A timed routine: a C++20 coroutine run by the scene's RoutineScheduler, one step a frame.
//
//     Routine blink(Ref<Node> light)
//     {
//         while (light) {
//             light->setActive(!light->activeSelf());
//             co_await wait(0.5);
//         }
//     }
//
// A Routine does nothing until it is started (Component::startRoutine or RoutineScheduler::start);
// it then runs at once up to its first co_await, like any other call.
class [[nodiscard]] Routine {
public:
    enum class WakeOn { Start, ScaledTime, RealTime, NextFrame, Condition, Child };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineState* state = nullptr;
        WakeOn wakeOn = WakeOn::Start;
        double wakeAt = 0;
        std::uint64_t wakeFrame = 0;
        std::function<bool()> condition;
        std::weak_ptr<RoutineState> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // co_await on another routine starts it under the same owner and resumes when it ends.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept { }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter { *this }; }
    ChildAwaiter operator co_await() & { return ChildAwaiter { *this }; }

    Handle release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) { }
    Handle handle_;
};

// Awaitables. Scaled waits follow the clock's time scale; real-time waits ignore it.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept { }
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept { }
};

inline WaitSeconds wait(double seconds) { return { seconds }; }
inline WaitRealSeconds waitReal(double seconds) { return { seconds }; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return { std::move(condition) }; }

// A started routine, as seen by whoever may stop it. Empty once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) { }

    bool isRunning() const;
    // Stops the routine before its next step; a routine may stop itself.
    void stop();
    explicit operator bool() const { return isRunning(); }

private:
    std::weak_ptr<RoutineState> state_;
};

// A list of running routines stopped together (the table keeps one and stops it between rounds).
class RoutineList {
public:
    void add(RoutineHandle handle);
    void stopAll();
    std::size_t runningCount() const;

private:
    std::vector<RoutineHandle> handles_;
};

} // namespace engine
