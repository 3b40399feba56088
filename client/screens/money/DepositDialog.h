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

// A deposit request: the amount and the bank details it comes from, sent as typed once the
// checks hold. The service's answer is shown; a granted request empties the fields, a refused
// one keeps them for another try. The dialog stays open either way.
class DepositDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> Amount;
    engine::Ref<engine::InputField> AccountHolderName;
    engine::Ref<engine::InputField> BankName;
    engine::Ref<engine::InputField> Account;
    engine::Ref<engine::InputField> Mobile;
    engine::Ref<engine::Button> sendButton;
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loader;

    // The send button: the checks, then the request.
    void depositRequest();
    // The translated message of the first failed check, or none.
    std::optional<std::string> validate() const;
    // Empties the five fields.
    void reset();
    void onDepositeEventer(const RpcResponseModel& rpcResponseModel);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    engine::Subscription depositAnswer_;
};

} // namespace punto
