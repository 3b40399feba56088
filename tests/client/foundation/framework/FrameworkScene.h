/*
 * Builds the scene shared by the framework tests in code, without asset files, and offers helpers
 * to open screens and let time pass. The template functions return detached node trees, which the
 * DialogManager calls for whenever a dialog is opened. FrameworkScene creates its nodes through
 * its member initialisers, fills in the templates in its constructor and runs one frame to make
 * the singletons ready. After that, time passes only when a test calls run() or frame().
 */
#pragma once

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/Menus.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/ToastView.h"
#include "client/foundation/framework/UIManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

// A small UI of the framework's shape, with bare templates: the UI root (UIManager) holding
// the four layers kept above screens (menus, dialogs with their backdrop, toast, services),
// and an event system for keys and clicks.
namespace framework_test {

using namespace engine;
using namespace punto;

// The label is a Text on a child node and is created only for a non-empty label. The node belongs
// to its parent, so the returned reference is valid as long as the parent keeps it.
inline Button& addButton(Node& parent, const std::string& name, const std::string& label = {})
{
    Node& node = parent.createChild(name);
    node.addComponent<Image>();
    auto& button = node.addComponent<Button>();
    if (!label.empty())
        node.createChild("Label").addComponent<Text>().setText(label);
    return button;
}

// The dialog's fields refer to nodes of its own tree. Handing over the unique_ptr does not move
// the nodes, so these references stay valid.
inline std::unique_ptr<Node> messageTemplate()
{
    auto root = std::make_unique<Node>("MessagePop");
    auto& text = root->createChild("Message").addComponent<Text>();
    auto& close = addButton(*root, "Close");
    auto& dialog = root->addComponent<MessagePopDialog>();
    dialog.message = &text;
    dialog.closeButton = &close;
    return root;
}

// "Yes" and "No" are also the words that changeButtonName takes as "keep the template's label".
inline std::unique_ptr<Node> confirmTemplate()
{
    auto root = std::make_unique<Node>("Confirm");
    auto& text = root->createChild("Message").addComponent<Text>();
    auto& close = addButton(*root, "Close");
    auto& positive = addButton(*root, "Positive", "Yes");
    auto& negative = addButton(*root, "Negative", "No");
    auto& dialog = root->addComponent<ConfirmDialogView>();
    dialog.message = &text;
    dialog.closeButton = &close;
    dialog.positiveButton = &positive;
    dialog.negativeButton = &negative;
    return root;
}

// closeButton is left empty, so whatever handles dialogs in general has to cope with one that has
// no close button.
inline std::unique_ptr<Node> loaderTemplate()
{
    auto root = std::make_unique<Node>("Loader");
    auto& dialog = root->addComponent<LoaderDialog>();
    dialog.loader1 = &root->createChild("Ring1").addComponent<Image>();
    dialog.loader2 = &root->createChild("Ring2").addComponent<Image>();
    dialog.loader3 = &root->createChild("Ring3").addComponent<Image>();
    dialog.message = &root->createChild("Message").addComponent<Text>();
    return root;
}

// The order of the members matters: each initialiser uses nodes declared above it, and the scene,
// declared first, is destroyed last.
struct FrameworkScene {
    Scene scene;
    Node& ui = scene.root().createChild("UI");
    UIManager& screens = ui.addComponent<UIManager>();
    Node& menus = ui.createChild("Menus");
    Node& dialogLayer = ui.createChild("Dialogs");
    // On the same node as the DialogManager, which takes it as its imageDialog on the first frame.
    Image& backdrop = dialogLayer.addComponent<Image>();
    DialogManager& dialogs = dialogLayer.addComponent<DialogManager>();
    Node& toastNode = ui.createChild("Toast");
    ToastView& toast = toastNode.addComponent<ToastView>();
    Text& toastText = toastNode.createChild("Message").addComponent<Text>();
    Node& services = ui.createChild("Services");
    EventSystem& events = scene.root().createChild("EventSystem").addComponent<EventSystem>();

    FrameworkScene()
    {
        menus.addComponent<Menus>();
        toast.messageText = &toastText;
        toastNode.setActive(false);
        // Only these three templates are set. A test that needs another dialog assigns its
        // template first; without one the getter returns null.
        dialogs.messagePopDialog = messageTemplate;
        dialogs.confirmDialogView = confirmTemplate;
        dialogs.loaderDialog = loaderTemplate;
        // The singletons take their Instance on their first frame.
        scene.advance(1.0 / 60.0);
    }

    // A screen on the UI root, as UIManager would open it.
    template<typename Screen = Activity>
    Screen& openScreen(const std::string& name = "Screen")
    {
        // The name is captured by value, so the function holds its own copy and does not depend on
        // the caller's string.
        Node* made = screens.openTemplate([name] {
            auto node = std::make_unique<Node>(name);
            node->addComponent<Screen>();
            return node;
        });
        // The reference belongs to the screen's node and must not be used after the screen has
        // finished; a test that goes on past that point keeps a Ref.
        return *made->getComponent<Screen>();
    }

    // Runs frames of 1/60 s for about that long.
    void run(double seconds) { scene.advanceTime(seconds); }
    void frame() { scene.advance(1.0 / 60.0); }
};

} // namespace framework_test
