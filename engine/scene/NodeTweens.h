#pragma once

#include "engine/core/Sequence.h"
#include "engine/core/TweenFunctions.h"
#include "engine/core/TweenHandle.h"
#include "engine/core/TweenRotation.h"
#include "engine/core/TweenShake.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tintable.h"

#include <cstddef>
#include <functional>
#include <type_traits>

// Tweens of nodes and of tintable components. Each runs in the scene of its target, starts
// from the value the target has when the tween first runs, eases out-quad unless told
// otherwise, and ends quietly (no callback) once its target is destroyed:
//
//     tween::scale(dialog, Vec3::all(1.05f), 0.3).onComplete([&] { tween::scale(dialog, Vec3::one(), 0.1); });
//     tween::rotateLocal(timer, { 0, 0, -3240 }, 100, RotateMode::Beyond360);
//     tween::fade(glow, 0.0f, 0.2);
//
// A target outside any scene has no runner: the call logs and returns an inactive handle.
namespace engine::tween {

// Moves in world space (the scene root's), along all axes or one.
TweenHandle move(Node& node, Vec3 worldPosition, double duration);
TweenHandle moveX(Node& node, float worldX, double duration);
TweenHandle moveY(Node& node, float worldY, double duration);
TweenHandle moveZ(Node& node, float worldZ, double duration);

// Moves in the parent's space.
TweenHandle moveLocal(Node& node, Vec3 localPosition, double duration);
TweenHandle moveLocalX(Node& node, float x, double duration);
TweenHandle moveLocalY(Node& node, float y, double duration);
TweenHandle moveLocalZ(Node& node, float z, double duration);

// The local scale.
TweenHandle scale(Node& node, Vec3 scale, double duration);
TweenHandle scale(Node& node, float uniformScale, double duration);

// Rotations to Euler angles in degrees: the world rotation, or the local one. Shortest turns
// each axis the short way (never more than half a turn); Beyond360 moves the angles as numbers,
// so { 0, 0, 720 } makes two full turns.
TweenHandle rotate(Node& node, Vec3 worldDegrees, double duration, RotateMode mode = RotateMode::Shortest);
TweenHandle rotateLocal(Node& node, Vec3 localDegrees, double duration, RotateMode mode = RotateMode::Shortest);

// Shakes of the local position, scale or rotation (degrees) around their value at the start,
// ending exactly there. `strength` is the largest offset per axis, `vibrato` the shakes per
// second, `randomness` (0 to 180 degrees) how freely each shake's direction turns.
TweenHandle shakePosition(Node& node, double duration, Vec3 strength = Vec3::one(), int vibrato = 10,
    float randomness = 90, FadeOut fadeOut = FadeOut::Yes);
TweenHandle shakeScale(Node& node, double duration, Vec3 strength = Vec3::one(), int vibrato = 10,
    float randomness = 90, FadeOut fadeOut = FadeOut::Yes);
TweenHandle shakeRotation(Node& node, double duration, Vec3 strength = { 0, 0, 90 }, int vibrato = 10,
    float randomness = 90, FadeOut fadeOut = FadeOut::Yes);

// The tint of a component that implements Tintable (an image, a text): all four channels, or
// the alpha alone (the colour channels stay as they are).
TweenHandle color(Tintable& graphic, Color color, double duration);
TweenHandle fade(Tintable& graphic, float alpha, double duration);

// A sequence that plays in the node's scene and ends quietly with the node.
Sequence sequence(Node& owner);
// Calls back after that many seconds of the owner's scene, unless the owner is gone by then.
TweenHandle delayedCall(Node& owner, double seconds, Tween::Callback callback);

// Kills the running tweens of a node (not those of its children) or of a component; with
// CompleteFirst::Yes they jump to their end first. Returns how many there were.
std::size_t kill(Node& target, CompleteFirst complete = CompleteFirst::No);
std::size_t kill(Component& target, CompleteFirst complete = CompleteFirst::No);

// The runner of the scene the node or component is in; nullptr (and a log line naming `what`)
// when it is in none.
TweenRunner* runnerOf(const Node& node, const char* what);
TweenRunner* runnerOf(const Component& component, const char* what);

// Any value owned by a node or component, in its scene; ends quietly with the owner.
//     tween::to<float>(panel, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5);
template<typename T, typename Owner>
    requires std::is_base_of_v<Node, Owner> || std::is_base_of_v<Component, Owner>
TweenHandle to(Owner& owner, std::type_identity_t<std::function<T()>> getter,
    std::type_identity_t<std::function<void(const T&)>> setter, T end, double duration)
{
    TweenRunner* runner = runnerOf(owner, "a value tween");
    if (!runner)
        return {};
    auto handle = to<T>(*runner, std::move(getter), std::move(setter), end, duration);
    handle.tween()->setTarget(owner.lifetime());
    return handle;
}

} // namespace engine::tween
