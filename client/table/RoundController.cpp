#include "client/table/RoundController.h"

#include "client/table/TableView.h"

// Skeleton: the bodies arrive with the round controller.
namespace punto {

RoundController::RoundController(TableView& table) : table_(table) { }
RoundController::~RoundController() = default;
void RoundController::onCreate() { }
void RoundController::onStart() { }
void RoundController::onDestroy() { }
void RoundController::onResume() { }
void RoundController::onFocusGained() { }
void RoundController::gameInit() { }
void RoundController::middleJoinDialog() { }
void RoundController::joinAtMiddelEnable() { }
void RoundController::tableInfoCalled(const TableInfo& info) { tableInfo = info; }
void RoundController::UpdateScore(const std::vector<BetModel>&) { }
void RoundController::ResetAllData() { }
void RoundController::resetTable() { }
void RoundController::resetStaticalTables() { }
void RoundController::showButtons(bool) { }
void RoundController::startTimer(int, int) { }
engine::Routine RoundController::timer(int, int) { co_return; }
void RoundController::leaveTableOrGoToLobby() { }
void RoundController::roomLeft() { }
void RoundController::OnConnectedToRealtimeEventer(RealtimeCallbackType) { }
void RoundController::OnLogoutEventer() { }
bool RoundController::leaveWhenNotConnected() { return false; }

} // namespace punto
