#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <array>
#include <memory>

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}

namespace punto::layout {

// The layouts of the profile dialog and of the avatar picker. Each builder puts its parts under
// the given root and answers the parts the behaviour needs; the templates attach the behaviour
// last and fill its fields from these.

struct ProfileLayoutRefs {
    // The editable fields: the nickname and the three bank details.
    engine::Ref<engine::InputField> name;
    engine::Ref<engine::InputField> nameAc;
    engine::Ref<engine::InputField> bankName;
    engine::Ref<engine::InputField> accountNo;
    // The user's own line: the login name and the chips.
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Text> chips;
    // The avatar; a press on it opens the picker.
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Button> profileButton;
    // The statistics.
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> accumulated;
    engine::Ref<engine::Text> winRate;
    engine::Ref<engine::Text> totalWins;
    engine::Ref<engine::Text> totalLoss;
    engine::Ref<engine::Button> updateButton;
    engine::Ref<engine::Button> logoutButton;
    engine::Ref<engine::Button> closeButton;
};

struct AvatarLayoutRefs {
    // The parent of the tiles, which lays them out in rows by itself.
    engine::Ref<engine::Node> content;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::Button> closeButton;
};

// The dialog's panel on the root itself: on the left the avatar in a gold ring with the login
// name and the chips under it, and the statistics; on the right the nickname and the bank
// details as captioned fields, with the update and logout buttons; the corner close button.
ProfileLayoutRefs buildProfile(engine::Node& root);
// The dialog's panel on the root itself: a title, the grid of tiles, a confirm button and the
// corner close button.
AvatarLayoutRefs buildAvatarPicker(engine::Node& root);
// One tile of the picker: an image (the avatar picture goes on the tile's root) with a Button,
// whose first child is the gold selection ring, hidden.
std::unique_ptr<engine::Node> avatarTile();

} // namespace punto::layout
