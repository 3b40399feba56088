/*
 * Builds the node trees of four money dialogs and hands their builders to the dialog layer. Each
 * builder makes a root node, lets the layout fill it with controls, then adds the behaviour
 * component and copies the layout's references into its fields. The deposit and the withdrawal
 * share one helper for the fields they have in common. The caller owns the returned tree.
 */
#include "client/screens/money/MoneyTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/layout/Bindings.h"
#include "client/layout/MoneyLayouts.h"
#include "client/screens/money/DepositDialog.h"
#include "client/screens/money/HistoryDialog.h"
#include "client/screens/money/MoneyDialog.h"
#include "client/screens/money/WithdrawalDialog.h"
#include "engine/ui/Button.h"

namespace punto {

std::unique_ptr<engine::Node> moneyDialog()
{
    auto root = std::make_unique<engine::Node>("MoneyDialog");
    layout::MoneyLayoutRefs refs = layout::buildMoney(*root);
    auto& dialog = root->addComponent<MoneyDialog>();
    dialog.accountHolderName = refs.accountHolderName;
    dialog.bankName = refs.bankName;
    dialog.accountNo = refs.accountNo;
    dialog.message = refs.message;
    dialog.closeButton = refs.closeButton;
    // Both handlers are bound to this very component, so the layout itself knows nothing of what
    // its buttons do.
    layout::bindClick(refs.depositButton, dialog, &MoneyDialog::OnDepositClick);
    layout::bindClick(refs.withdrawButton, dialog, &MoneyDialog::OnWithdrawClick);
    return root;
}

namespace {

// The fields that the deposit and the withdrawal share.
void takeRequestFields(BankRequestDialog& dialog, const layout::BankRequestLayoutRefs& refs)
{
    // Takes the base type, so one copy serves both requests; a control found in only one of them
    // is set by that dialog's builder.
    dialog.Amount = refs.amount;
    dialog.AccountHolderName = refs.accountHolderName;
    dialog.BankName = refs.bankName;
    dialog.Account = refs.account;
    dialog.Mobile = refs.mobile;
    dialog.sendButton = refs.sendButton;
    dialog.closeButton = refs.closeButton;
}

} // namespace

std::unique_ptr<engine::Node> depositDialog()
{
    auto root = std::make_unique<engine::Node>("DepositDialog");
    layout::BankRequestLayoutRefs refs = layout::buildDeposit(*root);
    takeRequestFields(root->addComponent<DepositDialog>(), refs);
    return root;
}

std::unique_ptr<engine::Node> withdrawalDialog()
{
    auto root = std::make_unique<engine::Node>("WithdrawalDialog");
    layout::BankRequestLayoutRefs refs = layout::buildWithdrawal(*root);
    auto& dialog = root->addComponent<WithdrawalDialog>();
    takeRequestFields(dialog, refs);
    // The password is the one field the deposit lacks, so it is set here and not in the shared
    // helper.
    dialog.WithdrawlPassword = refs.withdrawlPassword;
    return root;
}

std::unique_ptr<engine::Node> historyDialog()
{
    auto root = std::make_unique<engine::Node>("HistoryDialog");
    layout::HistoryLayoutRefs refs = layout::buildHistory(*root);
    auto& dialog = root->addComponent<HistoryDialog>();
    dialog.historyTab = refs.historyTab;
    dialog.transactionTab = refs.transactionTab;
    dialog.historyPanel = refs.historyPanel;
    dialog.transactionPanel = refs.transactionPanel;
    dialog.selecteSprite = refs.selectedTab;
    dialog.unselecteSprite = refs.unselectedTab;
    dialog.containerHistory = refs.containerHistory;
    // The row builders are stored, not called: no row exists until the dialog makes one from them.
    dialog.itemTemplateHistory = layout::historyHandRow;
    dialog.containerTransaction = refs.containerTransaction;
    dialog.itemTemplateTransaction = layout::historyTransactionRow;
    dialog.closeButton = refs.closeButton;
    layout::bindClick(refs.historyButton, dialog, &HistoryDialog::history);
    layout::bindClick(refs.transactionButton, dialog, &HistoryDialog::transcation);
    return root;
}

// Stores the builder functions themselves, so no dialog is built at this point and each call of a
// builder gives a fresh tree.
void setMoneyTemplates(DialogManager& dialogs)
{
    dialogs.moneyDialog = moneyDialog;
    dialogs.depositDialog = depositDialog;
    dialogs.withdrawalDialog = withdrawalDialog;
    dialogs.historyDialog = historyDialog;
}

} // namespace punto
