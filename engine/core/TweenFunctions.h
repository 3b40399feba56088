#pragma once

#include "engine/core/Sequence.h"
#include "engine/core/TweenHandle.h"
#include "engine/core/TweenRotation.h"
#include "engine/core/TweenRunner.h"
#include "engine/core/TweenShake.h"
#include "engine/core/TweenValue.h"

#include <functional>
#include <memory>
#include <type_traits>

// Tweens of anything that can be read and written, in a runner of one's choosing. The tweens of
// nodes and components (engine/scene/NodeTweens.h) are made from these.
namespace engine::tween {

// Tweens a value (float, Vec2, Vec3 or Color) to `end` over `duration` seconds. The getter is
// read when the tween first runs; the setter is called every step.
//     tween::to(runner, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5);
template<typename T>
TweenHandle to(TweenRunner& runner, std::type_identity_t<std::function<T()>> getter,
    std::type_identity_t<std::function<void(const T&)>> setter, T end, double duration)
{
    auto made = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    runner.add(made);
    return TweenHandle(std::move(made));
}

// Tweens Euler angles in degrees, the short way or beyond 360 degrees.
TweenHandle rotation(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
    Vec3 end, double duration, RotateMode mode = RotateMode::Shortest);

// Shakes a Vec3 around its value at the start and brings it back there.
TweenHandle shake(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
    const ShakeSettings& settings);

// Calls back after a number of seconds; completeAll runs it at once, kill drops it.
TweenHandle delayedCall(TweenRunner& runner, double seconds, Tween::Callback callback);

} // namespace engine::tween
