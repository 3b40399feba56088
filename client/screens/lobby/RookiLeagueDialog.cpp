/*
 * Lists the tables of one league and takes the player from a pressed row to the request for a room
 * at that table. Setting the title sends the request for the tables, and the answer fills both the
 * data list and the rows in the same order, so a row's position is the only link to its table. A
 * click turns that position into a table id, asks for the table's description and puts up a busy
 * dialog. The description leads to a random join, and a failed join leads to creating a room from
 * the same stored description. The answers arrive through static events, which are subscribed on
 * creation and dropped on destruction.
 */
#include "client/screens/lobby/RookiLeagueDialog.h"

#include "client/foundation/PhraseKeys.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/Activity.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/LoaderDialog.h"
#include "client/foundation/framework/MessagePopDialog.h"
#include "client/layout/LobbyLayouts.h"
#include "client/net/RealtimeManager.h"
#include "client/net/RpcController.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

namespace punto {

namespace {

// Writes one named text of a row. A name that is not found, or a node without a text component, is
// logged and skipped, so the row's other texts are still filled.
void setChildText(engine::Node& row, std::string_view name, std::string text)
{
    engine::Node* child = Util::findObject(&row, name);
    auto* shown = child ? child->getComponent<engine::Text>() : nullptr;
    if (!shown) {
        spdlog::error("RookiLeagueDialog: the row has no text \"{}\"", name);
        return;
    }
    shown->setText(std::move(text));
}

} // namespace

// The request goes out from here and its answer comes back through OnLobbyTableEvent. Without an
// RPC channel the title and key are still set, but no rows will arrive.
void RookiLeagueDialog::setTitleName(std::string titleName, std::string leagueKey)
{
    if (titleNameTxt)
        titleNameTxt->setText(std::move(titleName));
    gameType = std::move(leagueKey);
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        spdlog::error("RookiLeagueDialog: no web RPC channel to ask for the tables of {}", gameType);
        return;
    }
    rpc->getLobbyTables(gameType);
}

// Replaces the whole list with the answer. Data and rows must change together, because ItemClick
// uses a row's position as an index into dataList.
void RookiLeagueDialog::OnLobbyTableEvent(const std::vector<LobbyGameTable>& data, const RpcResponseModel&)
{
    dataList = data;
    if (!content) {
        spdlog::error("RookiLeagueDialog: the list has no place for its rows");
        return;
    }
    // The old rows go first, so a repeated answer replaces the list instead of adding to it.
    Util::Clear(content.get());
    if (emptyView)
        emptyView->setActive(dataList.empty());
    // Rows are made in the order of dataList, which keeps row i on entry i. If the template yields
    // nothing the loop stops, and the rows already made still match their entries.
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        engine::Node* row = engine::instantiate(itemTemplate, *content);
        if (!row) {
            spdlog::error("RookiLeagueDialog: the row template made nothing");
            return;
        }
        row->setActive(true);
        row->setLocalScale(engine::Vec3::one());
        row->setLocalPosition(layout::tableListRowPlace(i));
        fillRow(*row, i, dataList[i]);
        if (auto* button = row->getComponent<engine::Button>()) {
            // The handler holds refs and tests both before use, since the click comes long after
            // this loop has ended.
            button->onClick.subscribe([dialog = engine::Ref<RookiLeagueDialog>(this), place = engine::Ref<engine::Node>(row)] {
                if (dialog && place)
                    dialog->ItemClick(*place);
            });
        }
    }
}

// The number shown counts from one, so entry 0 reads "1". A field the service left out is shown as
// empty text.
void RookiLeagueDialog::fillRow(engine::Node& row, std::size_t index, const LobbyGameTable& table)
{
    setChildText(row, "SNO", std::to_string(index + 1));
    setChildText(row, "Tablename", table.TableName.value_or(""));
    setChildText(row, "Blinds", table.Blinds.value_or(""));
    setChildText(row, "Player", table.ActivePlayers.value_or(""));
}

