/*
 * Builds the node trees of the lobby and of the league table list, and registers the two builders
 * with the layers that open them. Each builder has the layout create the nodes, copies the
 * returned references into the behaviour component and hands the root to the caller, who owns it.
 */
#include "client/screens/lobby/LobbyTemplates.h"

#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/UIManager.h"
#include "client/layout/LobbyLayouts.h"
#include "client/screens/lobby/LobbyView.h"
#include "client/screens/lobby/RookiLeagueDialog.h"
#include "engine/ui/Button.h"

namespace punto {

namespace {

// The buttons are children of the screen and go before it, so their subscriptions end with
// them; the reference only guards a handler that would outlive the screen.
void bind(const engine::Ref<engine::Button>& button, LobbyView& view, void (LobbyView::*operation)())
{
    // A layout without this button simply leaves the operation unbound.
    if (!button)
        return;
    button->onClick.subscribe([screen = engine::Ref<LobbyView>(&view), operation] {
        if (screen)
            (screen.get()->*operation)();
    });
}

} // namespace

std::unique_ptr<engine::Node> lobbyScreen()
{
    auto root = std::make_unique<engine::Node>("LobbyView");
    layout::LobbyLayoutRefs refs = layout::buildLobby(*root);
    auto& view = root->addComponent<LobbyView>();
    view.name = refs.name;
    view.level = refs.level;
    view.chips = refs.chips;
    view.profileImage = refs.profileImage;
    view.msgCount = refs.msgCount;
    // The index decides the league: 0 opens the rookie tables, 1 professional, 2 master and 3
    // grand master. A change in the layout's button order has to be matched here.
    bind(refs.leagueButtons[0], view, &LobbyView::On5kClick);
    bind(refs.leagueButtons[1], view, &LobbyView::On50kClick);
    bind(refs.leagueButtons[2], view, &LobbyView::On5lClick);
    bind(refs.leagueButtons[3], view, &LobbyView::On5cClick);
    bind(refs.profileButton, view, &LobbyView::OnProfileClick);
    bind(refs.addButton, view, &LobbyView::OnAddClick);
    bind(refs.messageButton, view, &LobbyView::OnMessageClick);
    bind(refs.shopButton, view, &LobbyView::OnShopClick);
    bind(refs.storageButton, view, &LobbyView::OnStorageClick);
    bind(refs.rewardButton, view, &LobbyView::OnRewardClick);
    bind(refs.moneyButton, view, &LobbyView::OnMoneyClick);
    bind(refs.historyButton, view, &LobbyView::OnHistoryClick);
    bind(refs.rankingButton, view, &LobbyView::OnRankingClick);
    bind(refs.settingButton, view, &LobbyView::OnSettingClick);
    return root;
}

std::unique_ptr<engine::Node> rookiLeagueDialog()
{
    auto root = std::make_unique<engine::Node>("RookiLeagueDialog");
    layout::TableListLayoutRefs refs = layout::buildTableList(*root);
    auto& dialog = root->addComponent<RookiLeagueDialog>();
    dialog.titleNameTxt = refs.titleNameTxt;
    dialog.content = refs.content;
    dialog.emptyView = refs.emptyView;
    dialog.closeButton = refs.closeButton;
    // The row builder itself is stored, not a finished row, so a row exists only once the dialog
    // calls it.
    dialog.itemTemplate = layout::tableListRow;
    return root;
}

void setLobbyTemplates(UIManager& screens, DialogManager& dialogs)
{
    // Assigning the functions builds nothing yet; a tree is made when a layer calls its template.
    screens.lobbyView = lobbyScreen;
    dialogs.rookiLeagueDialog = rookiLeagueDialog;
}

} // namespace punto
