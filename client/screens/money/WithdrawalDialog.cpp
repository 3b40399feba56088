#include "client/screens/money/WithdrawalDialog.h"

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

void WithdrawalDialog::onCreate()
{
    DialogBase::onCreate();
    // The button is a child of the dialog and goes before it.
    if (sendButton)
        sendButton->onClick.subscribe([dialog = engine::Ref<WithdrawalDialog>(this)] {
            if (dialog)
                dialog->request();
        });
}

void WithdrawalDialog::onStart()
{
    withdrawAnswer_ = engine::Subscription(RpcController::OnWithdrawEventer,
        [this](const RpcResponseModel& answer) { onWithdrawEvent(answer); });
}

void WithdrawalDialog::onDestroy()
{
    withdrawAnswer_.reset();
}

std::optional<std::string> WithdrawalDialog::validate() const
{
    const std::string amount = MoneyRequestParts::textOf(Amount);
    const std::string holder = MoneyRequestParts::textOf(AccountHolderName);
    const std::string bank = MoneyRequestParts::textOf(BankName);
    const std::string account = MoneyRequestParts::textOf(Account);
    const std::string mobile = MoneyRequestParts::textOf(Mobile);
    if (auto failed = MoneyRules::withdrawal({ amount, holder, bank, account, mobile }))
        return engine::Localization::instance().text(*failed);
    return std::nullopt;
}

void WithdrawalDialog::request()
{
    if (isClosing())
        return;
    if (auto failed = validate()) {
        MoneyRequestParts::showMessage(activity.get(), std::move(*failed), "WithdrawalDialog");
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("WithdrawalDialog: no web RPC channel to send the withdrawal request");
        return;
    }
    WithdrawlRequestModel model;
    model.Amount = MoneyRequestParts::textOf(Amount);
    model.AccountHolderName = MoneyRequestParts::textOf(AccountHolderName);
    model.BankName = MoneyRequestParts::textOf(BankName);
    model.Account = MoneyRequestParts::textOf(Account);
    model.Mobile = MoneyRequestParts::textOf(Mobile);
    model.WithdrawlPassword = MoneyRequestParts::textOf(WithdrawlPassword);
    MoneyRequestParts::closeLoader(loader);
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    rpc->withdrawlRequestMessages(std::move(model));
}

void WithdrawalDialog::reset()
{
    MoneyRequestParts::empty(Amount);
    MoneyRequestParts::empty(AccountHolderName);
    MoneyRequestParts::empty(BankName);
    MoneyRequestParts::empty(Account);
    MoneyRequestParts::empty(Mobile);
    MoneyRequestParts::empty(WithdrawlPassword);
}

void WithdrawalDialog::onWithdrawEvent(const RpcResponseModel& rpcResponseModel)
{
    MoneyRequestParts::closeLoader(loader);
    MoneyRequestParts::showMessage(activity.get(), rpcResponseModel.Message.value_or(""), "WithdrawalDialog");
    if (rpcResponseModel.Status)
        reset();
}

} // namespace punto
