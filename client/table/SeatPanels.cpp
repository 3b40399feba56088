#include "client/table/SeatPanels.h"

#include "client/table/PlayerView.h"
#include "client/table/TableView.h"

// Skeleton: the bodies arrive with the seats.
namespace punto {

SeatPanels::SeatPanels(TableView& table) : table_(table) { }
void SeatPanels::onCreate() { }
void SeatPanels::sitPlayer(const std::vector<PlayerData>&) { }
void SeatPanels::resetPlayerSit() { }
std::int32_t SeatPanels::myPositionAtServer(const std::optional<std::vector<PlayerData>>&) const { return 0; }
const PlayerData* SeatPanels::getPlayerData(std::int32_t) const { return nullptr; }
PlayerData* SeatPanels::getPlayerData(std::int32_t) { return nullptr; }
PlayerView* SeatPanels::getPlayerView(std::int32_t) const { return nullptr; }
void SeatPanels::LeavePlayerResponse() { }
void SeatPanels::TableLeaveResponse(const PlayerData&) { }
void SeatPanels::ResetPayerData() { }

} // namespace punto
