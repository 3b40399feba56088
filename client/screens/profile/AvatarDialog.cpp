/*
 * Fills a grid with the app's avatar pictures and keeps one of them marked. The opener calls
 * selectedImage with the current name, which builds the tiles; a press moves the mark and the
 * chosen name, and the confirm button raises the name through a static event before closing. The
 * marked tile and the chosen name change together on a press.
 */
#include "client/screens/profile/AvatarDialog.h"

#include "client/foundation/Util.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// The avatar pictures live in this folder of the app's pictures; a name is a picture's path
// without the folder.
constexpr std::string_view AvatarFolder = "Avatar";

} // namespace

void AvatarDialog::onCreate()
{
    DialogBase::onCreate();
    // The button is a child of the dialog and goes before it.
    if (confirmButton)
        confirmButton->onClick.subscribe([dialog = engine::Ref<AvatarDialog>(this)] {
            if (dialog)
                dialog->updateImage();
        });
}

void AvatarDialog::selectedImage(std::string imageName)
{
    // The old tile is forgotten before the grid is cleared, and the name is kept even when the
    // grid can't be built.
    lastSelectedImage = nullptr;
    selectedSpriteName = std::move(imageName);
    if (!Content || !itemTemplate) {
        spdlog::error("AvatarDialog: the picker has no place or no template for its tiles");
        return;
    }
    Util::Clear(Content.get());
    for (const auto& avatar : engine::Resources::instance().folder(AvatarFolder)) {
        if (avatar.name == HiddenPicture)
            continue;
        engine::Node* made = engine::instantiate(itemTemplate, *Content);
        auto* tile = made ? made->getComponent<engine::Image>() : nullptr;
        if (!tile) {
            spdlog::error("AvatarDialog: the tile template made no image");
            return;
        }
        made->setActive(true);
        made->setLocalScale(engine::Vec3::one());
        Util::loadImageFromResource(avatar.name, tile);
        showMark(*tile, false);
        // A name that matches no offered picture leaves the grid unmarked; confirming then reports
        // that name unchanged.
        if (avatar.name == selectedSpriteName) {
            showMark(*tile, true);
            lastSelectedImage = tile;
        }
        // The handler holds handles to the dialog and the tile and does nothing once either has
        // gone.
        if (auto* button = made->getComponent<engine::Button>())
            button->onClick.subscribe([dialog = engine::Ref<AvatarDialog>(this), pressed = engine::Ref<engine::Image>(tile)] {
                if (dialog && pressed)
                    dialog->buttonClick(*pressed);
            });
    }
}

void AvatarDialog::buttonClick(engine::Image& tile)
{
    if (isClosing())
        return;
    // The old mark goes off before the new one comes on: when the marked tile is pressed again
    // both are the same tile, and the reverse order would leave it unmarked.
    if (lastSelectedImage)
        showMark(*lastSelectedImage, false);
    lastSelectedImage = &tile;
    showMark(tile, true);
    selectedSpriteName = tile.spriteName();
}

void AvatarDialog::updateImage()
{
    if (isClosing())
        return;
    // The choice is reported before the picker closes, so listeners run while it is still open.
    if (SelectedImageEventer.hasSubscribers())
        SelectedImageEventer(selectedSpriteName);
    OnClose();
}

void AvatarDialog::showMark(engine::Image& tile, bool shown)
{
    engine::Node* mark = tile.node().child(0);
    if (!mark) {
        spdlog::error("AvatarDialog: the tile \"{}\" has no mark", tile.spriteName());
        return;
    }
    mark->setActive(shown);
}

} // namespace punto
