/*
 * Builds the node trees of the profile dialog and the avatar picker and hands their builders to
 * the dialog layer. The layout is built first because the behaviour's fields are filled from the
 * references it returns. The profile's controls are bound to their handlers here, while the
 * picker's confirm button is only handed over.
 */
#include "client/screens/profile/ProfileTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/layout/Bindings.h"
#include "client/layout/ProfileLayouts.h"
#include "client/screens/profile/AvatarDialog.h"
#include "client/screens/profile/ProfileDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace punto {

std::unique_ptr<engine::Node> profileDialog()
{
    auto root = std::make_unique<engine::Node>("ProfileDialog");
    layout::ProfileLayoutRefs refs = layout::buildProfile(*root);
    auto& dialog = root->addComponent<ProfileDialog>();
    dialog.name = refs.name;
    dialog.chips = refs.chips;
    dialog.userName = refs.userName;
    dialog.profileImage = refs.profileImage;
    dialog.updateButton = refs.updateButton;
    dialog.nameAc = refs.nameAc;
    dialog.bankName = refs.bankName;
    dialog.accountNo = refs.accountNo;
    dialog.rank = refs.rank;
    dialog.level = refs.level;
    dialog.accumulated = refs.accumulated;
    dialog.winRate = refs.winRate;
    dialog.totalWins = refs.totalWins;
    dialog.totalLoss = refs.totalLoss;
    dialog.closeButton = refs.closeButton;
    // Every editable field counts as a change of the profile.
    for (const auto& field : { refs.name, refs.nameAc, refs.bankName, refs.accountNo })
        layout::bindChange(field, dialog, &ProfileDialog::OnNameChange);
    // These three buttons are bound here, whereas the close button is only passed on as a field.
    layout::bindClick(refs.updateButton, dialog, &ProfileDialog::updateProfile);
    layout::bindClick(refs.profileButton, dialog, &ProfileDialog::OnProfileClick);
    layout::bindClick(refs.logoutButton, dialog, &ProfileDialog::OnLogoutClick);
    return root;
}

std::unique_ptr<engine::Node> avatarDialog()
{
    auto root = std::make_unique<engine::Node>("AvatarDialog");
    layout::AvatarLayoutRefs refs = layout::buildAvatarPicker(*root);
    auto& dialog = root->addComponent<AvatarDialog>();
    dialog.Content = refs.content;
    // The tile builder is stored, not called; the picker makes one tile from it for each picture
    // it offers.
    dialog.itemTemplate = layout::avatarTile;
    // AvatarDialog::onCreate subscribes to this button itself and skips it when unset, so the
    // field must be filled before onCreate runs.
    dialog.confirmButton = refs.confirmButton;
    dialog.closeButton = refs.closeButton;
    return root;
}

// Only the functions are stored; no dialog is built until one of them is called.
void setProfileTemplates(DialogManager& dialogs)
{
    dialogs.profileDialog = profileDialog;
    dialogs.avatarDialog = avatarDialog;
}

} // namespace punto
