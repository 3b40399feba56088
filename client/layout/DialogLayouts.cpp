/*
 * Builds the node trees of four dialogs: a loader, a message with one button, a confirmation and a
 * titled panel. Each builder makes a root that carries the panel picture, lays the parts out under
 * it, and adds the dialog component last, because that component is given pointers to parts that
 * must already exist. The caller receives sole ownership of the finished tree. Positions are
 * measured from the panel's middle with y upward, so half the size less the shadow margin is the
 * visible edge.
 */
#include "client/layout/DialogLayouts.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/BasicDialog.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace punto::layout {

namespace {

// The panel pictures include this border for their shadow, so anything placed against an edge has
// to step in by it first.
constexpr float Margin = FrameworkArt::ShadowMargin;

// The dialog's root: its panel picture covers the whole node.
std::unique_ptr<engine::Node> panelRoot(std::string name, std::string_view panelPath, engine::Vec2 size)
{
    // Registration comes before the sprite lookup below, which needs the panel's path to be known.
    // Each dialog goes through here, so none depends on another having been built earlier.
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    auto root = std::make_unique<engine::Node>(std::move(name));
    root->setSize(size);
    auto& panel = root->addComponent<engine::Image>();
    panel.setSprite(resources.sprite(panelPath), std::string(panelPath));
    return root;
}

// The corner of a panel where its close button sits, inside the gold frame.
engine::Vec2 closeCorner(engine::Vec2 panelSize)
{
    // For a panel of 1000 by 600 this gives (442 - Margin, 242 - Margin), 58 units in from both
    // visible edges at the upper right.
    return { panelSize.x * 0.5f - Margin - 58, panelSize.y * 0.5f - Margin - 58 };
}

// Returned by value, so a dialog can change the size or alignment of its copy without affecting
// the others.
TextStyle messageStyle()
{
    TextStyle style;
    style.size = 46;
    style.colour = palette::Ivory;
    return style;
}

} // namespace

std::unique_ptr<engine::Node> loaderDialog()
{
    const engine::Vec2 size = FrameworkArt::LoaderPanelSize;
    auto root = panelRoot("LoaderDialog", FrameworkArt::LoaderPanel, size);
    suitsOrnament(*root, { 0, size.y * 0.5f - Margin - 42 });

    // One shared centre keeps the rings concentric; it sits a little above the middle, away from
    // the message at the bottom.
    const engine::Vec2 rings { 0, 15 };
    auto& outer = picture(*root, "Loader1", FrameworkArt::OuterRing, engine::Vec2 { FrameworkArt::OuterRingSize, FrameworkArt::OuterRingSize }, rings);
    auto& middle = picture(*root, "Loader2", FrameworkArt::MiddleRing, engine::Vec2 { FrameworkArt::MiddleRingSize, FrameworkArt::MiddleRingSize }, rings);
    auto& inner = picture(*root, "Loader3", FrameworkArt::InnerRing, engine::Vec2 { FrameworkArt::InnerRingSize, FrameworkArt::InnerRingSize }, rings);
    // The rings start a third of a turn apart, so their heads never line up.
    middle.node().setLocalEulerAngles({ 0, 0, 120 });
    inner.node().setLocalEulerAngles({ 0, 0, 240 });

    TextStyle style = messageStyle();
    style.size = 40;
    auto& message = label(*root, "Message", phraseOr(PhraseKeys::PleaseWait, "Please wait"), { size.x - 120, 70 },
        { 0, -size.y * 0.5f + Margin + 62 }, style);

    // The component keeps plain pointers into this tree, so they are good only while the root and
    // these parts live.
    auto& dialog = root->addComponent<LoaderDialog>();
    dialog.loader1 = &outer;
    dialog.loader2 = &middle;
    dialog.loader3 = &inner;
    dialog.message = &message;
    return root;
}

std::unique_ptr<engine::Node> messagePopDialog()
{
    const engine::Vec2 size = FrameworkArt::MessagePanelSize;
    auto root = panelRoot("MessagePopDialog", FrameworkArt::MessagePanel, size);
    suitsOrnament(*root, { 0, size.y * 0.5f - Margin - 52 });
    picture(*root, "Divider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, size.y * 0.5f - Margin - 92 });
    // Starts empty; the component gets the label below, so the text can be set after building.
    auto& message = label(*root, "Message", "", { size.x - 180, 200 }, { 0, 30 }, messageStyle());
    auto& ok = pillButton(*root, "Ok", phraseOr(PhraseKeys::Ok, "OK"), { 0, -size.y * 0.5f + Margin + 90 }, ButtonLook::Gold);

    auto& dialog = root->addComponent<MessagePopDialog>();
    dialog.message = &message;
    // The OK button doubles as the close button, as this dialog has no corner cross.
    dialog.closeButton = &ok;
    return root;
}

std::unique_ptr<engine::Node> confirmDialogView()
{
    const engine::Vec2 size = FrameworkArt::ConfirmPanelSize;
    auto root = panelRoot("ConfirmDialogView", FrameworkArt::ConfirmPanel, size);
    suitsOrnament(*root, { 0, size.y * 0.5f - Margin - 52 });
    picture(*root, "Divider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, size.y * 0.5f - Margin - 92 });
    auto& message = label(*root, "Message", "", { size.x - 180, 230 }, { 0, 40 }, messageStyle());
    // Both buttons share this height and stand 210 units either side of the middle, so changing
    // one offset alone would leave the pair off centre.
    const float buttonsY = -size.y * 0.5f + Margin + 100;
    auto& positive = pillButton(*root, "Positive", phraseOr("Yes", "Yes"), { -210, buttonsY }, ButtonLook::Gold);
    auto& negative = pillButton(*root, "Negative", phraseOr("No", "No"), { 210, buttonsY }, ButtonLook::Burgundy);
    auto& close = closeButton(*root, closeCorner(size));

    auto& dialog = root->addComponent<ConfirmDialogView>();
    dialog.message = &message;
    dialog.positiveButton = &positive;
    dialog.negativeButton = &negative;
    // Closing has its own button here, distinct from the negative answer.
    dialog.closeButton = &close;
    return root;
}

std::unique_ptr<engine::Node> basicDialog(std::string title)
{
    const engine::Vec2 size = FrameworkArt::BasicPanelSize;
    auto root = panelRoot("BasicDialog", FrameworkArt::BasicPanel, size);
    TextStyle titleStyle;
    titleStyle.size = 58;
    titleStyle.style = engine::FontStyle::Bold;
    titleStyle.colour = palette::GoldLight;
    titleStyle.family = TitleFamily;
    label(*root, "Title", std::move(title), { size.x - 300, 80 }, { 0, size.y * 0.5f - Margin - 70 }, titleStyle);
    picture(*root, "Divider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, size.y * 0.5f - Margin - 122 });
    TextStyle body = messageStyle();
    body.size = 38;
    // Long text starts at the top left of its box and grows downward.
    body.alignment = engine::TextAnchor::UpperLeft;
    label(*root, "Body", "", { size.x - 200, size.y - 260 }, { 0, -60 }, body);
    auto& close = closeButton(*root, closeCorner(size));

    // Only the close button is handed over; the title is fixed by the argument, and the body label
    // starts empty and is not wired to the component.
    auto& dialog = root->addComponent<BasicDialog>();
    dialog.closeButton = &close;
    return root;
}

} // namespace punto::layout
