/*
 * Adds to the shared bank request dialog what is particular to a withdrawal: its answer event, its
 * checks, the password and the call that sends it.
 */
#include "client/screens/money/WithdrawalDialog.h"

#include "client/net/RpcController.h"
#include "client/screens/money/MoneyRequestParts.h"

namespace punto {

WithdrawalDialog::WithdrawalDialog()
    : BankRequestDialog("WithdrawalDialog")
{
}

void WithdrawalDialog::onStart()
{
    listen(engine::Subscription(RpcController::OnWithdrawEventer,
        [this](const RpcResponseModel& answer) { onWithdrawEvent(answer); }));
}

void WithdrawalDialog::request()
{
    send();
}

// The base empties the shared fields; the password belongs to this class and would keep its text
// without the second call.
void WithdrawalDialog::reset()
{
    BankRequestDialog::reset();
    MoneyRequestParts::empty(WithdrawlPassword);
}

void WithdrawalDialog::onWithdrawEvent(const RpcResponseModel& rpcResponseModel)
{
    answered(rpcResponseModel);
}

std::optional<std::string_view> WithdrawalDialog::failedCheck(const MoneyRules::BankForm& form) const
{
    return MoneyRules::withdrawal(form);
}

void WithdrawalDialog::complete(WithdrawlRequestModel& request) const
{
    request.WithdrawlPassword = MoneyRequestParts::textOf(WithdrawlPassword);
}

// The request is taken by value and moved on, so the password text is not copied again here.
void WithdrawalDialog::post(RpcController& rpc, WithdrawlRequestModel request)
{
    rpc.withdrawlRequestMessages(std::move(request));
}

} // namespace punto
