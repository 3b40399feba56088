#pragma once

#include "client/screens/money/BankRequestDialog.h"

namespace punto {

// A withdrawal request: the amount, the bank details it goes to, a mobile number and the
// withdrawal password. The password field is masked and its text is never written anywhere
// but into the request.
class WithdrawalDialog : public BankRequestDialog {
public:
    engine::Ref<engine::InputField> WithdrawlPassword;

    WithdrawalDialog();

    // The send button: the checks, then the request.
    void request();
    // Empties the six fields.
    void reset() override;
    void onWithdrawEvent(const RpcResponseModel& rpcResponseModel);

    void onStart() override;

private:
    std::optional<std::string_view> failedCheck(const MoneyRules::BankForm& form) const override;
    void complete(WithdrawlRequestModel& request) const override;
    void post(RpcController& rpc, WithdrawlRequestModel request) override;
    std::string_view what() const override { return "withdrawal"; }
};

} // namespace punto
