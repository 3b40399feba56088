#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Node;
class Scene;

// Behaviour attached to a node. Screens, dialogs and views are components.
//
// Life cycle, as the scene drives it:
// - onCreate: once, when the component is first both in a scene and on an active node (a
//   template can therefore set a component's fields before it wakes up);
// - onEnable / onDisable: each time it becomes, or stops being, active and enabled;
// - onStart: once, at the beginning of its first frame;
// - onFrame: every frame while active and enabled;
// - onDestroy: once, when it or its node is destroyed (after onDisable);
// - onPause / onFocus: when the application is paused or resumed, loses or gains focus.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& node() const { return *node_; }
    // The scene of the node; only valid once the node is in a scene.
    Scene& scene() const;
    bool inScene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines owned by this component: they end when it is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    template<typename T>
    T* getComponent() const;

    virtual void onCreate() { }
    virtual void onEnable() { }
    virtual void onStart() { }
    virtual void onFrame(double deltaTime) { (void)deltaTime; }
    virtual void onDisable() { }
    virtual void onDestroy() { }
    virtual void onPause(bool paused) { (void)paused; }
    virtual void onFocus(bool focused) { (void)focused; }

private:
    friend class Node;
    friend class Scene;

    // Brings the notified state in line with the node's activity (create, enable, disable).
    void refreshLifecycle();
    void runDestroy();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false; // onEnable was called and onDisable not yet
    bool started_ = false;
    bool destroyed_ = false;
    bool removing_ = false;
};

} // namespace engine

#include "engine/scene/Node.h"

template<typename T>
T* engine::Component::getComponent() const
{
    return node_->getComponent<T>();
}
