/*
 * Holds an on/off state and mirrors it on the mark node. Clicks go through setIsOn, which applies
 * the group's rule and then calls setState to change the state, refresh the mark and raise the
 * event. When a toggle turns on, the group calls setState on the others, which does not go back to
 * the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/Node.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::setMark(Node* mark)
{
    mark_ = mark;
    showMark();
}

void Toggle::showMark()
{
    if (Node* m = mark_.get())
        m->setActive(isOn_);
}

void Toggle::setGroup(ToggleGroup* group)
{
    if (ToggleGroup* old = group_.get(); old && old != group)
        old->unregisterToggle(*this);
    group_ = group;
    if (group) {
        group->registerToggle(*this);
        // Joining while on turns the group's other toggles off, without raising their events.
        if (isOn_)
            group->notifyToggleOn(*this, false);
    }
}

void Toggle::setState(bool on, Notify notify)
{
    if (isOn_ == on)
        return;
    isOn_ = on;
    showMark();
    if (notify == Notify::Yes)
        onValueChanged(isOn_);
}

void Toggle::setIsOn(bool on, Notify notify)
{
    ToggleGroup* group = group_.get();
    if (group && group->isActiveAndEnabled()) {
        // The last toggle on in a group that needs one on stays on.
        if (!on && !group->allowSwitchOff) {
            bool othersOn = false;
            for (Toggle* t : group->activeToggles())
                if (t != this)
                    othersOn = true;
            if (!othersOn && isOn_)
                return;
        }
        // Listeners of this toggle run before the others are turned off, so they may still see
        // another one on.
        setState(on, notify);
        if (on)
            group->notifyToggleOn(*this, notify == Notify::Yes);
        return;
    }
    setState(on, notify);
}

void Toggle::onPointerClick(const PointerEvent&)
{
    if (!interactable() || !isActiveAndEnabled())
        return;
    setIsOn(!isOn_);
}

void Toggle::onEnable()
{
    Selectable::onEnable();
    showMark();
}

void Toggle::onDestroy()
{
    if (ToggleGroup* group = group_.get())
        group->unregisterToggle(*this);
}

} // namespace engine
