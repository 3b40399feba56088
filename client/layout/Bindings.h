#pragma once

#include "engine/scene/Ref.h"

namespace punto::layout {

// A template's controls are children of the component it builds and go before it, so their
// subscriptions end with them; the reference only guards a handler that would outlive its owner.
// The control is a pointer or a reference to a button, a toggle, a field or a dropdown; a
// missing one binds nothing.

// The owner's operation runs on every press of the button.
template<typename Control, typename Owner>
void bindClick(const Control& button, Owner& owner, void (Owner::*operation)())
{
    if (!button)
        return;
    button->onClick.subscribe([held = engine::Ref<Owner>(&owner), operation] {
        if (held)
            (held.get()->*operation)();
    });
}

// The owner's operation takes every new value of the control.
template<typename Control, typename Owner, typename Value>
void bindChange(const Control& control, Owner& owner, void (Owner::*operation)(Value))
{
    if (!control)
        return;
    control->onValueChanged.subscribe([held = engine::Ref<Owner>(&owner), operation](Value value) {
        if (held)
            (held.get()->*operation)(value);
    });
}

} // namespace punto::layout