void RookiLeagueDialog::ItemClick(engine::Node& row)
{
    // Only a live, direct child of the list may go on: the position counted below means nothing
    // for any other node or once the dialog is closing.
    if (isClosing() || !content || row.parent() != content.get() || row.isDestroying())
        return;
    // Rows of an earlier answer stay children until the end of their frame: they do not count.
    std::size_t index = 0;
    // Counts the live rows ahead of the pressed one. With two old rows awaiting destruction and
    // three new ones, the last new row is child 4 but gets index 2, which is its place in
    // dataList.
    for (auto& child : content->children()) {
        if (child.get() == &row)
            break;
        if (!child->isDestroying())
            ++index;
    }
    if (index >= dataList.size()) {
        spdlog::error("RookiLeagueDialog: row {} has no table behind it ({} listed)", index + 1, dataList.size());
        return;
    }
    auto* rpc = RpcController::Instance.get();
    if (!rpc) {
        // Nothing would answer, and the busy dialog would never close.
        spdlog::error("RookiLeagueDialog: no web RPC channel to ask for the table");
        return;
    }
    rpc->getTableInfo(dataList[index].Id.value_or(""));
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("RookiLeagueDialog: no dialog layer for the busy dialog");
        return;
    }
    // The busy dialog is kept in loaderDialog so that a refusal or a missing connection manager
    // can close it later.
    if (auto* busy = dialogs->getLoaderDialog(activity.get())) {
        busy->setMessage(engine::Localization::instance().text(PhraseKeys::RequestIsProcessing));
        loaderDialog = busy;
    }
}

// Second step of entering a table. The description is stored before the join because
// OnRealtimeRandomJoinFailedEvent creates the room from it. On success the busy dialog stays up
// while the join runs; on a refusal it closes and the service's message is shown.
void RookiLeagueDialog::OnTableInfoEvent(const TableInfo& data, const RpcResponseModel& rpcResponseModel)
{
    tableInfo = data;
    if (rpcResponseModel.Status) {
        auto* manager = RealtimeManager::Instance.get();
        if (!manager) {
            spdlog::error("RookiLeagueDialog: no realtime connection manager to join the table with");
            // No join can start without the manager, so nothing later would take the busy dialog
            // away.
            closeLoader();
            return;
        }
        manager->JoinRandomGame(data);
        return;
    }
    closeLoader();
    auto* dialogs = DialogManager::Instance.get();
    if (!dialogs) {
        spdlog::error("RookiLeagueDialog: no dialog layer to show the service's answer");
        return;
    }
    if (auto* popup = dialogs->getMessagePopDialog(activity.get()))
        popup->setMessage(rpcResponseModel.Message.value_or(""));
}

// Fallback when the random join finds no room to enter: one is created from the stored
// description. The event is static and carries no table, so it is ignored until a description has
// been received here.
void RookiLeagueDialog::OnRealtimeRandomJoinFailedEvent()
{
    if (!tableInfo) {
        spdlog::error("RookiLeagueDialog: a random join failed before any table was chosen here");
        return;
    }
    auto* manager = RealtimeManager::Instance.get();
    if (!manager) {
        spdlog::error("RookiLeagueDialog: no realtime connection manager to create the table's room with");
        closeLoader();
        return;
    }
    manager->CreateAndJoinGame(*tableInfo);
}

// Dropping the ref makes a second call harmless, and it does nothing when no busy dialog was
// opened.
void RookiLeagueDialog::closeLoader()
{
    if (loaderDialog)
        loaderDialog->OnClose();
    loaderDialog = nullptr;
}

// Subscribed as the list is made, not at its first frame: the lobby asks for the tables as
// soon as the list is open, and a quick service answers before the list's first frame.
void RookiLeagueDialog::onCreate()
{
    DialogBase::onCreate();
    lobbyTables_ = engine::Subscription(RpcController::OnLobbyTableEventer,
        [this](const std::vector<LobbyGameTable>& data, const RpcResponseModel& answer) { OnLobbyTableEvent(data, answer); });
    tableInfoAnswer_ = engine::Subscription(RpcController::OnTableInfoEventer,
        [this](const TableInfo& data, const RpcResponseModel& answer) { OnTableInfoEvent(data, answer); });
    randomJoinFailed_ = engine::Subscription(RealtimeManager::OnRealtimeRandomJoinFailedEventer,
        [this] { OnRealtimeRandomJoinFailedEvent(); });
    joinFailed_ = engine::Subscription(RealtimeManager::OnRealtimeJoinRoomFailedEventer,
        [this] { OnRealtimeJoinRoomFailedEvent(); });
}

// The handlers capture this dialog by raw pointer, so they have to be released before it goes
// away.
void RookiLeagueDialog::onDestroy()
{
    lobbyTables_.reset();
    tableInfoAnswer_.reset();
    randomJoinFailed_.reset();
    joinFailed_.reset();
}

} // namespace punto
