#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TweenRunner.h"
#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;

// The scene: the node tree and everything that moves it one frame at a time.
//
// advance(dt) runs one frame, in this order:
//   1. the clock moves on (scaled by timeScale; real time unscaled);
//   2. frame hooks (input, network dispatch) and work posted to the main-thread queue;
//   3. onStart for components that have not started, then onFrame for every active one,
//      in hierarchy order;
//   4. routines, then tweens;
//   5. late hooks, then the deferred destroys of the frame.
// Nothing reads the wall clock: a window's frame loop passes real time, a test passes the time
// it wants.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node& root() { return *root_; }

    void advance(double deltaSeconds);
    // Steps n frames of dt each (tests).
    void advanceFrames(int frames, double deltaSeconds = 1.0 / 60.0);
    // Steps frames of dt until the given time has passed.
    void advanceTime(double seconds, double deltaSeconds = 1.0 / 60.0);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    enum class Phase { Early, Late };
    // A function run every frame in the given phase (input pumping, network dispatch...).
    Event<>::Id addFrameHook(Phase phase, std::function<void()> hook);
    void removeFrameHook(Phase phase, Event<>::Id id);

    // Application pause and focus, passed to every active component.
    void setPaused(bool paused);
    void setFocused(bool focused);

    // Called by Node::destroy.
    void scheduleDestroy(Node& node);
    void scheduleDestroy(Component& component);
    bool isAdvancing() const { return advancing_; }

private:
    void collectComponents(Node& node, std::vector<Ref<Component>>& out);
    void runDestroys();

    Clock clock_;
    RoutineScheduler routines_ { clock_ };
    TweenRunner tweens_;
    MainThreadQueue mainThread_;
    Event<> earlyHooks_;
    Event<> lateHooks_;
    std::unique_ptr<Node> root_;
    std::vector<Ref<Node>> pendingNodes_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<Ref<Component>> frameComponents_;
    bool advancing_ = false;
};

} // namespace engine
