#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}

namespace punto {

class Activity;
class LoaderDialog;

// The signed-in user's profile and statistics. The nickname and the bank details can be edited
// and sent as one "updateuserprofile" request carrying the whole editable profile; the picture
// opens the avatar picker, whose choice is sent at once; the logout button asks first, then
// forgets the stored user and goes back to the login screen.
//
// The update button is the dialog's "something changed" flag: an edit of any field makes it
// pressable, and an update that goes out makes it inert again, so a second press without a
// change in between sends nothing.
class ProfileDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> name;
    engine::Ref<engine::Text> chips;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Button> updateButton;
    engine::Ref<engine::InputField> nameAc;
    engine::Ref<engine::InputField> bankName;
    engine::Ref<engine::InputField> accountNo;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> accumulated;
    engine::Ref<engine::Text> winRate;
    engine::Ref<engine::Text> totalWins;
    engine::Ref<engine::Text> totalLoss;

    // The avatar chosen in this dialog, or none.
    std::optional<std::string> selectedImageName;
    // The busy dialog shown during an update, or none.
    engine::Ref<LoaderDialog> loader;

    // Any edit of a field: the update button becomes pressable.
    void OnNameChange(const std::string& text);
    // Checks the fields and, when they pass and something changed, sends the update.
    void updateProfile();
    // Opens the avatar picker on the current avatar.
    void OnProfileClick();
    // The picker's choice: shown and sent at once, without the field checks.
    void SelectedImageEvent(const std::string& imageName);
    // Asks whether to log out.
    void OnLogoutClick();
    void OnProfileUpdateEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel);

    // The update request body, members in the service's order.
    static JsonValue updateBody(std::string nickName, std::string userId, std::string profilePic, std::string holderName,
        std::string bankName, std::string accountNo);

    void onStart() override;
    void onDestroy() override;

private:
    void fill(const Profile& profile);
    void showMessage(std::string message);
    void closeLoader();
    // What the logout question's "yes" does: it may run after this dialog has gone, so it
    // holds only handles.
    static void logout(engine::Ref<ProfileDialog> dialog, engine::Ref<Activity> owner);

    engine::Subscription selectedImage_;
    engine::Subscription profileUpdate_;
};

} // namespace punto
