/*
 * Plays child tweens and callbacks from one list of elements, each with a start time on a shared
 * line. Building goes through insert(), insertCallback() and shift(), which refuse once the
 * sequence has started or ended. During play, render() bends the times by the sequence's ease and
 * walks the list forward or backward; driveChild() moves a child to its local time. Children can
 * die and callbacks can end the sequence during a walk, so the walks check for activity after such
 * calls.
 */
#include "engine/core/SequenceTween.h"

#include "engine/core/TweenRunner.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace engine {

SequenceTween::SequenceTween() : Tween(0, Ease::Linear) { }

bool SequenceTween::canChange(const char* what) const
{
    if (hasStarted()) {
        spdlog::warn("cannot {} a sequence that has already started; ignored", what);
        return false;
    }
    if (!isActive()) {
        spdlog::warn("cannot {} a sequence that has ended; ignored", what);
        return false;
    }
    return true;
}

bool SequenceTween::insert(double at, const std::shared_ptr<Tween>& tween)
{
    if (!canChange("add a tween to"))
        return false;
    if (!tween) {
        spdlog::debug("an empty tween handle was added to a sequence; nothing to add");
        return false;
    }
    // Climbing the parents also catches an outer sequence being put into one of its own
    // descendants, which would make playback recurse without end.
    for (const Tween* t = this; t; t = t->parent_) {
        if (t == tween.get()) {
            spdlog::error("a sequence cannot contain itself; ignored");
            return false;
        }
    }
    if (tween->parent_) {
        spdlog::error("this tween already belongs to a sequence; ignored");
        return false;
    }
    if (tween->started_ || !tween->active_) {
        spdlog::error("only a tween that has not run yet can join a sequence; ignored");
        return false;
    }
    if (tween->loops_ < 0) {
        spdlog::warn("a tween inside a sequence cannot loop forever; it plays once");
        tween->loops_ = 1;
    }
    if (!std::isfinite(at) || at < 0)
        at = 0;
    // The tween's delay turns into a gap before it on the sequence's time line.
    double start = at + tween->delay_;
    // Clearing the delay keeps it from counting twice. Inserted at 1 with a delay of 0.5 and a
    // length of 2, a tween starts at 1.5 and the line reaches at least 3.5.
    tween->delay_ = 0;
    tween->delayLeft_ = 0;
    tween->parent_ = this;
    elements_.push_back(Element { start, tween, nullptr });
    // Records the requested time without the delay, so a joined tween lines up with where this
    // one's delay began.
    lastInsertTime_ = at;
    extendTo(start + tween->fullDuration());
    // A sequence made without a runner plays in the runner of its first tween.
    if (!runner() && tween->runner_)
        tween->runner_->add(shared_from_this());
    return true;
}

// Leaves lastInsertTime_ alone, so a join() after a callback still refers to the last tween.
void SequenceTween::insertCallback(double at, Callback callback)
{
    if (!canChange("add a callback to") || !callback)
        return;
    if (!std::isfinite(at) || at < 0)
        at = 0;
    elements_.push_back(Element { at, nullptr, std::move(callback) });
    extendTo(at);
}

void SequenceTween::shift(double seconds)
{
    if (!canChange("prepend to") || !std::isfinite(seconds) || seconds <= 0)
        return;
    for (auto& element : elements_)
        element.start += seconds;
    // Moves along with the elements, so a later join() still meets the same tween.
    lastInsertTime_ += seconds;
    setDuration(duration() + seconds);
}

void SequenceTween::extendTo(double seconds)
{
    // The line only grows here: inserting something short in the middle leaves the length
    // unchanged.
    if (std::isfinite(seconds) && seconds > duration())
        setDuration(seconds);
}

bool SequenceTween::targetsAlive() const
{
    if (!Tween::targetsAlive())
        return false;
    for (const auto& element : elements_)
        if (element.tween && !element.tween->targetsAlive())
            return false;
    return true;
}

