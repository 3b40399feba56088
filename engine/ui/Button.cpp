/*
 * Turns a pointer click into onClick, but only while the button is interactable, active and
 * enabled.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEvent&)
{
    if (interactable() && isActiveAndEnabled())
        onClick();
}

} // namespace engine
