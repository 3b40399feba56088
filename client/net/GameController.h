#pragma once

#include "client/foundation/TableInfo.h"
#include "client/net/records/GameEventRecords.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <vector>

namespace punto {

class TableEvents;

// The router of the table's game events: EventController decodes each event and calls the
// operation of its code here; this keeps the last table data, applies the round-start rule
// and hands the rest to the open table (TableEventsReceiver::open).
//
// The round-start rule: a client that did not see the opening of the running round
// (BET_COINS_LIST or BLANK_CARD), or that was paused during it, must not show that round's
// cards, bets and results half-way: it is shown the middle-join dialog instead and takes part
// again from the next opening. After a pause the next opening only counts once the app has
// been active again for a full second, because the events queued while it was away arrive in
// a burst on resuming.
//
// It must exist whenever the table screen should receive events; events that arrive while it
// does not are dropped by EventController.
class GameController : public engine::Component {
public:
    // The live router; set on creation, empty once it is destroyed.
    static inline engine::Ref<GameController> Instance;

    // Seconds the app must have been active again after a pause before an opening counts.
    static constexpr double ResumeSettleSeconds = 1.0;

    // The last table description, seat list and hand id received; none until the first.
    std::optional<TableInfo> tableInfo;
    std::optional<std::vector<PlayerData>> playerDataList;
    std::optional<HandIdModel> handIdModel;
    // This client has seen the opening of the current round.
    bool isRoundStartForMe = false;
    // The app was paused and has not been active again for a full second.
    bool isPauseGame = false;

    GameController();
    ~GameController() override;

    // ---- Router operations, one per event ----
    void SetTableStructure(const TableInfo& info);
    void ShowToastMessage(MsgModel message);
    void SetPlayersData(const std::vector<PlayerData>& players);
    void SetHandId(const HandIdModel& handId);
    void LeavePlayerResponse();
    void TableLeaveResponse(const PlayerData& player);
    void BetCoinListResponse(const BetCoinList& coinList);
    void BetResponse(const BetModel& bet);
    void UpdateScore(const std::vector<BetModel>& scores);
    void BlankCard(const BlankCardModel& blankCards);
    void NewCard(const PlayerCardListModel& cards);
    void CardCount(const CardCountModel& count);
    void ClearBetRes(const ClearBetResModel& cleared);
    void WinnerHighEvent(const WinnerHigh& winners);
    void WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights);
    void WinnerResult(const WiningList& results);
    void BeadPlat(const BeadPlateDataModel& roads);
    void NewUserBeadPlat(const BeadPlateDataModel& roads);
    void ResetData();
    void NewUserGameUpdate(const std::optional<NewUserGameData>& state);
    void Emoji(const EmojiSendModel& emoji);
    void Chat(const ChatMessageModel& message);
    void ResetTable();
    void PlayerProfile(const ProfileTablePlayer& profile);
    void PlayerLevelUp(const std::vector<LevelArrive>& levels);
    void ColloctLevelResponse(const LevelArrive& level);
    void TopRanking(const std::vector<RankingModel>& ranking);

    void onCreate() override;
    void onPause(bool paused) override;
    void onDestroy() override;

private:
    // The two kinds of the round-start rule.
    enum class RoundStartKind {
        // The events that open a round (BET_COINS_LIST, BLANK_CARD): they start the round
        // for this client unless it is still settling after a pause.
        Opening,
        // Every other event of a running round: shown only after its opening was seen.
        Round,
    };

    // Whether the event passes the rule; when it does not, the table shows the middle-join
    // dialog and the caller drops the event.
    bool passesRoundStart(RoundStartKind kind);
    engine::Routine settleAfterResume();
    // The open table, or null (with a log line naming the operation) when none is.
    static TableEvents* table(const char* operation);

    engine::RoutineHandle resumeRoutine_;
};

} // namespace punto