double SequenceTween::timeOnLine(double loopTime) const
{
    // The sequence's own ease bends its whole time line; linear (the default) leaves it be.
    if (duration() <= 0 || (ease_ == Ease::Linear && !curve_))
        return loopTime;
    // The ease works on the fraction of the line played. On a line of 4 seconds, an ease that maps
    // 0.5 to 0.25 turns time 2 into 1.
    return static_cast<double>(ease(static_cast<float>(loopTime / duration()))) * duration();
}

void SequenceTween::render(int, double from, double to, bool entering, Callbacks callbacks)
{
    from = timeOnLine(from);
    to = timeOnLine(to);
    // The direction is judged after easing, so an ease that swings back plays the children
    // backward even while the sequence's own time advances.
    if (to >= from)
        renderForward(from, to, entering, callbacks);
    else
        renderBackward(from, to, callbacks);
}

// Returns false when the walk must stop, because the child was or became inactive or the sequence
// ended during the call. An inactive child ends the whole sequence.
bool SequenceTween::driveChild(Element& element, double to, Callbacks callbacks)
{
    Tween& child = *element.tween;
    if (!child.active_) {
        endQuietly();
        return false;
    }
    // Clamping lands a child on its end even when a step jumps past it: with start 1 and length
    // 0.5, a step to 3 gives 0.5.
    double local = std::clamp(to - element.start, 0.0, child.fullDuration());
    // A child without length has no position to compare, so a flag tells whether it has taken
    // effect.
    bool settled = child.duration_ > 0 ? child.position_ == local : child.instantDone_;
    if (child.started_ && child.rendered_ && settled)
        return true;
    child.goTo(local, callbacks);
    if (!isActive())
        return false;
    if (!child.active_) {
        // The child's target went away while it played.
        endQuietly();
        return false;
    }
    return true;
}

void SequenceTween::renderForward(double from, double to, bool entering, Callbacks callbacks)
{
    // Elements are walked in the order they were added, and the list cannot change once the
    // sequence has started, so indices stay valid while callbacks run.
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        Element& element = elements_[i];
        if (element.tween) {
            if (to < element.start)
                continue;
            if (!driveChild(element, to, callbacks))
                return;
        } else if (callbacks == Callbacks::Run) {
            // The start of the range is excluded unless it is just being entered. Steps 0 to 0.5
            // and 0.5 to 1 thus fire a callback at 0.5 once, and one at 0 fires on entry.
            bool reached = entering ? from <= element.start : from < element.start;
            if (reached && element.start <= to) {
                fire(element.callback);
                if (!isActive())
                    return;
            }
        }
    }
}

void SequenceTween::renderBackward(double from, double to, Callbacks callbacks)
{
    // Walking in reverse undoes later additions first, so where tweens overlap on one target the
    // earliest added has the last word.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        Element& element = elements_[i];
        if (element.tween) {
            Tween& child = *element.tween;
            if (!child.started_)
                continue;
            if (to < element.start) {
                if (child.rendered_) {
                    // Playback has moved back before this child's start, so its effect is taken
                    // off instead of being held at local time 0.
                    child.resetToStart();
                    if (!child.active_) {
                        endQuietly();
                        return;
                    }
                }
                continue;
            }
            if (!driveChild(element, to, callbacks))
                return;
        } else if (callbacks == Callbacks::Run && to <= element.start && element.start < from) {
            fire(element.callback);
            if (!isActive())
                return;
        }
    }
}

void SequenceTween::rewind()
{
    // Resets the started children last to first, as in backward play, without firing the
    // sequence's callback elements.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        auto& child = elements_[i].tween;
        if (!child || !child->started_)
            continue;
        child->resetToStart();
        if (!child->active_) {
            endQuietly();
            return;
        }
    }
}

void SequenceTween::release()
{
    // The elements stay (a callback of one of them may be running right now); what they hold
    // for others goes.
    for (auto& element : elements_) {
        if (element.tween) {
            // Children end together with the sequence, since they have left their runner and
            // nothing else drives them.
            element.tween->active_ = false;
            element.tween->releaseCallbacks();
        } else {
            element.callback = nullptr;
        }
    }
}

} // namespace engine
