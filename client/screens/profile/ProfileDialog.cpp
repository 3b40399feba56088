/*
 * Shows the signed-in user's profile, sends changes to it and handles logout. App::profile is the
 * shared state: it fills the fields at the start, takes the edited values when an update goes out,
 * and supplies the unedited ones when only the avatar is sent. Both sends go through RpcController
 * with the same body, and the answer comes back through a static event that closes the busy dialog
 * and shows the service's message. The avatar choice arrives by another static event, subscribed
 * to just before the picker opens.
 */
#include "client/screens/profile/ProfileDialog.h"

#include "client/foundation/App.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/StoredSettings.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/net/RpcController.h"
#include "client/screens/profile/AvatarDialog.h"
#include "client/foundation/GroupedNumber.h"
#include "client/screens/profile/ProfileRules.h"
#include "client/screens/signin/LoginView.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

std::string phrase(std::string_view key) { return engine::Localization::instance().text(key); }

// A field that isn't there reads as empty text, so the profile checks refuse it like a field left
// blank.
std::string textOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

void show(const engine::Ref<engine::Text>& text, std::string value)
{
    if (text)
        text->setText(std::move(value));
}

// The dialog's own filling is not an edit: it does not wake the update button.
void show(const engine::Ref<engine::InputField>& field, std::string value)
{
    if (field)
        field->setText(std::move(value), engine::Notify::No);
}

} // namespace

// The body has the same six members for both senders; a value the profile lacks is passed as empty
// text, not left out.
JsonValue ProfileDialog::updateBody(std::string nickName, std::string userId, std::string profilePic, std::string holderName,
    std::string bankName, std::string accountNo)
{
    JsonValue body = JsonValue::object();
    body["NickName"] = std::move(nickName);
    body["UserId"] = std::move(userId);
    body["ProfilePic"] = std::move(profilePic);
    body["AHName"] = std::move(holderName);
    body["BankName"] = std::move(bankName);
    body["ACNo"] = std::move(accountNo);
    return body;
}

void ProfileDialog::onStart()
{
    // Without a user id there is no signed-in profile to show, and the controls keep what the
    // layout gave them.
    if (App::profile.UserId)
        fill(App::profile);
    // Nothing has been edited yet, and updateProfile reads this state as "no change to send".
    if (updateButton)
        updateButton->setInteractable(false);
    profileUpdate_ = engine::Subscription(RpcController::OnProfileUpdateEventer,
        [this](const std::optional<Profile>& data, const RpcResponseModel& answer) { OnProfileUpdateEvent(data, answer); });
}

// Both handlers capture this dialog by bare pointer while their events are static, so the
// subscriptions must end before the dialog does.
void ProfileDialog::onDestroy()
{
    selectedImage_.reset();
    profileUpdate_.reset();
}

void ProfileDialog::fill(const Profile& profile)
{
    show(name, profile.NickName.value_or(""));
    show(chips, GroupedNumber::of(static_cast<Decimal>(profile.Chips)));
    show(userName, profile.UserName.value_or(""));
    show(nameAc, profile.AHName.value_or(""));
    show(bankName, profile.BankName.value_or(""));
    show(accountNo, profile.ACNo.value_or(""));
    show(rank, profile.CurrentRanking.value_or(""));
    show(level, std::to_string(profile.Level));
    // A statistic the service sent in a form that is not a number shows empty; the rest of the
    // profile is still shown.
    const std::string sent = profile.Accumulated.value_or("");
    if (std::optional<Decimal> amount = GroupedNumber::read(sent)) {
        show(accumulated, GroupedNumber::of(*amount));
    } else {
        spdlog::warn("ProfileDialog: the accumulated amount \"{}\" is not a number", sent);
        show(accumulated, "");
    }
    show(winRate, profile.WinRate.value_or(""));
    show(totalWins, profile.TotalWins.value_or(""));
    show(totalLoss, profile.TotalLoss.value_or(""));
    if (profileImage)
        Util::loadImageFromResource(profile.PicUrl.value_or(""), profileImage.get());
}

// The text isn't compared with the stored profile: typing a letter and deleting it again still
// counts as a change.
void ProfileDialog::OnNameChange(const std::string&)
{
    if (updateButton && !isClosing())
        updateButton->setInteractable(true);
}

void ProfileDialog::updateProfile()
{
    if (isClosing())
        return;
    const std::string nickName = textOf(name);
    const std::string holder = textOf(nameAc);
    const std::string bank = textOf(bankName);
    const std::string account = textOf(accountNo);
    // The checks come before the test for a change, so a failing field gets its message whatever
    // the button's state.
    if (auto failed = ProfileRules::update({ nickName, holder, bank, account })) {
        showMessage(phrase(*failed));
        return;
    }
    // The button's state is the only record of a change, so without a button nothing is sent.
    if (!updateButton || !updateButton->interactable())
        return;
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // Nothing would answer, and the busy dialog would never close: the change stays to send.
        spdlog::error("ProfileDialog: no web RPC channel to send the profile update");
        return;
    }
    // Made inert only once the channel is known to exist; the early return above leaves the change
    // ready for another press.
    updateButton->setInteractable(false);

    // The shared profile takes the new values before the service answers, so an avatar chosen
    // afterwards is sent together with them.
    Profile& profile = App::profile;
    // With no avatar chosen in this dialog, the picture stored in the profile stays and goes into
    // the body below.
    if (selectedImageName)
        profile.PicUrl = *selectedImageName;
    profile.NickName = nickName;
    profile.AHName = holder;
    profile.BankName = bank;
    profile.ACNo = account;

    // A busy dialog still open from an earlier update is closed first; overwriting its handle
    // would leave nothing here to close it with.
    closeLoader();
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    rpc->updateProfile(updateBody(nickName, profile.UserId.value_or(""), profile.PicUrl.value_or(""), holder, bank, account));
}

