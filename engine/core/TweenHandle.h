#pragma once

#include "engine/core/Tween.h"

#include <memory>
#include <utility>

namespace engine {

// What every handle to a tween offers: looking at it and stopping it. A handle is cheap to
// copy; an empty one (a tween that could not be made) answers "not active" and ignores
// everything, so callers need not test it.
class TweenControl {
public:
    TweenControl() = default;
    explicit TweenControl(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) { }

    bool isActive() const { return tween_ && tween_->isActive(); }
    bool isPlaying() const { return tween_ && tween_->isPlaying(); }
    // Stops it where it is (onKill runs, onComplete does not).
    void kill()
    {
        if (tween_)
            tween_->kill();
    }
    // Jumps to the end, running the completion callbacks.
    void complete()
    {
        if (tween_)
            tween_->complete();
    }
    void pause()
    {
        if (tween_)
            tween_->pause();
    }
    void play()
    {
        if (tween_)
            tween_->play();
    }
    double duration() const { return tween_ ? tween_->duration() : 0; }
    double elapsed() const { return tween_ ? tween_->elapsed() : 0; }
    int completedLoops() const { return tween_ ? tween_->completedLoops() : 0; }

    const std::shared_ptr<Tween>& tween() const { return tween_; }

protected:
    std::shared_ptr<Tween> tween_;
};

// The chainable settings shared by tweens and sequences:
//     tween::moveLocal(node, { 100, 0, 0 }, 0.3).setEase(Ease::OutBack).onComplete([] { ... });
// Each returns the handle itself. Settings on a tween that has ended are ignored.
template<typename Self>
class TweenOptions : public TweenControl {
public:
    using TweenControl::TweenControl;

    Self& setEase(Ease ease, float overshoot = DefaultOvershoot, float period = 0)
    {
        if (auto* t = live())
            t->setEase(ease, overshoot, period);
        return self();
    }
    Self& setEase(EaseFunction curve)
    {
        if (auto* t = live())
            t->setEase(std::move(curve));
        return self();
    }
    // loops: how many times to play, or -1 (Tween::InfiniteLoops) for ever.
    Self& setLoops(int loops, LoopType type = LoopType::Restart)
    {
        if (auto* t = live())
            t->setLoops(loops, type);
        return self();
    }
    Self& setDelay(double seconds)
    {
        if (auto* t = live())
            t->setDelay(seconds);
        return self();
    }
    Self& setUpdate(UpdateType type)
    {
        if (auto* t = live())
            t->setUpdate(type);
        return self();
    }
    // Ends the tween quietly when this lifetime token expires (a component's or node's).
    Self& setLink(std::weak_ptr<void> lifetime)
    {
        if (auto* t = live())
            t->setLink(std::move(lifetime));
        return self();
    }

    Self& onStart(Tween::Callback callback) { return set(&Tween::onStart, std::move(callback)); }
    Self& onUpdate(Tween::Callback callback) { return set(&Tween::onUpdate, std::move(callback)); }
    Self& onStepComplete(Tween::Callback callback) { return set(&Tween::onStepComplete, std::move(callback)); }
    Self& onComplete(Tween::Callback callback) { return set(&Tween::onComplete, std::move(callback)); }
    Self& onKill(Tween::Callback callback) { return set(&Tween::onKill, std::move(callback)); }

private:
    Tween* live() const { return tween_ && tween_->isActive() ? tween_.get() : nullptr; }
    Self& self() { return static_cast<Self&>(*this); }
    Self& set(Tween::Callback Tween::*slot, Tween::Callback callback)
    {
        if (auto* t = live())
            t->*slot = std::move(callback);
        return self();
    }
};

// A handle to one tween (a move, a scale, a shake, a delayed call...).
class TweenHandle final : public TweenOptions<TweenHandle> {
public:
    using TweenOptions::TweenOptions;

    // The end value given is an offset from the start: moveLocal(node, { 0, 50, 0 }, 1)
    // .setRelative() moves up by 50 from wherever the node is when the tween starts.
    TweenHandle& setRelative();
};

} // namespace engine
