/*
 * Keeps a control's interactable, pressed and selected flags and turns them into one tint on its
 * target graphic. The event handlers mostly just set flags; onFrame notices that the wanted colour
 * changed and fades to it, while applyStateNow skips the fade. Disabling the component gives the
 * graphic back its white tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace engine {

Graphic* Selectable::targetGraphic() const
{
    // The flag tells a target set to null, which means no tinting, from one never set, which falls
    // back to the node's own graphic.
    if (targetSet_)
        return target_.get();
    return node().getComponent<Graphic>();
}

void Selectable::setTargetGraphic(Graphic* graphic)
{
    // The graphic being left would otherwise keep the last state's tint.
    if (Graphic* old = targetGraphic(); old && old != graphic)
        old->setStateTint(Color::white());
    target_ = graphic;
    targetSet_ = true;
    applyStateNow();
}

void Selectable::setInteractable(bool interactable)
{
    if (interactable_ == interactable)
        return;
    interactable_ = interactable;
    if (!interactable_) {
        pressed_ = false;
        if (auto* events = EventSystem::current(); events && events->currentSelected() == &node())
            events->setSelected(nullptr);
    }
    onInteractableChanged();
    applyStateNow();
}

Color Selectable::stateColor() const
{
    // The order is the priority: disabled beats pressed, and pressed beats selected.
    if (!interactable_)
        return colors.disabled;
    if (pressed_)
        return colors.pressed;
    if (selected_)
        return colors.selected;
    return colors.normal;
}

void Selectable::applyStateNow()
{
    shownColor_ = stateColor();
    // Matching the fade's goal to the shown colour ends any fade under way.
    toColor_ = shownColor_;
    if (transition != Transition::ColorTint)
        return;
    if (Graphic* g = targetGraphic())
        g->setStateTint(shownColor_);
}

void Selectable::onEnable()
{
    applyStateNow();
}

void Selectable::onDisable()
{
    pressed_ = false;
    if (Graphic* g = targetGraphic())
        g->setStateTint(Color::white());
}

void Selectable::onFrame(double)
{
    if (transition != Transition::ColorTint)
        return;
    Color wanted = stateColor();
    if (wanted != toColor_) {
        // Starts from the colour on screen, so a change in mid-fade does not jump.
        fromColor_ = shownColor_;
        toColor_ = wanted;
        fadeElapsed_ = 0;
    }
    if (shownColor_ == toColor_)
        return;
    fadeElapsed_ += static_cast<float>(scene().clock().unscaledDeltaTime());
    // A duration of zero or less finishes in one step.
    float t = colors.fadeDuration > 0 ? std::min(fadeElapsed_ / colors.fadeDuration, 1.0f) : 1.0f;
    shownColor_ = t >= 1 ? toColor_ : lerp(fromColor_, toColor_, t);
    if (Graphic* g = targetGraphic())
        g->setStateTint(shownColor_);
}

void Selectable::onPointerDown(const PointerEvent&)
{
    if (!interactable_)
        return;
    pressed_ = true;
    // Pressing shows at once; the way back fades.
    applyStateNow();
}

void Selectable::onPointerUp(const PointerEvent&)
{
    pressed_ = false;
}

void Selectable::onSelect()
{
    selected_ = true;
}

void Selectable::onDeselect()
{
    selected_ = false;
}

} // namespace engine
