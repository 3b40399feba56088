#pragma once

#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/BankingInformation.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class Text;
}

namespace punto {

class LoaderDialog;

// The banking information: the account the service takes deposits on and its note, asked for
// each time the dialog opens; leads to the deposit and withdrawal requests.
class MoneyDialog : public DialogBase {
public:
    engine::Ref<engine::InputField> accountHolderName;
    engine::Ref<engine::InputField> bankName;
    engine::Ref<engine::InputField> accountNo;
    engine::Ref<engine::Text> message;
    // The open busy dialog, or none.
    engine::Ref<LoaderDialog> loader;

    void onBankInfoEventer(const BankingInformation& bankingInformation);
    // Open the request dialogs for the same screen.
    void OnDepositClick();
    void OnWithdrawClick();

    void onStart() override;
    void onDestroy() override;

private:
    void closeLoader();

    engine::Subscription bankInfo_;
};

} // namespace punto
