#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace engine {
class Button;
}

namespace punto {

class Activity;

// The base of every dialog. A dialog is made afresh from its template by DialogManager, owned
// by the dialog layer and listed by the screen that opened it; it closes only through OnClose.
class DialogBase : public engine::Component {
public:
    // The dialog's close button, from the template (may be empty); a click on it closes the dialog.
    engine::Ref<engine::Button> closeButton;
    // The screen that opened the dialog; empty once that screen is gone.
    engine::Ref<Activity> activity;
    // Called when the dialog starts closing; none by default.
    std::function<void()> onCloseAction;

    DialogBase& setActivity(Activity* owner);
    // Replaces any earlier close event.
    void setEventOnClose(std::function<void()> onClose);
    // Shows or hides the close button, when the dialog has one.
    void closeButtonEnable(bool enable);

    // Starts closing: the close event first (it may open another dialog, which opens while this
    // one shakes), then a short shake of the scale, then the dialog's object is destroyed.
    // A dialog already closing ignores further calls, so a dialog that is closed twice in one
    // go (its own button, then its screen's finish) shakes once and reports its close once.
    // From the first call on, every control of the dialog (buttons, toggles, fields) ignores
    // presses, so a double tap during the shake cannot run a button's action twice.
    virtual void OnClose();
    bool isClosing() const { return closing_; }

    void onCreate() override;

private:
    void ignoreControls();

    bool closing_ = false;
};

} // namespace punto
