/*
 * Asks the account service for password recovery and shows the texts it returns. One request goes
 * out on start with whatever the number field holds, and another for each press of the send button
 * once the number passes the recovery rule. Both kinds of answer reach the same handler, which
 * closes any busy dialog and then fills the message and contact texts or falls back to the
 * answer's own message.
 */
#include "client/screens/signin/ForgotPasswordDialog.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/net/RpcController.h"
#include "client/net/records/AnyValue.h"
#include "client/net/records/ForgotModel.h"
#include "client/screens/signin/SignInRules.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

void ForgotPasswordDialog::onCreate()
{
    DialogBase::onCreate();
    // The button is a child of the dialog and goes before it.
    if (sendButton)
        sendButton->onClick.subscribe([dialog = engine::Ref<ForgotPasswordDialog>(this)] {
            if (dialog)
                dialog->sendForgotPassword();
        });
}

void ForgotPasswordDialog::onStart()
{
    // Subscribed before the first request so that its answer has a handler. That request skips the
    // recovery rule and opens no busy dialog, as the user has not asked for anything yet.
    forgotAnswer_ = engine::Subscription(RpcController::OnForgotEventer,
        [this](const RpcResponseModel& answer) { OnForgotEvent(answer); });
    // The first answer carries the service's recovery message and contact for the dialog's texts.
    if (auto* rpc = RpcController::Instance.get())
        rpc->forgotPassword(mobileNo ? mobileNo->text() : std::string());
    else
        spdlog::error("ForgotPasswordDialog: no web RPC channel to ask for the recovery texts");
}

// Every early return comes before the busy dialog opens, so none is left waiting for a request
// that was not sent.
void ForgotPasswordDialog::sendForgotPassword()
{
    auto* dialogs = DialogManager::Instance.get();
    if (!mobileNo || !dialogs) {
        spdlog::error("ForgotPasswordDialog: no number field or no dialog layer");
        return;
    }
    // The rule yields a phrase key, which is looked up here to show the popup in the current
    // language.
    if (auto failed = SignInRules::recovery(mobileNo->text())) {
        if (auto* popup = dialogs->getMessagePopDialog(activity.get()))
            popup->setMessage(engine::Localization::instance().text(*failed));
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("ForgotPasswordDialog: no web RPC channel to send the recovery request");
        return;
    }
    // Closes an earlier busy dialog before its reference is overwritten; otherwise it would stay
    // open with nothing here left to close it.
    closeBusy();
    loaderDialog = dialogs->getLoaderDialog(activity.get());
    rpc->forgotPassword(mobileNo->text());
}

void ForgotPasswordDialog::closeBusy()
{
    if (loaderDialog)
        loaderDialog->OnClose();
    loaderDialog = nullptr;
}

void ForgotPasswordDialog::OnForgotEvent(const RpcResponseModel& rpcResponseModel)
{
    // Done before the answer is read, so the early return below cannot leave the busy dialog open.
    // With none open this does nothing.
    closeBusy();
    auto read = readAny<ForgotModel>(rpcResponseModel.Data);
    // Msg decides whether the recovery texts came at all, whichever language is shown.
    if (!read || !read.value().Msg) {
        // A refusal may come without the recovery texts; its own message (already in the
        // current language) is then the best the dialog can show.
        if (!read)
            spdlog::warn("ForgotPasswordDialog: the answer's data does not read: {}", read.error());
        if (message && rpcResponseModel.Message)
            message->setText(*rpcResponseModel.Message);
        return;
    }
    const ForgotModel& texts = read.value();
    // Korean takes KorMsg and every other language takes Msg. A missing KorMsg or CPhone blanks
    // its text instead of leaving the one from an earlier answer.
    const bool korean = engine::Localization::instance().language() == engine::Localization::Korean;
    if (message)
        message->setText(korean ? texts.KorMsg.value_or("") : texts.Msg.value_or(""));
    if (contacts)
        contacts->setText(texts.CPhone.value_or(""));
}

} // namespace punto
