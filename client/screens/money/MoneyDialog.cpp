/*
 * Shows the banking information and opens the two request dialogs. On start it subscribes, puts up
 * the busy dialog and sends the request, in that order, so that the answer finds both a listener
 * and a loader to close. Each click opens its dialog through the dialog manager for the same
 * activity.
 */
#include "client/screens/money/MoneyDialog.h"

#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/net/RpcController.h"
#include "client/screens/money/DepositDialog.h"
#include "client/screens/money/WithdrawalDialog.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

void MoneyDialog::onStart()
{
    bankInfo_ = engine::Subscription(RpcController::OnBankInfoEventer,
        [this](const BankingInformation& info) { onBankInfoEventer(info); });
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // Nothing would answer, and a busy dialog would never close.
        spdlog::error("MoneyDialog: no web RPC channel to ask for the banking information");
        return;
    }
    // Closes a loader left from an earlier start before the reference is replaced.
    closeLoader();
    if (auto* dialogs = DialogManager::Instance.get())
        loader = dialogs->getLoaderDialog(activity.get());
    rpc->getBankingInformation();
}

void MoneyDialog::onDestroy()
{
    bankInfo_.reset();
}

// Forgetting the loader after closing it makes a second call harmless.
void MoneyDialog::closeLoader()
{
    if (loader)
        loader->OnClose();
    loader = nullptr;
}

void MoneyDialog::onBankInfoEventer(const BankingInformation& bankingInformation)
{
    // The loader is closed before the answer is examined, so an empty answer also gives the screen
    // back to the user.
    closeLoader();
    const BankingInformation& info = bankingInformation;
    // A refusal or an answer without data reads as a record with nothing in it.
    if (!info.AHName && !info.BankName && !info.ACNo && !info.Message) {
        spdlog::warn("MoneyDialog: the answer carries no banking information");
        return;
    }
    if (accountHolderName)
        accountHolderName->setText(info.AHName.value_or(""));
    if (bankName)
        bankName->setText(info.BankName.value_or(""));
    if (accountNo)
        accountNo->setText(info.ACNo.value_or(""));
    if (message)
        message->setText(info.Message.value_or(""));
}

void MoneyDialog::OnDepositClick()
{
    // A click that arrives while this dialog is closing opens nothing.
    if (isClosing())
        return;
    if (auto* dialogs = DialogManager::Instance.get())
        dialogs->getDepositDialog(activity.get());
    else
        spdlog::error("MoneyDialog: no dialog layer to open the deposit request on");
}

void MoneyDialog::OnWithdrawClick()
{
    if (isClosing())
        return;
    if (auto* dialogs = DialogManager::Instance.get())
        dialogs->getWithdrawalDialog(activity.get());
    else
        spdlog::error("MoneyDialog: no dialog layer to open the withdrawal request on");
}

} // namespace punto
