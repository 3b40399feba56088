// The money dialogs as the game reaches them: from the lobby's bar, for the lobby, against the
// whole stack the lobby runs on.
#include "tests/client/screens/lobby/LobbyStack.h"

#include "client/foundation/framework/MessagePopDialog.h"
#include "client/screens/money/DepositDialog.h"
#include "client/screens/money/HistoryDialog.h"
#include "client/screens/money/MoneyDialog.h"
#include "client/screens/money/MoneyTemplates.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "server/account/core/MessageIds.h"

namespace punto::lobby_test {
namespace {

// Drives the money dialogs from the lobby's footer with a signed-in player, files a deposit
// through them and then looks for it in the history. Presses and text go in as input, and runUntil
// waits wherever the service has to answer. The order matters: the templates are set before the
// lobby opens a dialog, and the deposit is filed before the history is asked.
class LobbyMoneyTest : public LobbyStack {
protected:
    LobbyMoneyTest() : LobbyStack("screens-money") { }

    void SetUp() override
    {
        LobbyStack::SetUp();
        setMoneyTemplates(*dialogs);
        signedInPlayer("money-lobby");
        lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        frames(30);
    }

    void type(engine::InputField& field, const std::string& text)
    {
        // The press comes first so that the text has a field to land in; the text goes to the
        // input queue, not straight to the field.
        click(field.node());
        events->input().pushText(text);
        frames(2);
    }

    LobbyView* lobby = nullptr;
};

TEST_F(LobbyMoneyTest, TheBarOpensTheMoneyDialogsAndTheHistoryShowsWhatWasFiled)
{
    click("LobbyView/Footer/Money");
    auto money = openDialogs<MoneyDialog>();
    ASSERT_EQ(money.size(), 1u);
    EXPECT_EQ(money[0]->activity.get(), lobby);
    // The dialog opens before its details arrive, so a filled account number is the sign that the
    // answer has come.
    ASSERT_TRUE(runUntil([&] { return !money[0]->accountNo->text().empty(); })) << "no banking information shown";
    frames(30);
    screenshot("money-over-lobby-en.png");

    click(*money[0]->node().findPath("Deposit"));
    auto deposits = openDialogs<DepositDialog>();
    ASSERT_EQ(deposits.size(), 1u);
    EXPECT_EQ(deposits[0]->activity.get(), lobby) << "a dialog opened from a dialog belongs to the same screen";
    DepositDialog& deposit = *deposits[0];
    type(*deposit.Amount, "30000");
    type(*deposit.AccountHolderName, "Lee Jiwoo");
    type(*deposit.BankName, "Example Bank");
    // Counted as typed, dashes included, this is 14 characters, within the 7 to 20 the deposit's
    // check lets through.
    type(*deposit.Account, "110-234-567890");
    click(deposit.sendButton->node());
    const std::string filed = messages[account::message::DepositFiled].english;
    ASSERT_TRUE(runUntil([&] {
        auto shown = openDialogs<MessagePopDialog>();
        return !shown.empty() && shown.back()->message->text() == filed;
    }));
    EXPECT_TRUE(deposit.Amount->text().empty());

    // Everything closes with the lobby's other dialogs; the history is asked afresh.
    for (auto* shown : openDialogs<MessagePopDialog>())
        shown->OnClose();
    deposit.OnClose();
    money[0]->OnClose();
    // Closing takes some frames, so the dialogs are looked for only after these.
    frames(40);
    EXPECT_TRUE(openDialogs<MoneyDialog>().empty());

    click("LobbyView/Footer/History");
    auto histories = openDialogs<HistoryDialog>();
    ASSERT_EQ(histories.size(), 1u);
    HistoryDialog& history = *histories[0];
    EXPECT_EQ(history.activity.get(), lobby);
    // The answer has to be there before the tab is pressed, because the rows are read right after
    // the press without another wait.
    ASSERT_TRUE(runUntil([&] { return history.historyData.has_value(); })) << "no answer to the history";
    click(history.transactionTab->node());
    const auto& rows = history.containerTransaction->children();
    ASSERT_EQ(rows.size(), 1u);
    auto text = [&](const char* name) { return rows.front()->findPath(name)->getComponent<engine::Text>()->text(); };
    EXPECT_EQ(text("SNO"), "1");
    EXPECT_EQ(text("ItemName"), "Deposit");
    EXPECT_EQ(text("Price"), "30,000.00");
    EXPECT_EQ(text("TimeLeft"), "Pending");
}

} // namespace
} // namespace punto::lobby_test
