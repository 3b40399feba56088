#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class InputField;
}

namespace punto {

class LoaderDialog;

// A withdrawal request: the amount, the bank details it goes to, a mobile number and the
// withdrawal password, sent as typed once the checks hold. The password field is masked and
// its text is never written anywhere but into the request. Answers as for the deposit.
class WithdrawalDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> Amount;
    engine::Ref<engine::InputField> AccountHolderName;
    engine::Ref<engine::InputField> BankName;
    engine::Ref<engine::InputField> Account;
    engine::Ref<engine::InputField> Mobile;
    engine::Ref<engine::InputField> WithdrawlPassword;
    engine::Ref<engine::Button> sendButton;
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loader;

    // The send button: the checks, then the request.
    void request();
    // The translated message of the first failed check, or none.
    std::optional<std::string> validate() const;
    // Empties the six fields.
    void reset();
    void onWithdrawEvent(const RpcResponseModel& rpcResponseModel);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Subscription withdrawAnswer_;
};

} // namespace punto
