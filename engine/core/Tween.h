#pragma once

#include "engine/core/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class TweenRunner;
class SequenceTween;

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every second loop plays backwards
    Incremental, // each loop goes on from where the previous one ended
};

enum class UpdateType {
    Scaled,   // follows the clock's time scale
    RealTime, // ignores it (a pause menu's animations run while the game stands still)
};

// A running animation, as the TweenRunner and the sequences see it. Concrete tweens (values
// of nodes and components, shakes, sequences) derive from it and supply two things: what to
// capture when the tween first runs (startup) and how to show a moment of one loop (render).
// This class keeps the time line: the delay, the loops, the callbacks and the end.
//
// A tween captures its start value when it first runs, after its delay, not when it is made.
// It ends in one of three ways:
// - it reaches its end (or complete() jumps there): onStepComplete, onComplete, then onKill;
// - kill(): onKill only;
// - its target or link is destroyed: it ends quietly, with no callback at all, at its next step.
// Once ended it releases its callbacks, so a callback that holds its own handle leaks nothing.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;
    static constexpr int InfiniteLoops = -1;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween();

    // Moves the tween on by the frame's time (scaled or real, as its update type says);
    // returns false once it has ended. The caller keeps the tween alive for the call (the
    // runner does: it removes nothing while it steps), since callbacks may drop every handle.
    bool advance(double deltaTime, double unscaledDeltaTime);
    // Jumps to the end, running the completion callbacks once. A tween with infinite loops has
    // no end and ignores this, as does a tween inside a sequence (the sequence drives it).
    void complete();
    // Stops where it is; only onKill runs.
    void kill();
    bool isActive() const { return active_; }

    // Settings. Delay and loops are fixed once the tween has started; ease and update type may
    // change at any time.
    void setEase(Ease ease, float overshoot = DefaultOvershoot, float period = 0);
    void setEase(EaseFunction curve);
    // loops: the number of times to play (1 = once), or InfiniteLoops.
    void setLoops(int loops, LoopType type = LoopType::Restart);
    void setDelay(double seconds);
    void setUpdate(UpdateType type) { updateType_ = type; }
    // Ends the tween quietly once this lifetime token expires (a component's or node's).
    void setLink(std::weak_ptr<void> lifetime);
    // The object the tween animates; set by whoever makes the tween.
    void setTarget(std::weak_ptr<void> lifetime);

    void pause() { playing_ = false; }
    void play() { playing_ = true; }
    bool isPlaying() const { return active_ && playing_; }

    // One loop, without the delay.
    double duration() const { return duration_; }
    // All loops (infinity for infinite loops).
    double fullDuration() const;
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    double delay() const { return delay_; }
    // Time played since the delay ended, over all loops.
    double elapsed() const { return position_; }
    int completedLoops() const;
    bool hasStarted() const { return started_; }
    bool isNested() const { return parent_ != nullptr; }
    TweenRunner* runner() const { return runner_; }

    // True while the target and the link (when set) are alive.
    virtual bool targetsAlive() const;
    // Whether this tween animates (or is linked to) the object with that lifetime token.
    bool isTargetOf(const std::weak_ptr<void>& lifetime) const;

    // Callbacks, run on the main thread during the step that reaches them.
    Callback onStart;        // when it first runs (after its delay)
    Callback onUpdate;       // after every step that moved it
    Callback onStepComplete; // at the end of each loop
    Callback onComplete;     // at the end of the last loop
    Callback onKill;         // when it ends, by completion or kill

protected:
    enum class Callbacks { Run, Skip };

    Tween(double duration, Ease defaultEase);

    // Captures what the tween starts from; false if the target cannot be read.
    virtual bool startup() = 0;
    // Shows the tween at `to` seconds into one loop (0 to duration), coming from `from`.
    // Backward loops of a yoyo pass decreasing times. `entering` says that the loop has just
    // begun at `from`, so that something placed exactly there is reached too.
    virtual void render(int loop, double from, double to, bool entering, Callbacks callbacks) = 0;
    // A restarting loop begins again: put everything back at its start.
    virtual void rewind() { }
    // The tween has ended: drop whatever it holds for others.
    virtual void release() { }

    float ease(float share) const;
    void setDuration(double seconds) { duration_ = seconds; }
    // A zero-length tween that has played (render shows its end, not its start).
    bool instantDone() const { return instantDone_; }
    // Ends with no callback, because what it animates is gone.
    void endQuietly();
    static void fire(const Callback& callback);

private:
    friend class TweenRunner;
    friend class SequenceTween;

    // Moves to a point of the whole time line (0 to fullDuration), showing it and running the
    // callbacks passed on the way.
    void goTo(double position, Callbacks callbacks);
    void goToInstant(Callbacks callbacks);
    bool begin(Callbacks callbacks);
    void renderLoop(int loop, double from, double to, bool entering, Callbacks callbacks);
    // Back to the very start, with no callbacks (a sequence restarting, or played backwards
    // past this tween).
    void resetToStart();
    bool reachedEnd() const;
    void finish();
    void releaseCallbacks();
    struct LoopPoint {
        int loop;
        double time;
    };
    LoopPoint split(double position) const;

    double duration_;
    double delay_ = 0;
    double delayLeft_ = 0;
    double position_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    UpdateType updateType_ = UpdateType::Scaled;
    Ease ease_;
    float overshoot_ = DefaultOvershoot;
    float period_ = 0;
    EaseFunction curve_;
    std::weak_ptr<void> target_;
    std::weak_ptr<void> link_;
    bool hasTarget_ = false;
    bool hasLink_ = false;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool rendered_ = false;
    bool instantDone_ = false;
    bool completeFired_ = false;
    TweenRunner* runner_ = nullptr;
    Tween* parent_ = nullptr;
};

} // namespace engine
