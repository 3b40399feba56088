/*
 * Turns changes of scene, node activity and the enabled flag into life cycle callbacks. Node and
 * setEnabled() call refreshLifecycle(), which compares the wanted state with the one last
 * notified; runDestroy() ends the component for good, after which refreshLifecycle() does nothing.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <spdlog/spdlog.h>

namespace engine {

Component::~Component()
{
    expireLifetime();
}

Scene& Component::scene() const
{
    return *node_->scene();
}

bool Component::inScene() const
{
    return node_ && node_->scene();
}

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    refreshLifecycle();
}

bool Component::isActiveAndEnabled() const
{
    return live_;
}

void Component::refreshLifecycle()
{
    if (destroyed_ || !node_)
        return;
    bool awake = node_->scene() && node_->activeInHierarchy();
    // Creation ignores enabled_: a disabled component on an active node still gets onCreate, but
    // not onEnable.
    if (awake && !created_) {
        created_ = true;
        onCreate();
        if (destroyed_)
            return;
        // onCreate may have deactivated or moved the node, so the earlier answer is stale.
        awake = node_->scene() && node_->activeInHierarchy();
    }
    bool shouldLive = awake && enabled_ && created_;
    if (shouldLive && !live_) {
        // Set before the callback, so that a nested refresh does not notify twice.
        live_ = true;
        onEnable();
    } else if (!shouldLive && live_) {
        live_ = false;
        onDisable();
    }
}

void Component::runDestroy()
{
    if (destroyed_)
        return;
    if (live_) {
        live_ = false;
        onDisable();
    }
    // Set between the two callbacks: onDisable may still start a routine, which is stopped below,
    // while startRoutine() refuses one from onDestroy.
    destroyed_ = true;
    if (created_)
        onDestroy();
    if (inScene())
        scene().routines().stopOwnedBy(lifetime());
}

RoutineHandle Component::startRoutine(Routine routine)
{
    if (!inScene() || destroyed_) {
        spdlog::error("a routine cannot start on a component that is not in a scene");
        return {};
    }
    return scene().routines().start(std::move(routine), lifetime());
}

void Component::stopRoutine(RoutineHandle& handle)
{
    handle.stop();
}

void Component::stopAllRoutines()
{
    if (inScene())
        scene().routines().stopOwnedBy(lifetime());
}

} // namespace engine
