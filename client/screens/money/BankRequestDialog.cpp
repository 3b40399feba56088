/*
 * Carries a bank request from the typed fields to the service and back. A send reads the fields,
 * has the subclass check them, puts up the busy dialog and hands a filled record to the subclass's
 * post. The answer comes back through the subscription given to listen, and answered then takes
 * the busy dialog down and shows the message.
 */
#include "client/screens/money/BankRequestDialog.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/layout/Bindings.h"
#include "client/net/RpcController.h"
#include "client/screens/money/MoneyRequestParts.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

// Only a view of the name is kept, so the text passed in must outlive the dialog; a string literal
// does.
BankRequestDialog::BankRequestDialog(std::string_view name)
    : name_(name)
{
}

void BankRequestDialog::onCreate()
{
    DialogBase::onCreate();
    layout::bindClick(sendButton, *this, &BankRequestDialog::send);
}

void BankRequestDialog::onDestroy()
{
    answers_.reset();
}

void BankRequestDialog::listen(engine::Subscription answers)
{
    answers_ = std::move(answers);
}

std::optional<std::string> BankRequestDialog::validate() const
{
    const std::string amount = MoneyRequestParts::textOf(Amount);
    const std::string holder = MoneyRequestParts::textOf(AccountHolderName);
    const std::string bank = MoneyRequestParts::textOf(BankName);
    const std::string account = MoneyRequestParts::textOf(Account);
    const std::string mobile = MoneyRequestParts::textOf(Mobile);
    // The order of these five values must match the members of the form, since they are matched by
    // position and all are text.
    if (auto failed = failedCheck({ amount, holder, bank, account, mobile }))
        return engine::Localization::instance().text(*failed);
    return std::nullopt;
}

void BankRequestDialog::send()
{
    if (isClosing())
        return;
    if (auto failed = validate()) {
        MoneyRequestParts::showMessage(activity.get(), std::move(*failed), name_);
        return;
    }
    // The channel is looked up before the busy dialog opens, because without a request no answer
    // would come to close it.
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("{}: no web RPC channel to send the {} request", name_, what());
        return;
    }
    WithdrawlRequestModel request;
    request.Amount = MoneyRequestParts::textOf(Amount);
    request.AccountHolderName = MoneyRequestParts::textOf(AccountHolderName);
    request.BankName = MoneyRequestParts::textOf(BankName);
    request.Account = MoneyRequestParts::textOf(Account);
    request.Mobile = MoneyRequestParts::textOf(Mobile);
    complete(request);
    // A loader still held from an earlier send is closed before its reference is overwritten;
    // otherwise it would stay open with nothing here left to close it.
    MoneyRequestParts::closeLoader(loader);
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    post(*rpc, std::move(request));
}

void BankRequestDialog::reset()
{
    MoneyRequestParts::empty(Amount);
    MoneyRequestParts::empty(AccountHolderName);
    MoneyRequestParts::empty(BankName);
    MoneyRequestParts::empty(Account);
    MoneyRequestParts::empty(Mobile);
}

void BankRequestDialog::answered(const RpcResponseModel& answer)
{
    MoneyRequestParts::closeLoader(loader);
    MoneyRequestParts::showMessage(activity.get(), answer.Message.value_or(""), name_);
    // The fields are emptied only on a granted request, so after a refusal the user can correct
    // one field and send again.
    if (answer.Status)
        reset();
}

} // namespace punto
