#include "client/foundation/framework/DialogBase.h"

#include "client/foundation/framework/Activity.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

#include <spdlog/spdlog.h>

namespace punto {

DialogBase& DialogBase::setActivity(Activity* owner)
{
    activity = owner;
    return *this;
}

void DialogBase::setEventOnClose(std::function<void()> onClose)
{
    onCloseAction = std::move(onClose);
}

void DialogBase::closeButtonEnable(bool enable)
{
    if (closeButton)
        closeButton->node().setActive(enable);
}

void DialogBase::OnClose()
{
    if (closing_)
        return;
    closing_ = true;
    ignoreControls();
    engine::Ref<DialogBase> self(this);
    // A copy: the close event may replace the dialog's own (setEventOnClose) while it runs.
    if (auto action = onCloseAction)
        action();
    if (!self)
        return;

    engine::Ref<engine::Node> dialog(node());
    auto shake = engine::tween::shakeScale(node(), 0.3, engine::Vec3::all(0.2f), 10, 90, engine::FadeOut::Yes)
                     .onComplete([dialog] {
                         // Destroying the object frees the dialog and everything it built.
                         if (dialog)
                             dialog->destroy();
                     });
    if (!shake.isActive()) {
        // Outside a running scene there is nothing to shake with: close at once.
        node().destroy();
    }
}

void DialogBase::ignoreControls()
{
    // The dialog stays on screen while it shakes; a second tap in that time must not run its
    // action again. The controls keep the colour they show now, so the shake looks the same.
    for (auto* control : node().getComponentsInChildren<engine::Selectable>(engine::IncludeInactive::Yes)) {
        control->transition = engine::Transition::None;
        control->setInteractable(false);
    }
}

void DialogBase::onCreate()
{
    // The button lives inside the dialog and dies with it, so the subscription needs no undoing;
    // the weak handle keeps a click from reaching a dialog that is already gone.
    if (closeButton) {
        closeButton->onClick.subscribe([self = engine::Ref<DialogBase>(this)] {
            if (self)
                self->OnClose();
        });
    }
}

} // namespace punto
