#pragma once

#include "engine/platform/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}

namespace punto::layout {

// The layouts of the banking information, the deposit and withdrawal requests and the history.
// Each builder puts its parts on the given root (the dialog's panel is the root itself) and
// answers the parts the behaviour needs; the templates attach the behaviour last and fill its
// fields from these.

struct MoneyLayoutRefs {
    // The service's account, shown in fields that are not edited.
    engine::Ref<engine::InputField> accountHolderName;
    engine::Ref<engine::InputField> bankName;
    engine::Ref<engine::InputField> accountNo;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Button> depositButton;
    engine::Ref<engine::Button> withdrawButton;
    engine::Ref<engine::Button> closeButton;
};

struct BankRequestLayoutRefs {
    engine::Ref<engine::InputField> amount;
    engine::Ref<engine::InputField> accountHolderName;
    engine::Ref<engine::InputField> bankName;
    engine::Ref<engine::InputField> account;
    engine::Ref<engine::InputField> mobile;
    // The withdrawal's password field (masked); none on the deposit.
    engine::Ref<engine::InputField> withdrawlPassword;
    engine::Ref<engine::Button> sendButton;
    engine::Ref<engine::Button> closeButton;
};

struct HistoryLayoutRefs {
    engine::Ref<engine::Image> historyTab;
    engine::Ref<engine::Image> transactionTab;
    engine::Ref<engine::Button> historyButton;
    engine::Ref<engine::Button> transactionButton;
    // The played hands' panel shows first, the requests' is hidden.
    engine::Ref<engine::Node> historyPanel;
    engine::Ref<engine::Node> transactionPanel;
    // The rows' parents inside each panel's scrolling list; rows stack from the top.
    engine::Ref<engine::Node> containerHistory;
    engine::Ref<engine::Node> containerTransaction;
    std::optional<engine::Sprite> selectedTab;
    std::optional<engine::Sprite> unselectedTab;
    engine::Ref<engine::Button> closeButton;
};

// The banking information: the service's account holder, bank and account number one under
// the other, its note, and the buttons to the two requests.
MoneyLayoutRefs buildMoney(engine::Node& root);
// The deposit request: five captioned fields in two columns and the send button.
BankRequestLayoutRefs buildDeposit(engine::Node& root);
// The withdrawal request: the deposit's fields and the withdrawal password.
BankRequestLayoutRefs buildWithdrawal(engine::Node& root);
// The history: the two tabs under the title and, under them, one panel per tab with its
// column heads over a scrolling list.
HistoryLayoutRefs buildHistory(engine::Node& root);
// One row of each history list: a strip with the direct child texts "SNO", "ItemName",
// "Price", "TimeLeft" and "Last" under the heads of its panel.
std::unique_ptr<engine::Node> historyHandRow();
std::unique_ptr<engine::Node> historyTransactionRow();

} // namespace punto::layout
