#pragma once

#include "client/screens/money/BankRequestDialog.h"

namespace punto {

// A deposit request: the amount and the bank details it comes from.
class DepositDialog : public BankRequestDialog {
public:
    DepositDialog();

    // The send button: the checks, then the request.
    void depositRequest();
    void onDepositeEventer(const RpcResponseModel& rpcResponseModel);

    void onStart() override;

private:
    std::optional<std::string_view> failedCheck(const MoneyRules::BankForm& form) const override;
    void post(RpcController& rpc, WithdrawlRequestModel request) override;
    std::string_view what() const override { return "deposit"; }
};

} // namespace punto
