#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

enum class Notify { Yes, No };
enum class Transition { None, ColorTint };

// The state colours of a control, multiplied into its target graphic (Graphic::stateTint).
struct ColorBlock {
    Color normal = Color::white();
    Color pressed = Color::rgba8(200, 200, 200);
    Color selected = Color::white();
    Color disabled = Color::rgba8(200, 200, 200, 128);
    // Seconds a change of state takes to show, in real time.
    float fadeDuration = 0.1f;
};

// Base of the controls (buttons, toggles, input fields, drop-downs): an interactable flag, a
// pressed state, and a colour transition of its target graphic (by default the graphic on its
// own node) between normal, pressed, selected and disabled. A control that is not
// interactable ignores presses, clicks and typing, and cannot be selected.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public SelectHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);

    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* graphic);

    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    bool isPressed() const { return pressed_; }
    bool isSelected() const { return selected_; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onSelect() override;
    void onDeselect() override;
    bool canBeSelected() const override { return interactable_ && isActiveAndEnabled(); }

    void onEnable() override;
    void onDisable() override;
    void onFrame(double deltaTime) override;

protected:
    virtual void onInteractableChanged() { }
    // The colour the target should show now.
    Color stateColor() const;
    // Shows the state colour at once (no fade).
    void applyStateNow();

private:
    Ref<Graphic> target_;
    bool targetSet_ = false;
    bool interactable_ = true;
    bool pressed_ = false;
    bool selected_ = false;
    Color shownColor_ = Color::white();
    Color fromColor_ = Color::white();
    Color toColor_ = Color::white();
    float fadeElapsed_ = 0;
};

} // namespace engine
