/*
 * Sends the sign-in or registration record and handles its answer for the screens built on this
 * class. A request goes out behind a busy dialog, and the answer closes it. An accepted answer
 * with a profile stores the profile, opens the lobby and finishes this screen; any other answer
 * shows the service's message in a popup. The answer subscription is made in onStart, so a derived
 * screen that overrides it must call this one.
 */
#include "client/screens/signin/SignInScreen.h"

#include "client/foundation/App.h"
#include "client/foundation/PhraseKeys.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/SignInLayouts.h"
#include "client/net/RpcController.h"
#include "engine/platform/Localization.h"

#include <spdlog/spdlog.h>

namespace punto {

std::string SignInScreen::busyText()
{
    auto& phrases = engine::Localization::instance();
    return phrases.text(PhraseKeys::PleaseWait) + "...\n" + phrases.text(PhraseKeys::RequestIsProcessing);
}

void SignInScreen::onStart()
{
    registerAnswer_ = engine::Subscription(RpcController::OnRegisterEventer,
        [this](const std::optional<Profile>& data, const RpcResponseModel& answer) { OnRegisterEvent(data, answer); });
}

void SignInScreen::showRuleFailure(std::string_view phraseKey)
{
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("{}: no dialog layer to show {}", Name(), phraseKey);
        return;
    }
    if (auto* popup = dialogs->getMessagePopDialog(this))
        popup->setMessage(engine::Localization::instance().text(phraseKey));
}

// Takes the record by value so that it can be moved on to the channel; callers check the input
// first, as no rule is tested here.
void SignInScreen::sendRegister(Register record)
{
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // Without the channel nothing would ever answer, and the busy dialog would never close.
        spdlog::error("{}: no web RPC channel to send the {} request", Name(), record.RegistrationType.value_or("?"));
        return;
    }
    closeBusy();
    if (auto* dialogs = DialogManager::Instance.get()) {
        // The busy dialog is optional: if none can be opened, the request still goes out.
        if (auto* busy = dialogs->getLoaderDialog(this)) {
            busy->setMessage(busyText());
            loaderDialog = busy;
        }
    }
    rpc->registerUser(std::move(record));
}

// Clearing the reference makes a second call harmless, so it can run before each request and on
// each answer.
void SignInScreen::closeBusy()
{
    if (loaderDialog)
        loaderDialog->OnClose();
    loaderDialog = nullptr;
}

void SignInScreen::OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel)
{
    closeBusy();
    // Both are needed: an accepted answer without a profile falls through to the error and the
    // popup below.
    if (rpcResponseModel.Status && data) {
        // Stored before the lobby opens, so a lobby that reads the profile while it is being set
        // up finds the new one.
        App::profile = *data;
        auto* screens = UIManager::Instance.get();
        if (!screens) {
            spdlog::error("{}: signed in, but there is no screen layer to open the lobby", Name());
            return;
        }
        // The lobby's template is set by whoever assembles the game; without it the screen
        // stays (the opener logs why) rather than leave the user on an empty canvas.
        if (!screens->openTemplate(screens->lobbyView))
            return;
        // Released only once the lobby has opened; on the early return above this screen stays up
        // and still needs its art.
        layout::releaseSignInArt();
        finish(); // the screen is gone from here on
        return;
    }
    if (rpcResponseModel.Status)
        spdlog::error("{}: the service accepted the sign-in but sent no profile that reads", Name());
    if (mpd)
        return;
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("{}: no dialog layer to show the service's answer", Name());
        return;
    }
    if (auto* popup = dialogs->getMessagePopDialog(this)) {
        // An answer without a message still opens the popup, with an empty text.
        popup->setMessage(rpcResponseModel.Message.value_or(""));
        // Remembered so that the check above can tell, at the next refusal, that a popup is
        // already open.
        mpd = popup;
    }
}

} // namespace punto