void ProfileDialog::OnProfileClick()
{
    if (isClosing())
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("ProfileDialog: no dialog layer for the avatar picker");
        return;
    }
    // The assignment also replaces a subscription left from a picker that was closed without
    // confirming, so one choice is handled once.
    selectedImage_ = engine::Subscription(AvatarDialog::SelectedImageEventer,
        [this](const std::string& imageName) { SelectedImageEvent(imageName); });
    auto* picker = dialogs->getAvatarDialog<AvatarDialog>(activity.get());
    if (!picker) {
        // Without a picker there is no choice to wait for.
        selectedImage_.reset();
        return;
    }
    picker->selectedImage(App::profile.PicUrl.value_or(""));
}

void ProfileDialog::SelectedImageEvent(const std::string& imageName)
{
    // The handler may be running from this very subscription: it is reset last.
    selectedImageName = imageName;
    if (profileImage)
        Util::loadImageFromResource(imageName, profileImage.get());
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("ProfileDialog: no web RPC channel to send the avatar \"{}\"", imageName);
    } else {
        // The other values come from the stored profile, not from the fields, so edits not yet
        // sent stay out of this request. With "Anna" stored and "Annabel" typed, "Anna" is sent
        // and the update button stays pressable.
        const Profile& profile = App::profile;
        rpc->updateProfile(updateBody(profile.NickName.value_or(""), profile.UserId.value_or(""), imageName,
            profile.AHName.value_or(""), profile.BankName.value_or(""), profile.ACNo.value_or("")));
    }
    selectedImage_.reset();
}

void ProfileDialog::OnLogoutClick()
{
    if (isClosing())
        return;
    auto* dialogs = DialogManager::Instance.get();
    ConfirmDialogView* question = dialogs ? dialogs->getConfirmDialogView(activity.get()) : nullptr;
    if (!question) {
        spdlog::error("ProfileDialog: the logout question could not be opened");
        return;
    }
    question->setMessage(phrase(PhraseKeys::LogoutConfirm));
    question->closeEnable(false);
    // The answer may come after this dialog has gone, so the handler captures handles and calls a
    // static method instead of using the dialog itself.
    question->setEvents([dialog = engine::Ref<ProfileDialog>(this), owner = activity] { logout(dialog, owner); }, nullptr);
}

// The stored user id is emptied first, so the user is forgotten even when a later step fails. The
// activity is finished last, once the login screen is open to take its place.
void ProfileDialog::logout(engine::Ref<ProfileDialog> dialog, engine::Ref<Activity> owner)
{
    StoredSettings::write(StoredSettings::UserId, "");
    if (dialog)
        dialog->OnClose();
    auto* screens = UIManager::Instance.get();
    LoginView* login = screens ? screens->openLoginView<LoginView>() : nullptr;
    if (!login) {
        // Without the login screen the user would be left on nothing: the lobby stays.
        spdlog::error("ProfileDialog: logged out, but the login screen could not be opened");
        return;
    }
    if (owner)
        owner->finish();
}

void ProfileDialog::OnProfileUpdateEvent(const std::optional<Profile>&, const RpcResponseModel& rpcResponseModel)
{
    // Comes before the test below so that the busy dialog goes away even when this dialog is
    // closing. After an avatar change there may be none, which closeLoader accepts.
    closeLoader();
    if (isClosing() || !activity) {
        // A refusal signs the user out and the lobby, gone with this dialog, has the login
        // screen show the service's message: it is not shown twice.
        spdlog::info("ProfileDialog: the update answer came after the dialog closed: {}", rpcResponseModel.Message.value_or(""));
        return;
    }
    showMessage(rpcResponseModel.Message.value_or(""));
}

void ProfileDialog::showMessage(std::string message)
{
    auto* dialogs = DialogManager::Instance.get();
    MessagePopDialog* popup = dialogs ? dialogs->getMessagePopDialog(activity.get()) : nullptr;
    if (!popup) {
        spdlog::error("ProfileDialog: no message dialog for \"{}\"", message);
        return;
    }
    popup->setMessage(std::move(message));
}

// Clearing the handle makes a second call harmless; both the sending and the answer rely on that.
void ProfileDialog::closeLoader()
{
    if (loader)
        loader->OnClose();
    loader = nullptr;
}

} // namespace punto
