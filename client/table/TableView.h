#pragma once

#include "client/foundation/NullableText.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/GameEventRecords.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace punto {

// The live table screen.
//
// What is declared here is what the rest of the client calls on the screen: the realtime
// connection manager reports a left room, and the game event router (GameController) hands
// over every event of the round it decided the screen should see. The round controller,
// betting, dealing, seats, roads and popups fill these operations in with the table screen
// itself; until then each one only writes a log line, so that an event that reaches a table
// screen which cannot show it yet is still visible.
//
// Every operation runs on the main thread, from the realtime service's per-frame dispatch.
class TableView : public engine::Component {
public:
    // The open table screen, or empty when none is open. A Ref empties by itself when the
    // screen is destroyed, and onDestroy clears it as well, so it never leads to a dead screen.
    static inline engine::Ref<TableView> Instance;

    // The realtime service reports that this client left the table's room: after a leave the
    // server confirmed, or because the connection dropped while inside the room.
    virtual void roomLeft();

    // ---- Table and round (the round controller) ----
    // The table's description arrived (TABLE_INFO); the router keeps it afterwards.
    virtual void tableInfoCalled(const TableInfo& tableInfo);
    // The players' chip counts after a settlement (UPDATE_PLAYER_SCORE): Chips of each entry
    // is that player's new chip count.
    virtual void UpdateScore(const std::vector<BetModel>& scores);
    // The server asks for a fresh table (GAME_REFRESH).
    virtual void resetTable();
    // The round is over: clear it for the next one (RESET_DATA).
    virtual void ResetAllData();
    // The server confirmed this client's leave; the room has already been left by then.
    virtual void LeavePlayerResponse();
    // This client missed the start of the running round (or was paused): it shows the
    // middle-join dialog instead of the round's events until the next round opens.
    virtual void joinAtMiddelEnable();

    // ---- Betting and chips ----
    // The betting window opens (BET_COINS_LIST): chip values, window length, round number.
    virtual void setBetCoinList(const BetCoinList& coinList);
    // One accepted bet of any player (BET_RESPONSE), also replayed for a joining client.
    virtual void betResponse(const BetModel& bet);
    // A player cleared his bets (CLEAR_BET_RESPONSE): the state of each area afterwards.
    virtual void clearBetRes(const ClearBetResModel& cleared);
    // Turns the chip buttons on or off; off as soon as cards are dealt.
    virtual void enableAllCoins(bool enable);

    // ---- Cards ----
    // The face-down cards to deal, in dealing order (BLANK_CARD).
    virtual void setBlankCards(const BlankCardModel& blankCards);
    // Cards revealed (NEW_CARD), also replayed for a joining client.
    virtual void setCard(const PlayerCardListModel& cards);
    // A hand's total (CARD_COUNT).
    virtual void setCountCount(const CardCountModel& count);

    // ---- Results ----
    // The pair areas that won, to light up (PAIR_WIN_LIST).
    virtual void WinnerHighEvent(const WinnerHigh& winners);
    // The winning areas and what was paid on each (WINNER_HIGHLIGHT).
    virtual void WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights);
    // Every seated player's result of the round (WINNER).
    virtual void Winner(const WiningList& results);

    // ---- Seats ----
    // Everyone at the table (PLAYER_DATA).
    virtual void sitPlayer(const std::vector<PlayerData>& players);
    // Another player left the table (TABLE_LEAVE_RESPONSE).
    virtual void TableLeaveResponse(const PlayerData& player);

    // ---- Roads ----
    // The roads after a finished round (BEAD_RESPONSE).
    virtual void BeadPlat(const BeadPlateDataModel& roads);
    // The whole shoe so far, for a client that joined during it (NEW_USER_BEADPLATE).
    virtual void NewUserBeadPlat(const BeadPlateDataModel& roads);

    // ---- Emoji, profiles, ranking and levels ----
    // A player at the seat `fromUserPos` (server numbering) sent the emoji picture named.
    virtual void emojiAnim(std::int32_t fromUserPos, const NullableText& emoji);
    // Another player's profile, for the profile popup (PLAYER_PROFILE_RESPONSE).
    virtual void playerProfile(const ProfileTablePlayer& profile);
    // The table's top ranking (RANKING_RESPONSE).
    virtual void TopRanking(const std::vector<RankingModel>& ranking);
    // Levels reached, with their bonuses (PLAYER_RANK).
    virtual void PlayerLevelUp(const std::vector<LevelArrive>& levels);
    // A level bonus was collected (COLLECT_LEVEL_RESPONSE).
    virtual void ColloctLevelResponse(const LevelArrive& level);

    void onCreate() override;
    void onDestroy() override;

private:
    // The log line of an operation the screen does not show yet.
    static void notShownYet(const char* operation);
};

} // namespace punto
