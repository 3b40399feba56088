/*
 * Moves a tween along its time line and ends it. advance turns frame time into a new position,
 * goTo plays every loop between the old position and the new one through render, and finish or
 * endQuietly closes the tween. A position counts seconds over all loops, without the delay, and
 * split turns it into a loop and a time within that loop. Callbacks and render may end the tween
 * at any moment, so active_ is tested again before the work goes on.
 */
#include "engine/core/Tween.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

namespace engine {

// Positions are sums of many frame times; the slack absorbs their rounding, so that sixty
// frames of 1/60 s finish a one-second tween instead of leaving a sliver for a 61st frame.
constexpr double TimeSlack = 1e-9;

// A duration that is negative, infinite or NaN becomes 0, which makes the tween instant.
Tween::Tween(double duration, Ease defaultEase)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0), ease_(defaultEase)
{
}

Tween::~Tween() = default;

void Tween::setEase(Ease ease, float overshoot, float period)
{
    ease_ = ease;
    overshoot_ = overshoot;
    period_ = period;
    // ease() prefers a curve when there is one, so an old curve would hide the ease chosen here.
    curve_ = nullptr;
}

void Tween::setEase(EaseFunction curve)
{
    curve_ = std::move(curve);
}

void Tween::setLoops(int loops, LoopType type)
{
    if (started_) {
        spdlog::warn("tween loops cannot change once the tween has started; ignored");
        return;
    }
    if (loops == 0 || loops < InfiniteLoops) {
        spdlog::warn("tween loops of {} make no sense; playing once", loops);
        loops = 1;
    }
    if (loops == InfiniteLoops && parent_) {
        spdlog::warn("a tween inside a sequence cannot loop forever; playing once");
        loops = 1;
    }
    loops_ = loops;
    loopType_ = type;
}

void Tween::setDelay(double seconds)
{
    if (started_ || parent_) {
        spdlog::warn("a tween's delay is fixed once it has started or joined a sequence; ignored");
        return;
    }
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // delay_ keeps the setting, while advance counts delayLeft_ down.
    delayLeft_ = delay_;
}

void Tween::setLink(std::weak_ptr<void> lifetime)
{
    link_ = std::move(lifetime);
    // An expired token looks like one that was never set; the flag tells the two apart.
    hasLink_ = true;
}

void Tween::setTarget(std::weak_ptr<void> lifetime)
{
    target_ = std::move(lifetime);
    hasTarget_ = true;
}

double Tween::fullDuration() const
{
    // Tested before the loops, so that an instant tween with infinite loops has length 0, not
    // infinity.
    if (duration_ <= 0)
        return 0;
    if (loops_ < 0)
        return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

int Tween::completedLoops() const
{
    // At the end split still answers the last loop: three loops of 1 s at position 3 would count
    // as 2.
    if (reachedEnd())
        return loops_ < 0 ? 0 : loops_;
    return duration_ > 0 ? split(position_).loop : 0;
}

bool Tween::targetsAlive() const
{
    return !(hasTarget_ && target_.expired()) && !(hasLink_ && link_.expired());
}

bool Tween::isTargetOf(const std::weak_ptr<void>& lifetime) const
{
    // Compares owners rather than objects, which still works after the object has been destroyed.
    auto same = [&](const std::weak_ptr<void>& mine) { return !mine.owner_before(lifetime) && !lifetime.owner_before(mine); };
    return (hasTarget_ && same(target_)) || (hasLink_ && same(link_));
}

float Tween::ease(float share) const
{
    if (curve_) {
        // A curve of one's own must still start and end where the tween does.
        if (!(share > 0))
            return 0;
        if (share >= 1)
            return 1;
        return curve_(share);
    }
    return evaluateEase(ease_, share, overshoot_, period_);
}

void Tween::fire(const Callback& callback)
{
    if (!callback)
        return;
    // A copy runs, so that a callback may replace or release its own slot while it runs.
    Callback run = callback;
    run();
}

bool Tween::advance(double deltaTime, double unscaledDeltaTime)
{
    if (!active_)
        return false;
    // Comes before the pause test, so that a paused tween also ends when its target goes.
    if (!targetsAlive()) {
        endQuietly();
        return false;
    }
    if (!playing_)
        return true;
    double step = updateType_ == UpdateType::RealTime ? unscaledDeltaTime : deltaTime;
    if (!(step > 0))
        return true;
    if (delayLeft_ > 0) {
        delayLeft_ -= step;
        if (delayLeft_ > TimeSlack)
            return true;
        // The part of the frame beyond the delay is played at once: with 0.1 s left, a step of
        // 0.25 s plays 0.15 s. A step of 0 still goes on, to start the tween.
        step = delayLeft_ < 0 ? -delayLeft_ : 0;
        delayLeft_ = 0;
    }
    goTo(position_ + step, Callbacks::Run);
    if (!active_)
        return false;
    if (reachedEnd()) {
        finish();
        return false;
    }
    return true;
}

void Tween::complete()
{
    if (!active_)
        return;
    if (parent_) {
        spdlog::warn("complete() on a tween inside a sequence is ignored: the sequence drives it");
        return;
    }
    // Callbacks may drop the last handle; this reference keeps the tween alive until the call
    // returns.
    auto self = shared_from_this();
    if (!targetsAlive()) {
        endQuietly();
        return;
    }
    if (loops_ < 0 && duration_ > 0)
        return;
    delayLeft_ = 0;
    goTo(fullDuration(), Callbacks::Run);
    if (active_)
        finish();
}

void Tween::kill()
{
    if (!active_)
        return;
    if (parent_) {
        spdlog::warn("kill() on a tween inside a sequence is ignored: kill the sequence");
        return;
    }
    auto self = shared_from_this();
    // Once the target is gone, even an explicit kill runs no onKill.
    if (!targetsAlive())
        endQuietly();
    else
        finish();
}

bool Tween::begin(Callbacks callbacks)
{
    // Set before onStart runs, so that a callback which completes the tween does not begin it
    // twice.
    started_ = true;
    if (!targetsAlive() || !startup()) {
        endQuietly();
        return false;
    }
    if (callbacks == Callbacks::Run)
        fire(onStart);
    return active_;
}

// Needs a duration above 0. With three loops of 1 s, position 1 is loop 1 at time 0, but position
// 3 stays in loop 2 at time 1. The slack takes 0.9999999999 as loop 1 too, and the tiny negative
// time becomes 0.
Tween::LoopPoint Tween::split(double position) const
{
    if (loops_ > 0 && position >= duration_ * loops_ - TimeSlack)
        return { loops_ - 1, duration_ };
    double loop = std::floor((position + TimeSlack) / duration_);
    double time = position - loop * duration_;
    return { static_cast<int>(loop), time < 0 ? 0 : time };
}

bool Tween::reachedEnd() const
{
    if (duration_ <= 0)
        return instantDone_;
    // Needs no slack, because goTo sets a position this close to the end to exactly
    // fullDuration().
    return loops_ > 0 && position_ >= fullDuration();
}

void Tween::renderLoop(int loop, double from, double to, bool entering, Callbacks callbacks)
{
    // Odd loops are mirrored: with a duration of 2, going from 0.5 to 1.5 renders 1.5 to 0.5.
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1)
        render(loop, duration_ - from, duration_ - to, false, callbacks);
    else
        render(loop, from, to, entering, callbacks);
}

