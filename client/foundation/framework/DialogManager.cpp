/*
 * Makes dialogs from templates and keeps the backdrop in step with them. A getter goes through
 * openDialog to openTemplate, which places the copy under this node, links it with its screen and
 * starts the opening animation; openDialog then looks up the requested type. The backdrop is
 * worked out afresh each frame from the child nodes, so opening and closing code never has to
 * switch it.
 */
#include "client/foundation/framework/DialogManager.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Image.h"

#include <spdlog/spdlog.h>

namespace punto {

LoaderDialog* DialogManager::getLoaderDialog(Activity* activity)
{
    return openDialog<LoaderDialog>(loaderDialog, activity);
}

MessagePopDialog* DialogManager::getMessagePopDialog(Activity* activity)
{
    return openDialog<MessagePopDialog>(messagePopDialog, activity);
}

ConfirmDialogView* DialogManager::getConfirmDialogView(Activity* activity)
{
    return openDialog<ConfirmDialogView>(confirmDialogView, activity);
}

engine::Node* DialogManager::openTemplate(const engine::Template& dialogTemplate, Activity* activity)
{
    if (!dialogTemplate) {
        spdlog::error("DialogManager: a dialog was asked for whose template is not set");
        return nullptr;
    }
    engine::Node* made = engine::instantiate(dialogTemplate, node());
    if (!made) {
        spdlog::error("DialogManager: a dialog template made nothing");
        return nullptr;
    }
    made->setActive(true);
    made->setLocalScale(engine::Vec3::one());
    // The link goes both ways: the dialog knows its screen, and the screen can close the dialog
    // when it finishes. With a null activity the dialog still opens, but no screen lists it.
    if (auto* dialog = made->getComponent<DialogBase>()) {
        dialog->setActivity(activity);
        if (activity)
            activity->addDialog(*dialog);
    } else {
        spdlog::warn("DialogManager: '{}' has no dialog component; no screen will close it", made->name());
    }
    DilaogScale(*made);
    return made;
}

void DialogManager::DilaogScale(engine::Node& dTransform)
{
    dTransform.setLocalScale(engine::Vec3::all(0.5f));
    // The dialog may be destroyed during the first 0.3 s, so the second step checks a weak handle
    // before touching the node.
    engine::Ref<engine::Node> target(dTransform);
    engine::tween::scale(dTransform, engine::Vec3::all(1.05f), 0.3).onComplete([target] {
        if (target)
            engine::tween::scale(*target, engine::Vec3::one(), 0.1);
    });
}

void DialogManager::reportMissingDialog(const engine::Node& made, const char* typeName)
{
    spdlog::error("DialogManager: the template made '{}', which is not a dialog of type {}", made.name(), typeName);
}

void DialogManager::onStart()
{
    Instance = this;
    imageDialog = node().getComponent<engine::Image>();
    updateBackdrop();
}

void DialogManager::onFrame(double)
{
    updateBackdrop();
}

void DialogManager::onDestroy()
{
    // A newer layer may already have taken Instance over; the old one must not clear it.
    if (Instance == this)
        Instance.reset();
}

void DialogManager::updateBackdrop()
{
    if (!imageDialog)
        return;
    // One active child is enough, so the scan stops there. A dialog shaking as it closes is still
    // a child and keeps the backdrop up until its node is destroyed.
    for (i = 0; i < node().childCount(); ++i) {
        if (node().child(i)->activeSelf()) {
            imageDialog->setEnabled(true);
            return;
        }
    }
    imageDialog->setEnabled(false);
}

} // namespace punto
