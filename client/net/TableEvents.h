#pragma once

#include "client/foundation/NullableText.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/GameEventRecords.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <cstdint>
#include <vector>

namespace punto {

// What the network side tells the open table: the realtime connection manager reports a left
// room, and the game event router (GameController) hands over every event of the round it
// decided the table should see.
//
// It is declared here, below the table screen, so that net calls the table without including
// it; the table screen implements it and the app wires the two together (TableEventsReceiver).
//
// Every operation runs on the main thread, from the realtime service's per-frame dispatch.
class TableEvents {
public:
    // The realtime service reports that this client left the table's room: after a leave the
    // server confirmed, or because the connection dropped while inside the room.
    virtual void roomLeft() = 0;

    // ---- Table and round ----
    // The table's description arrived (TABLE_INFO); the router keeps it afterwards.
    virtual void tableInfoCalled(const TableInfo& tableInfo) = 0;
    // The players' chip counts after a settlement (UPDATE_PLAYER_SCORE): Chips of each entry
    // is that player's new chip count.
    virtual void UpdateScore(const std::vector<BetModel>& scores) = 0;
    // The server asks for a fresh table (GAME_REFRESH).
    virtual void resetTable() = 0;
    // The round is over: clear it for the next one (RESET_DATA).
    virtual void ResetAllData() = 0;
    // The server confirmed this client's leave; the room has already been left by then.
    virtual void LeavePlayerResponse() = 0;
    // This client missed the start of the running round (or was paused): it shows the
    // middle-join dialog instead of the round's events until the next round opens.
    virtual void joinAtMiddelEnable() = 0;

    // ---- Betting and chips ----
    // The betting window opens (BET_COINS_LIST): chip values, window length, round number.
    virtual void setBetCoinList(const BetCoinList& coinList) = 0;
    // One accepted bet of any player (BET_RESPONSE), also replayed for a joining client.
    virtual void betResponse(const BetModel& bet) = 0;
    // A player cleared his bets (CLEAR_BET_RESPONSE): the state of each area afterwards.
    virtual void clearBetRes(const ClearBetResModel& cleared) = 0;
    // Turns the chip buttons on or off; off as soon as cards are dealt.
    virtual void enableAllCoins(bool enable) = 0;

    // ---- Cards ----
    // The face-down cards to deal, in dealing order (BLANK_CARD).
    virtual void setBlankCards(const BlankCardModel& blankCards) = 0;
    // Cards revealed (NEW_CARD), also replayed for a joining client.
    virtual void setCard(const PlayerCardListModel& cards) = 0;
    // A hand's total (CARD_COUNT).
    virtual void setCountCount(const CardCountModel& count) = 0;

    // ---- Results ----
    // The pair areas that won, to light up (PAIR_WIN_LIST).
    virtual void WinnerHighEvent(const WinnerHigh& winners) = 0;
    // The winning areas and what was paid on each (WINNER_HIGHLIGHT).
    virtual void WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights) = 0;
    // Every seated player's result of the round (WINNER).
    virtual void Winner(const WiningList& results) = 0;

    // ---- Seats ----
    // Everyone at the table (PLAYER_DATA).
    virtual void sitPlayer(const std::vector<PlayerData>& players) = 0;
    // Another player left the table (TABLE_LEAVE_RESPONSE).
    virtual void TableLeaveResponse(const PlayerData& player) = 0;

    // ---- Roads ----
    // The roads after a finished round (BEAD_RESPONSE).
    virtual void BeadPlat(const BeadPlateDataModel& roads) = 0;
    // The whole shoe so far, for a client that joined during it (NEW_USER_BEADPLATE).
    virtual void NewUserBeadPlat(const BeadPlateDataModel& roads) = 0;

    // ---- Emoji, profiles, ranking and levels ----
    // A player at the seat `fromUserPos` (server numbering) sent the emoji picture named.
    virtual void emojiAnim(std::int32_t fromUserPos, const NullableText& emoji) = 0;
    // Another player's profile, for the profile popup (PLAYER_PROFILE_RESPONSE).
    virtual void playerProfile(const ProfileTablePlayer& profile) = 0;
    // The table's top ranking (RANKING_RESPONSE).
    virtual void TopRanking(const std::vector<RankingModel>& ranking) = 0;
    // Levels reached, with their bonuses (PLAYER_RANK).
    virtual void PlayerLevelUp(const std::vector<LevelArrive>& levels) = 0;
    // A level bonus was collected (COLLECT_LEVEL_RESPONSE).
    virtual void ColloctLevelResponse(const LevelArrive& level) = 0;

protected:
    // The receiver belongs to the scene, never to whoever calls it through this interface.
    ~TableEvents() = default;
};

} // namespace punto
