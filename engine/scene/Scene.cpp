/*
 * Runs a node tree one frame at a time and carries out destroys at the end of the frame.
 * Components are gathered into lists of Refs before their callbacks run, since a callback may
 * destroy objects or change the tree. Destroy requests wait in two queues, which runDestroys
 * empties once hooks, components, routines and tweens have had their turn.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Component.h"

#include <spdlog/spdlog.h>

namespace engine {

Scene::Scene() : root_(std::make_unique<Node>("Root"))
{
    // Node tweens find their runner through the node's scene, so the root has to know it from the
    // start.
    root_->setScene(this);
}

Scene::~Scene()
{
    // Components end while the scene's services still exist.
    root_->destroyComponentsNow();
    root_.reset();
    tweens_.killAll();
    routines_.stopAll();
}

void Scene::advance(double deltaSeconds)
{
    // A nested frame would refill frameComponents_ while the outer one is still walking it.
    if (advancing_) {
        spdlog::error("Scene::advance called from inside a frame; ignored");
        return;
    }
    advancing_ = true;
    // A negative step counts as 0: the frame still runs, but time does not go back.
    clock_.advance(deltaSeconds < 0 ? 0 : deltaSeconds);

    earlyHooks_();
    mainThread_.drain();

    frameComponents_.clear();
    // Gathered after the early hooks and the queue, so components they add take part in this
    // frame. Those added during onStart or onFrame wait for the next.
    collectComponents(*root_, frameComponents_);
    // Starts run in a loop of their own, so each listed component has had its chance to start
    // before the first onFrame. The Ref is tested each time because an earlier callback may have
    // destroyed the component.
    for (auto& c : frameComponents_) {
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->onStart();
        }
    }
    for (auto& c : frameComponents_) {
        if (c && c->live_ && c->started_)
            c->onFrame(clock_.deltaTime());
    }

    routines_.step();
    // Tweens step last, so one created by a component or routine in this frame is already with the
    // runner.
    tweens_.step(clock_.deltaTime(), clock_.unscaledDeltaTime());

    lateHooks_();
    runDestroys();
    frameComponents_.clear();
    advancing_ = false;
}

void Scene::advanceFrames(int frames, double deltaSeconds)
{
    for (int i = 0; i < frames; ++i)
        advance(deltaSeconds);
}

void Scene::advanceTime(double seconds, double deltaSeconds)
{
    // Counted in whole frames so that the clock ends exactly where a caller expects.
    auto frames = static_cast<int>(seconds / deltaSeconds + 0.5);
    // Adding 0.5 before the cut rounds to the nearest count: 1 second in steps of 0.25 is 4
    // frames, while 0.1 second gives none.
    advanceFrames(frames, deltaSeconds);
}

void Scene::collectComponents(Node& node, std::vector<Ref<Component>>& out)
{
    // An inactive node hides its whole subtree, not just its own components.
    if (!node.activeSelf())
        return;
    for (auto& c : node.components_)
        if (c->live_)
            out.emplace_back(c.get());
    for (auto& child : node.children_)
        collectComponents(*child, out);
}

Event<>::Id Scene::addFrameHook(Phase phase, std::function<void()> hook)
{
    return (phase == Phase::Early ? earlyHooks_ : lateHooks_).subscribe(std::move(hook));
}

void Scene::removeFrameHook(Phase phase, Event<>::Id id)
{
    (phase == Phase::Early ? earlyHooks_ : lateHooks_).unsubscribe(id);
}

void Scene::setPaused(bool paused)
{
    // A local list, because this may be called during a frame, while frameComponents_ is in use.
    std::vector<Ref<Component>> live;
    collectComponents(*root_, live);
    for (auto& c : live)
        if (c)
            c->onPause(paused);
}

void Scene::setFocused(bool focused)
{
    std::vector<Ref<Component>> live;
    collectComponents(*root_, live);
    for (auto& c : live)
        if (c)
            c->onFocus(focused);
}

void Scene::scheduleDestroy(Node& node)
{
    // Kept as a Ref, so an entry whose node is gone by the time the queue runs is skipped.
    pendingNodes_.emplace_back(&node);
}

void Scene::scheduleDestroy(Component& component)
{
    pendingComponents_.emplace_back(&component);
}

void Scene::runDestroys()
{
    // onDestroy callbacks may destroy more; those go in the same frame, within a bound.
    for (int round = 0; round < 64 && (!pendingNodes_.empty() || !pendingComponents_.empty()); ++round) {
        // The queue is moved out first, so callbacks can add to it without disturbing this loop.
        // New entries wait for the next round.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& c : components) {
            if (!c)
                continue;
            Node& owner = c->node();
            c->runDestroy();
            std::erase_if(owner.components_, [&](auto& p) { return p.get() == c.get(); });
            owner.lookups_.clear();
        }
        // Taken after the components have run, so nodes they asked to destroy go in this same
        // round. Whatever is left after 64 rounds stays queued for the next frame.
        auto nodes = std::move(pendingNodes_);
        pendingNodes_.clear();
        for (auto& n : nodes)
            if (n)
                n->destroyNow();
    }
}

} // namespace engine
