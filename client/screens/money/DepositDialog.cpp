#include "client/screens/money/DepositDialog.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/net/RpcController.h"
#include "client/net/records/WithdrawlRequestModel.h"
#include "client/screens/money/MoneyRequestParts.h"
#include "client/screens/money/MoneyRules.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include <spdlog/spdlog.h>

namespace punto {

void DepositDialog::onCreate()
{
    DialogBase::onCreate();
    // The button is a child of the dialog and goes before it.
    if (sendButton)
        sendButton->onClick.subscribe([dialog = engine::Ref<DepositDialog>(this)] {
            if (dialog)
                dialog->depositRequest();
        });
}

void DepositDialog::onStart()
{
    depositAnswer_ = engine::Subscription(RpcController::OnDepositeEventer,
        [this](const RpcResponseModel& answer) { onDepositeEventer(answer); });
}

void DepositDialog::onDestroy()
{
    depositAnswer_.reset();
}

std::optional<std::string> DepositDialog::validate() const
{
    const std::string amount = MoneyRequestParts::textOf(Amount);
    const std::string holder = MoneyRequestParts::textOf(AccountHolderName);
    const std::string bank = MoneyRequestParts::textOf(BankName);
    const std::string account = MoneyRequestParts::textOf(Account);
    const std::string mobile = MoneyRequestParts::textOf(Mobile);
    if (auto failed = MoneyRules::deposit({ amount, holder, bank, account, mobile }))
        return engine::Localization::instance().text(*failed);
    return std::nullopt;
}

void DepositDialog::depositRequest()
{
    if (isClosing())
        return;
    if (auto failed = validate()) {
        MoneyRequestParts::showMessage(activity.get(), std::move(*failed), "DepositDialog");
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("DepositDialog: no web RPC channel to send the deposit request");
        return;
    }
    WithdrawlRequestModel request;
    request.Amount = MoneyRequestParts::textOf(Amount);
    request.AccountHolderName = MoneyRequestParts::textOf(AccountHolderName);
    request.BankName = MoneyRequestParts::textOf(BankName);
    request.Account = MoneyRequestParts::textOf(Account);
    request.Mobile = MoneyRequestParts::textOf(Mobile);
    MoneyRequestParts::closeLoader(loader);
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    rpc->depositRequest(std::move(request));
}

void DepositDialog::reset()
{
    MoneyRequestParts::empty(Amount);
    MoneyRequestParts::empty(AccountHolderName);
    MoneyRequestParts::empty(BankName);
    MoneyRequestParts::empty(Account);
    MoneyRequestParts::empty(Mobile);
}

void DepositDialog::onDepositeEventer(const RpcResponseModel& rpcResponseModel)
{
    MoneyRequestParts::closeLoader(loader);
    MoneyRequestParts::showMessage(activity.get(), rpcResponseModel.Message.value_or(""), "DepositDialog");
    if (rpcResponseModel.Status)
        reset();
}

} // namespace punto
