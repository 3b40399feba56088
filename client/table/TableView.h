#pragma once

#include "client/foundation/framework/Activity.h"
#include "client/layout/RoadLayouts.h"
#include "client/layout/TableLayout.h"
#include "client/scoreboard/views/WarnOnce.h"
#include "client/net/TableEvents.h"
#include "engine/core/Routine.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace punto::layout {
struct TableSocialLayoutRefs;
}

namespace punto {

class BettingController;
class CardDealer;
class ChipFlights;
class RoundController;
class RoundResults;
class SeatPanels;
class TableRoads;
class TableSocial;

// The live table screen.
//
// The network side reaches it only through TableEvents, which it implements: the realtime
// connection manager reports a left room there, and the game event router hands over every
// event of the round it decided the screen should see. The app wires net to Instance
// (client/app/TableEventsWiring), so net never includes this screen.
//
// The screen itself only routes: each job of the table is a part of its own that holds the
// fields of that job (the round and its timer, betting, cards, results, seats, chip flights,
// the road scoreboards, and the social side: chat, emoji, profiles, ranking and level-up).
// The parts live exactly as long as the screen and reach one another through it; their timed
// routines run on the screen, so they all end when it is destroyed.
class TableView : public Activity, public TableEvents {
public:
    // The open table screen, or empty when none is open. A Ref empties by itself when the
    // screen is destroyed, and onDestroy clears it as well, so it never leads to a dead screen.
    static inline engine::Ref<TableView> Instance;

    TableView();
    ~TableView() override;

    // The scene's objects, filled in by the table's template before the screen wakes up.
    layout::TableLayoutRefs scene;
    // The road scoreboards' objects, which the roads part draws on.
    layout::RoadLayoutRefs roadScene;

    // Routines that the reset between rounds stops (dealing, third cards, fades, particles).
    engine::RoutineList runningRoutines;

    RoundController& round() const { return *round_; }
    BettingController& betting() const { return *betting_; }
    CardDealer& cards() const { return *cards_; }
    RoundResults& results() const { return *results_; }
    SeatPanels& seats() const { return *seats_; }
    ChipFlights& chipFlights() const { return *chipFlights_; }
    TableSocial& social() const { return *social_; }
    // The road scoreboards; none until the template attached them (a screen without them
    // logs the road events it drops).
    TableRoads* roads() const { return roads_.get(); }

    // Called by the table's template, before the screen wakes up: the road views and the
    // social parts take their scene objects, with every control bound. roundText must be set
    // in `scene` first: the roads read and set the round number through it.
    void attachRoads(const layout::RoadLayoutRefs& refs);
    void attachSocial(const layout::TableSocialLayoutRefs& refs);

    // ---- TableEvents ----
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

    // ---- Screen life cycle ----
    void onCreate() override;
    void onStart() override;
    void onFrame(double deltaTime) override;
    void onDestroy() override;
    void onPause(bool paused) override;
    void onFocus(bool focused) override;

protected:
    void onBackKey() override;

private:
    // The roads, or none with a log line (once) naming the event that finds them missing.
    TableRoads* roadsFor(const char* operation);

    std::unique_ptr<RoundController> round_;
    std::unique_ptr<BettingController> betting_;
    std::unique_ptr<CardDealer> cards_;
    std::unique_ptr<RoundResults> results_;
    std::unique_ptr<SeatPanels> seats_;
    std::unique_ptr<ChipFlights> chipFlights_;
    std::unique_ptr<TableSocial> social_;
    std::unique_ptr<TableRoads> roads_;
    WarnOnce missingRoads_;
};

} // namespace punto
