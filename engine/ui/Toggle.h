#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Node;
class ToggleGroup;

// A switch: a click turns it on or off and raises onValueChanged with the new state. Its mark
// (a child node, the check mark or the knob) is shown while it is on. In a ToggleGroup that
// does not allow all off, the toggle that is on cannot be clicked off.
class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on, Notify notify = Notify::Yes);

    Node* mark() const { return mark_.get(); }
    void setMark(Node* mark);

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    void onPointerClick(const PointerEvent& event) override;
    void onEnable() override;
    void onDestroy() override;

private:
    friend class ToggleGroup;
    // Sets the state without asking the group (the group turning others off).
    void setState(bool on, Notify notify);
    void showMark();

    bool isOn_ = false;
    Ref<Node> mark_;
    Ref<ToggleGroup> group_;
};

} // namespace engine
