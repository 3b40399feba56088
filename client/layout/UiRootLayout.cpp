/*
 * Builds the node tree that holds the client's screens, and the toast that floats over them.
 * uiRoot adds its layers back to front, so the sequence of createChild and addChild calls is also
 * the drawing order, and moving one changes what covers what. Both builders return a unique_ptr:
 * the caller owns the tree, and the toast view's link to its label points inside that same tree.
 */
#include "client/layout/UiRootLayout.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/Menus.h"
#include "client/foundation/framework/ToastView.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/DialogLayouts.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace punto::layout {

std::unique_ptr<engine::Node> toastView()
{
    auto toast = std::make_unique<engine::Node>("Toast");
    toast->setSize(FrameworkArt::ToastSize);
    toast->setLocalPosition({ 0, ToastY, 0 });
    auto& pill = picture(*toast, "Pill", FrameworkArt::ToastPill, FrameworkArt::ToastSize);
    // A toast informs and never blocks: presses go through it to the screen.
    pill.setRaycastTarget(false);
    TextStyle style;
    style.size = 40;
    style.colour = palette::Ivory;
    // The text box is the pill's size less 80 in width and 20 in height, so a long message keeps
    // clear of the rounded ends and the edge.
    auto& message = label(*toast, "Message", "", { FrameworkArt::ToastSize.x - 80, FrameworkArt::ToastSize.y - 20 }, {}, style);
    auto& view = toast->addComponent<ToastView>();
    view.messageText = &message;
    toast->setActive(false);
    return toast;
}

std::unique_ptr<engine::Node> uiRoot()
{
    auto root = std::make_unique<engine::Node>("UI");
    root->setSize(engine::Canvas::referenceSize());
    root->addComponent<UIManager>();

    engine::Node& menus = root->createChild("Menus");
    menus.setSize(engine::Canvas::referenceSize());
    menus.addComponent<Menus>();

    engine::Node& dialogLayer = root->createChild("Dialogs");
    dialogLayer.setSize(engine::Canvas::referenceSize());
    auto& backdrop = dialogLayer.addComponent<engine::Image>();
    backdrop.setColor(palette::Backdrop);
    // The image starts disabled, so an empty dialog layer does not tint the screen beneath it.
    backdrop.setEnabled(false);
    auto& dialogs = dialogLayer.addComponent<DialogManager>();
    // These assignments store the builder functions themselves, not nodes. No dialog is created
    // here; a node exists only once a stored function is called.
    dialogs.loaderDialog = loaderDialog;
    dialogs.messagePopDialog = messagePopDialog;
    dialogs.confirmDialogView = confirmDialogView;
    dialogs.gameRulesDialog = [] { return basicDialog("Game Rules"); };
    dialogs.faqDialog = [] { return basicDialog("FAQ"); };

    root->addChild(toastView());

    engine::Node& services = root->createChild("Services");
    services.createChild("EventSystem").addComponent<engine::EventSystem>();
    return root;
}

} // namespace punto::layout
