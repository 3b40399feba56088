/*
 * Makes rotation tweens, shakes and delayed calls: each function builds the tween, adds it to the
 * runner and returns a handle to the same object.
 */
#include "engine/core/TweenFunctions.h"

namespace engine::tween {

TweenHandle rotation(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
    Vec3 end, double duration, RotateMode mode)
{
    auto made = std::make_shared<RotationTween>(std::move(getter), std::move(setter), end, duration, mode);
    // Passes a copy of the pointer, so that made can still be moved into the handle.
    runner.add(made);
    return TweenHandle(std::move(made));
}

TweenHandle shake(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
    const ShakeSettings& settings)
{
    auto made = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), settings, ShakeTween::nextSeed());
    runner.add(made);
    return TweenHandle(std::move(made));
}

TweenHandle delayedCall(TweenRunner& runner, double seconds, Tween::Callback callback)
{
    // An interval with the call at its end: completing it makes the call, killing it does not.
    auto made = std::make_shared<SequenceTween>();
    // Must come before insertCallback, which reads duration() to place the call at the end of the
    // interval.
    made->extendTo(seconds);
    made->insertCallback(made->duration(), std::move(callback));
    runner.add(made);
    return TweenHandle(std::move(made));
}

} // namespace engine::tween
