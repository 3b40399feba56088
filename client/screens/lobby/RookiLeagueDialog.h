#pragma once

#include "client/foundation/TableInfo.h"
#include "client/foundation/framework/DialogBase.h"
#include "client/net/records/LobbyGameTable.h"
#include "client/net/records/RpcResponseModel.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Text;
}

namespace punto {

class LoaderDialog;

// The tables of one league, one row each; a row's click asks for that table's description and
// has the realtime connection manager join a room of it, or create one when none is open.
// The join itself is answered by the lobby, which opens the table screen and finishes, closing
// this list with its other dialogs.
class RookiLeagueDialog : public DialogBase {
public:
    engine::Ref<engine::Text> titleNameTxt;
    // The parent of the rows.
    engine::Ref<engine::Node> content;
    // Makes one row with the descendant texts "SNO", "Tablename", "Blinds" and "Player" and a
    // Button on its root.
    engine::Template itemTemplate;
    // Shown when the league has no tables.
    engine::Ref<engine::Node> emptyView;

    // The tables last received, in the service's order; row i shows entry i.
    std::vector<LobbyGameTable> dataList;
    // The league key sent with "getlobbytables".
    std::string gameType;
    // The table being entered.
    std::optional<TableInfo> tableInfo;
    // The busy dialog shown while entering, or none.
    engine::Ref<LoaderDialog> loaderDialog;

    // Sets the title, keeps the league key and asks for the league's tables.
    void setTitleName(std::string titleName, std::string leagueKey);

    void OnLobbyTableEvent(const std::vector<LobbyGameTable>& data, const RpcResponseModel& rpcResponseModel);
    // The click of a row: the row's place among the rows picks the table.
    void ItemClick(engine::Node& row);
    void OnTableInfoEvent(const TableInfo& data, const RpcResponseModel& rpcResponseModel);
    void OnRealtimeRandomJoinFailedEvent();
    // A join by name fails only during the lobby's rejoin, which retries on its own.
    void OnRealtimeJoinRoomFailedEvent() { }

    void onCreate() override;
    void onDestroy() override;

private:
    void fillRow(engine::Node& row, std::size_t index, const LobbyGameTable& table);
    void closeLoader();

    engine::Subscription lobbyTables_;
    engine::Subscription tableInfoAnswer_;
    engine::Subscription randomJoinFailed_;
    engine::Subscription joinFailed_;
};

} // namespace punto
