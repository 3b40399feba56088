#pragma once

#include "client/foundation/Profile.h"
#include "client/foundation/framework/Activity.h"
#include "client/net/records/Register.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string_view>

namespace punto {

class LoaderDialog;
class MessagePopDialog;

// What the login and registration screens share: both send a "createuserprofile" request
// behind a busy dialog and answer it the same way, and both ask before quitting on the back key.
class SignInScreen : public Activity {
public:
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loaderDialog;
    // The open popup with the service's refusal, or none. While it is open, further refusals
    // show nothing new, so two failed tries leave one popup.
    engine::Ref<MessagePopDialog> mpd;

    // The answer to the request, the same on both screens: the profile becomes the app's and
    // the lobby opens in place of this screen; a refusal shows the service's message, already
    // in the current language.
    void OnRegisterEvent(const std::optional<Profile>& data, const RpcResponseModel& rpcResponseModel);

    void onStart() override;

    // "Please wait...\nYour request is being processed." in the current language.
    static std::string busyText();

protected:
    // Shows the phrase of the rule that failed in a message popup; no request goes out.
    void showRuleFailure(std::string_view phraseKey);
    // Replaces any busy dialog by a new one, then sends the record.
    void sendRegister(Register record);
    void onBackKey() override { confirmExit(); }

private:
    void closeBusy();

    engine::Subscription registerAnswer_;
};

} // namespace punto
