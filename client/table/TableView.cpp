#include "client/table/TableView.h"

#include <spdlog/spdlog.h>

namespace punto {

void TableView::onCreate()
{
    Instance = this;
}

void TableView::onDestroy()
{
    if (Instance.get() == this)
        Instance.reset();
}

void TableView::roomLeft()
{
    // The table screen answers this by stopping the background music, opening the lobby
    // screen and finishing itself; those parts arrive with the screen. Until then the report
    // is only written down, so that a room left while no real table screen runs is visible.
    spdlog::info("TableView::roomLeft");
}

void TableView::notShownYet(const char* operation)
{
    spdlog::info("TableView::{}: not shown by this table screen yet", operation);
}

void TableView::tableInfoCalled(const TableInfo&) { notShownYet("tableInfoCalled"); }
void TableView::UpdateScore(const std::vector<BetModel>&) { notShownYet("UpdateScore"); }
void TableView::resetTable() { notShownYet("resetTable"); }
void TableView::ResetAllData() { notShownYet("ResetAllData"); }
void TableView::LeavePlayerResponse() { notShownYet("LeavePlayerResponse"); }
void TableView::joinAtMiddelEnable() { notShownYet("joinAtMiddelEnable"); }
void TableView::setBetCoinList(const BetCoinList&) { notShownYet("setBetCoinList"); }
void TableView::betResponse(const BetModel&) { notShownYet("betResponse"); }
void TableView::clearBetRes(const ClearBetResModel&) { notShownYet("clearBetRes"); }
void TableView::enableAllCoins(bool) { notShownYet("enableAllCoins"); }
void TableView::setBlankCards(const BlankCardModel&) { notShownYet("setBlankCards"); }
void TableView::setCard(const PlayerCardListModel&) { notShownYet("setCard"); }
void TableView::setCountCount(const CardCountModel&) { notShownYet("setCountCount"); }
void TableView::WinnerHighEvent(const WinnerHigh&) { notShownYet("WinnerHighEvent"); }
void TableView::WinnerHighLightEvent(const std::vector<WinnerHighLight>&) { notShownYet("WinnerHighLightEvent"); }
void TableView::Winner(const WiningList&) { notShownYet("Winner"); }
void TableView::sitPlayer(const std::vector<PlayerData>&) { notShownYet("sitPlayer"); }
void TableView::TableLeaveResponse(const PlayerData&) { notShownYet("TableLeaveResponse"); }
void TableView::BeadPlat(const BeadPlateDataModel&) { notShownYet("BeadPlat"); }
void TableView::NewUserBeadPlat(const BeadPlateDataModel&) { notShownYet("NewUserBeadPlat"); }
void TableView::emojiAnim(std::int32_t, const NullableText&) { notShownYet("emojiAnim"); }
void TableView::playerProfile(const ProfileTablePlayer&) { notShownYet("playerProfile"); }
void TableView::TopRanking(const std::vector<RankingModel>&) { notShownYet("TopRanking"); }
void TableView::PlayerLevelUp(const std::vector<LevelArrive>&) { notShownYet("PlayerLevelUp"); }
void TableView::ColloctLevelResponse(const LevelArrive&) { notShownYet("ColloctLevelResponse"); }

} // namespace punto
