/*
 * Fits the shared bank request to deposits: depositRequest runs the common send, which calls back
 * into failedCheck and post here, and the deposit event brings the answer to the common answered.
 */
#include "client/screens/money/DepositDialog.h"

#include "client/net/RpcController.h"

namespace punto {

DepositDialog::DepositDialog()
    : BankRequestDialog("DepositDialog")
{
}

void DepositDialog::onStart()
{
    // The handler captures this, so the subscription is handed to the base, which drops it in
    // onDestroy.
    listen(engine::Subscription(RpcController::OnDepositeEventer,
        [this](const RpcResponseModel& answer) { onDepositeEventer(answer); }));
}

void DepositDialog::depositRequest()
{
    send();
}

void DepositDialog::onDepositeEventer(const RpcResponseModel& rpcResponseModel)
{
    answered(rpcResponseModel);
}

std::optional<std::string_view> DepositDialog::failedCheck(const MoneyRules::BankForm& form) const
{
    return MoneyRules::deposit(form);
}

void DepositDialog::post(RpcController& rpc, WithdrawlRequestModel request)
{
    rpc.depositRequest(std::move(request));
}

} // namespace punto