void Tween::goToInstant(Callbacks callbacks)
{
    // A zero-length tween has one moment: it plays all at once, whatever its loops.
    if (instantDone_)
        return;
    // Set before render, which can ask instantDone() whether to show the end, and before the
    // callbacks, so that a jump made from one of them does not play the tween again.
    instantDone_ = true;
    rendered_ = true;
    render(0, 0, 0, true, callbacks);
    if (!active_ || callbacks == Callbacks::Skip)
        return;
    fire(onUpdate);
    if (!active_ || completeFired_)
        return;
    completeFired_ = true;
    fire(onStepComplete);
    if (active_)
        fire(onComplete);
}

void Tween::goTo(double target, Callbacks callbacks)
{
    if (!active_ || (!started_ && !begin(callbacks)))
        return;
    if (duration_ <= 0) {
        goToInstant(callbacks);
        return;
    }
    const double full = fullDuration();
    if (!(target > 0))
        target = 0;
    if (target >= full - TimeSlack)
        target = full;

    auto [loop, time] = split(position_);
    const auto goal = split(target);
    const bool forward = target >= position_;
    bool entering = !rendered_;
    // Stored after the old position was split and before rendering, so callbacks already see the
    // final position, even those of loops passed on the way.
    position_ = target;
    rendered_ = true;
    if (forward) {
        // With three loops of 1 s, going from 0.8 to 2.3 renders 0.8 to 1, then 0 to 1, and the
        // call after the loop renders 0 to 0.3.
        while (loop < goal.loop) {
            renderLoop(loop, time, duration_, entering, callbacks);
            if (!active_)
                return;
            if (callbacks == Callbacks::Run) {
                fire(onStepComplete);
                if (!active_)
                    return;
            }
            ++loop;
            time = 0;
            // A yoyo turns round where it stands, so what lies at the turn was already reached and
            // nothing is rewound.
            entering = loopType_ != LoopType::Yoyo;
            if (entering) {
                rewind();
                if (!active_)
                    return;
            }
        }
    } else {
        // Lets the completion callbacks run again if the tween later returns to its end.
        completeFired_ = false;
        while (loop > goal.loop) {
            renderLoop(loop, time, 0, false, callbacks);
            if (!active_)
                return;
            --loop;
            time = duration_;
        }
        entering = false;
    }
    renderLoop(goal.loop, time, goal.time, entering, callbacks);
    if (!active_ || callbacks == Callbacks::Skip)
        return;
    fire(onUpdate);
    if (!active_ || !reachedEnd() || completeFired_)
        return;
    // The last loop's onStepComplete comes from here, since the loop above stops short of the
    // goal. The flag keeps further steps at the end from repeating it.
    completeFired_ = true;
    fire(onStepComplete);
    if (active_)
        fire(onComplete);
}

void Tween::resetToStart()
{
    if (!started_ || !active_)
        return;
    position_ = 0;
    completeFired_ = false;
    instantDone_ = false;
    // The next goTo enters the first loop afresh, but started_ stays set, so startup does not run
    // again.
    rendered_ = false;
    render(0, duration_, 0, false, Callbacks::Skip);
}

void Tween::finish()
{
    active_ = false;
    // Taken out first, because releaseCallbacks clears the slot. It runs last, when the tween is
    // already inactive and a kill() from it does nothing.
    Callback last = std::move(onKill);
    releaseCallbacks();
    fire(last);
}

void Tween::endQuietly()
{
    active_ = false;
    releaseCallbacks();
}

void Tween::releaseCallbacks()
{
    onStart = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    curve_ = nullptr;
    release();
}

} // namespace engine
