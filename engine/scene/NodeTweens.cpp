/*
 * Puts tweens of nodes and tintable components on the runner of the scene their target is in. A
 * call first asks for that runner and returns an empty handle when there is none. Otherwise it
 * wraps the target's accessors in a getter and a setter, hands them to the general tween
 * functions, and ties the result to the target's lifetime token. The same token is what kill later
 * searches by, so a tween left without it would be neither found there nor ended with its target.
 */
#include "engine/scene/NodeTweens.h"

#include "engine/core/TweenRunner.h"
#include "engine/scene/Scene.h"

#include <spdlog/spdlog.h>

namespace engine::tween {

namespace {

// Every node tween reads and writes its node through a raw pointer: the tween checks the
// node's lifetime token before each step, so the pointer is never used once the node is gone.
template<typename T>
TweenHandle nodeValue(Node& node, const char* what, std::function<T()> getter, std::function<void(const T&)> setter,
    T end, double duration)
{
    // Looked up before the tween is built, because the tween belongs to a runner from the start.
    // `what` serves the log line only.
    TweenRunner* runner = runnerOf(node, what);
    if (!runner)
        return {};
    auto handle = to<T>(*runner, std::move(getter), std::move(setter), end, duration);
    // The lambdas hold a raw pointer, so the token has to be attached here, before the runner gets
    // to step the tween.
    handle.tween()->setTarget(node.lifetime());
    return handle;
}

// One axis of a world position.
template<float Vec3::*Axis>
TweenHandle moveWorldAxis(Node& node, float value, double duration, const char* what)
{
    // A copy of the pointer is captured, not the reference parameter, since the lambdas outlive
    // this call.
    Node* n = &node;
    return nodeValue<float>(node, what, [n] { return n->worldPosition().*Axis; },
        [n](const float& v) {
            // The whole position is read afresh on each step and one axis replaced. This lets
            // tweens of different axes share a node: with moveX to 5 and moveY to 3 running
            // together, each keeps what the other has just written.
            Vec3 p = n->worldPosition();
            p.*Axis = v;
            n->setWorldPosition(p);
        },
        value, duration);
}

// Like moveWorldAxis, but in the parent's space, so a parent that moves meanwhile carries the node
// along without changing the numbers being tweened.
template<float Vec3::*Axis>
TweenHandle moveLocalAxis(Node& node, float value, double duration, const char* what)
{
    Node* n = &node;
    return nodeValue<float>(node, what, [n] { return n->localPosition().*Axis; },
        [n](const float& v) {
            Vec3 p = n->localPosition();
            p.*Axis = v;
            n->setLocalPosition(p);
        },
        value, duration);
}

// The shaking counterpart of nodeValue: it takes no end value, because a shake returns to where it
// began.
TweenHandle nodeShake(Node& node, const char* what, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
    double duration, Vec3 strength, int vibrato, float randomness, FadeOut fadeOut)
{
    TweenRunner* runner = runnerOf(node, what);
    if (!runner)
        return {};
    // The settings are filled by position, so this order must match the order of the struct's
    // members.
    auto handle = shake(*runner, std::move(getter), std::move(setter), ShakeSettings { duration, strength, vibrato, randomness, fadeOut });
    handle.tween()->setTarget(node.lifetime());
    return handle;
}

// The component behind a tintable, whose lifetime and scene the tween follows.
Component* componentOf(Tintable& graphic, const char* what)
{
    // Tintable and Component are unrelated bases, so only a dynamic_cast can cross from one to the
    // other. It gives null when the object behind the tintable is not a component.
    auto* component = dynamic_cast<Component*>(&graphic);
    if (!component)
        spdlog::error("{}: the tintable is not a component, so it has no scene to run in; ignored", what);
    return component;
}

} // namespace

// Callers must test the result before use: a node outside a scene is an expected case, logged as a
// warning and answered with null.
TweenRunner* runnerOf(const Node& node, const char* what)
{
    if (Scene* scene = node.scene())
        return &scene->tweens();
    spdlog::warn("{} on node '{}', which is in no scene: nothing will run", what, node.name());
    return nullptr;
}

TweenRunner* runnerOf(const Component& component, const char* what)
{
    // inScene() is asked first because scene() returns a reference and so has no way to say
    // "none".
    if (component.inScene())
        return &component.scene().tweens();
    spdlog::warn("{} on a component that is in no scene: nothing will run", what);
    return nullptr;
}

TweenHandle move(Node& node, Vec3 worldPosition, double duration)
{
    Node* n = &node;
    // All three axes are written on each step, so this overrides a moveX, moveY or moveZ running
    // on the same node.
    return nodeValue<Vec3>(node, "move", [n] { return n->worldPosition(); }, [n](const Vec3& p) { n->setWorldPosition(p); },
        worldPosition, duration);
}

TweenHandle moveX(Node& node, float worldX, double duration)
{
    // The axis is a template argument, so moveX, moveY and moveZ share one body and differ only in
    // the member they pick.
    return moveWorldAxis<&Vec3::x>(node, worldX, duration, "moveX");
}

TweenHandle moveY(Node& node, float worldY, double duration)
{
    return moveWorldAxis<&Vec3::y>(node, worldY, duration, "moveY");
}

TweenHandle moveZ(Node& node, float worldZ, double duration)
{
    return moveWorldAxis<&Vec3::z>(node, worldZ, duration, "moveZ");
}

TweenHandle moveLocal(Node& node, Vec3 localPosition, double duration)
{
    Node* n = &node;
    return nodeValue<Vec3>(node, "moveLocal", [n] { return n->localPosition(); }, [n](const Vec3& p) { n->setLocalPosition(p); },
        localPosition, duration);
}

TweenHandle moveLocalX(Node& node, float x, double duration)
{
    return moveLocalAxis<&Vec3::x>(node, x, duration, "moveLocalX");
}

TweenHandle moveLocalY(Node& node, float y, double duration)
{
    return moveLocalAxis<&Vec3::y>(node, y, duration, "moveLocalY");
}

TweenHandle moveLocalZ(Node& node, float z, double duration)
{
    return moveLocalAxis<&Vec3::z>(node, z, duration, "moveLocalZ");
}

TweenHandle scale(Node& node, Vec3 scale, double duration)
{
    Node* n = &node;
    return nodeValue<Vec3>(node, "scale", [n] { return n->localScale(); }, [n](const Vec3& s) { n->setLocalScale(s); },
        scale, duration);
}

TweenHandle scale(Node& node, float uniformScale, double duration)
{
    // A factor of 1.05 becomes (1.05, 1.05, 1.05). The overload above does the rest, including the
    // runner lookup and the lifetime.
    return scale(node, Vec3::all(uniformScale), duration);
}

TweenHandle rotate(Node& node, Vec3 worldDegrees, double duration, RotateMode mode)
{
    // Does by hand what nodeValue does, because rotation() also needs the mode to choose the way
    // round.
    TweenRunner* runner = runnerOf(node, "rotate");
    if (!runner)
        return {};
    Node* n = &node;
    // Read as Euler angles, which is what gets interpolated, and turned into a quaternion only on
    // writing.
    auto handle = rotation(*runner, [n] { return n->worldEulerAngles(); },
        [n](const Vec3& degrees) { n->setWorldRotation(Quaternion::euler(degrees)); }, worldDegrees, duration, mode);
    handle.tween()->setTarget(node.lifetime());
    return handle;
}

TweenHandle rotateLocal(Node& node, Vec3 localDegrees, double duration, RotateMode mode)
{
    TweenRunner* runner = runnerOf(node, "rotateLocal");
    if (!runner)
        return {};
    Node* n = &node;
    // Unlike rotate, this writes the angles as they are through the node's own Euler setter, with
    // no quaternion built here.
    auto handle = rotation(*runner, [n] { return n->localEulerAngles(); },
        [n](const Vec3& degrees) { n->setLocalEulerAngles(degrees); }, localDegrees, duration, mode);
    handle.tween()->setTarget(node.lifetime());
    return handle;
}

TweenHandle shakePosition(Node& node, double duration, Vec3 strength, int vibrato, float randomness, FadeOut fadeOut)
{
    Node* n = &node;
    // Shakes the local position, not the world one, so the node keeps following its parent while
    // it shakes.
    return nodeShake(node, "shakePosition", [n] { return n->localPosition(); }, [n](const Vec3& p) { n->setLocalPosition(p); },
        duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle shakeScale(Node& node, double duration, Vec3 strength, int vibrato, float randomness, FadeOut fadeOut)
{
    Node* n = &node;
    return nodeShake(node, "shakeScale", [n] { return n->localScale(); }, [n](const Vec3& s) { n->setLocalScale(s); },
        duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle shakeRotation(Node& node, double duration, Vec3 strength, int vibrato, float randomness, FadeOut fadeOut)
{
    Node* n = &node;
    // Offsets are added to Euler angles, so strength is in degrees here.
    return nodeShake(node, "shakeRotation", [n] { return n->localEulerAngles(); },
        [n](const Vec3& degrees) { n->setLocalEulerAngles(degrees); }, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle color(Tintable& graphic, Color color, double duration)
{
    Component* component = componentOf(graphic, "color");
    if (!component)
        return {};
    Tintable* g = &graphic;
    // Uses the owner form of to<T>, which finds the runner and attaches the component's token, so
    // neither is done here. The component gives scene and lifetime, while `g` reaches the tint of
    // the same object.
    return to<Color>(*component, [g] { return g->tint(); }, [g](const Color& c) { g->setTint(c); }, color, duration);
}

TweenHandle fade(Tintable& graphic, float alpha, double duration)
{
    Component* component = componentOf(graphic, "fade");
    if (!component)
        return {};
    Tintable* g = &graphic;
    // The tint is read again on each step and only its alpha replaced. A graphic that other code
    // turns red halfway through a fade therefore stays red.
    return to<float>(*component, [g] { return g->tint().a; }, [g](const float& a) { g->setTint(g->tint().withAlpha(a)); },
        alpha, duration);
}

Sequence sequence(Node& owner)
{
    TweenRunner* runner = runnerOf(owner, "sequence");
    if (!runner)
        return {};
    // The argument's type picks the overload that takes a runner, so this is not a call to itself.
    auto made = sequence(*runner);
    // The link goes on the sequence as a whole, so its end does not depend on what is later put
    // into it.
    made.setLink(owner.lifetime());
    return made;
}

TweenHandle delayedCall(Node& owner, double seconds, Tween::Callback callback)
{
    TweenRunner* runner = runnerOf(owner, "delayedCall");
    if (!runner)
        return {};
    auto handle = delayedCall(*runner, seconds, std::move(callback));
    // Without the link, the callback could run after the owner it refers to is gone.
    handle.setLink(owner.lifetime());
    return handle;
}

std::size_t kill(Node& target, CompleteFirst complete)
{
    Scene* scene = target.scene();
    // Asks the scene directly and not through runnerOf: having nothing to kill is no reason for a
    // warning, so a node outside a scene just gives 0. Only the runner of the node's present scene
    // is searched.
    return scene ? scene->tweens().killTweensOf(target.lifetime(), complete) : 0;
}

std::size_t kill(Component& target, CompleteFirst complete)
{
    // The inScene() test must come before scene(), as in runnerOf.
    return target.inScene() ? target.scene().tweens().killTweensOf(target.lifetime(), complete) : 0;
}

} // namespace engine::tween
