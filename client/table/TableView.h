#pragma once

#include "client/net/TableEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace punto {

// The live table screen.
//
// The network side reaches it only through TableEvents, which it implements: the realtime
// connection manager reports a left room there, and the game event router hands over every
// event of the round it decided the screen should see. The app wires net to Instance
// (client/app/TableEventsWiring), so net never includes this screen.
//
// The round controller, betting, dealing, seats, roads and popups fill these operations in with
// the table screen itself; until then each one only writes a log line, so that an event that
// reaches a table screen which cannot show it yet is still visible.
class TableView : public engine::Component, public TableEvents {
public:
    // The open table screen, or empty when none is open. A Ref empties by itself when the
    // screen is destroyed, and onDestroy clears it as well, so it never leads to a dead screen.
    static inline engine::Ref<TableView> Instance;

    void roomLeft() override;

    void tableInfoCalled(const TableInfo& tableInfo) override;
    void UpdateScore(const std::vector<BetModel>& scores) override;
    void resetTable() override;
    void ResetAllData() override;
    void LeavePlayerResponse() override;
    void joinAtMiddelEnable() override;

    void setBetCoinList(const BetCoinList& coinList) override;
    void betResponse(const BetModel& bet) override;
    void clearBetRes(const ClearBetResModel& cleared) override;
    void enableAllCoins(bool enable) override;

    void setBlankCards(const BlankCardModel& blankCards) override;
    void setCard(const PlayerCardListModel& cards) override;
    void setCountCount(const CardCountModel& count) override;

    void WinnerHighEvent(const WinnerHigh& winners) override;
    void WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights) override;
    void Winner(const WiningList& results) override;

    void sitPlayer(const std::vector<PlayerData>& players) override;
    void TableLeaveResponse(const PlayerData& player) override;

    void BeadPlat(const BeadPlateDataModel& roads) override;
    void NewUserBeadPlat(const BeadPlateDataModel& roads) override;

    void emojiAnim(std::int32_t fromUserPos, const NullableText& emoji) override;
    void playerProfile(const ProfileTablePlayer& profile) override;
    void TopRanking(const std::vector<RankingModel>& ranking) override;
    void PlayerLevelUp(const std::vector<LevelArrive>& levels) override;
    void ColloctLevelResponse(const LevelArrive& level) override;

    void onCreate() override;
    void onDestroy() override;

private:
    // The log line of an operation the screen does not show yet.
    static void notShownYet(const char* operation);
};

} // namespace punto
