#pragma once

#include "client/net/records/PlayerData.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace punto {

class PlayerView;
class TableView;

// The seats: the server's seat list and the panels that show it, turned so that the signed-in
// user always sits in the first local seat. The rest of the table asks one question here:
// which panel shows server position p.
class SeatPanels {
public:
    explicit SeatPanels(TableView& table);

    // The seat panels in local order; the user's own first.
    std::vector<engine::Ref<PlayerView>> playerSit;
    // The last seat list received.
    std::optional<std::vector<PlayerData>> playerDataList;
    // The user's own record and server position, found at every seat refresh.
    std::optional<PlayerData> myPlayerData;
    std::int32_t mySitPosAtServer = 0;

    // Attaches a PlayerView to each of the scene's seat panels.
    void onCreate();

    void sitPlayer(const std::vector<PlayerData>& players);
    void resetPlayerSit();
    std::int32_t myPositionAtServer(const std::optional<std::vector<PlayerData>>& players) const;
    const PlayerData* getPlayerData(std::int32_t posAtServer) const;
    PlayerData* getPlayerData(std::int32_t posAtServer);
    PlayerView* getPlayerView(std::int32_t playerServerPos) const;
    void LeavePlayerResponse();
    void TableLeaveResponse(const PlayerData& player);
    void ResetPayerData();

    // The local panel index of a server position: (p + N - myPos) mod N. None for a position
    // outside 0 to N - 1 (logged), which never reaches the panel list as an index.
    std::optional<std::size_t> localIndex(std::int32_t posAtServer, std::int32_t myPos) const;

private:
    // Whether a server position names one of the seats; logs one that does not.
    bool isSeat(std::int32_t posAtServer) const;

    TableView& table_;
};

} // namespace punto
