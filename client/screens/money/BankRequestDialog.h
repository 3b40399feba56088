#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/RpcResponseModel.h"
#include "client/net/records/WithdrawlRequestModel.h"
#include "client/screens/money/MoneyRules.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class InputField;
}

namespace punto {

class LoaderDialog;
class RpcController;

// What a deposit and a withdrawal request share: the amount and the bank details, checked and
// sent as typed, the busy dialog while the request is out, and the service's answer shown when
// it comes. A granted request empties the fields, a refused one keeps them for another try; the
// dialog stays open either way.
class BankRequestDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> Amount;
    engine::Ref<engine::InputField> AccountHolderName;
    engine::Ref<engine::InputField> BankName;
    engine::Ref<engine::InputField> Account;
    engine::Ref<engine::InputField> Mobile;
    engine::Ref<engine::Button> sendButton;
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loader;

    // The translated message of the first failed check, or none.
    std::optional<std::string> validate() const;
    // Empties the fields.
    virtual void reset();

    void onCreate() override;
    void onDestroy() override;

protected:
    // The dialog's name in the log.
    explicit BankRequestDialog(std::string_view name);

    // The checks, then the request.
    void send();
    // The service's answer to the request.
    void answered(const RpcResponseModel& answer);
    // Keeps the subscription to the service's answers while the dialog lives.
    void listen(engine::Subscription answers);

private:
    // The phrase key of the first failed check of the form, or none.
    virtual std::optional<std::string_view> failedCheck(const MoneyRules::BankForm& form) const = 0;
    // Adds what the request holds beyond the amount and the bank details.
    virtual void complete(WithdrawlRequestModel&) const {}
    virtual void post(RpcController& rpc, WithdrawlRequestModel request) = 0;
    // What the request is, for the log.
    virtual std::string_view what() const = 0;

    std::string_view name_;
    engine::Subscription answers_;
};

} // namespace punto
