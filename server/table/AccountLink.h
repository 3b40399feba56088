#pragma once

#include "client/foundation/TableInfo.h"
#include "client/net/records/LevelArrive.h"
#include "client/net/records/ProfileTablePlayer.h"
#include "client/net/records/RankingModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace punto::table {

// The outcome of an account call: a value, or why there is none. A failure may be retried:
// every call that moves chips is keyed, so a repeat of a call that already took effect
// changes nothing.
template <typename T>
struct LinkResult {
    std::optional<T> value;
    std::string error;

    static LinkResult success(T v) { return {std::move(v), {}}; }
    static LinkResult failure(std::string why) { return {std::nullopt, std::move(why)}; }
    bool ok() const { return value.has_value(); }
};

template <typename T>
using Completion = std::function<void(LinkResult<T>)>;

struct Done {};

// A table as the account side describes it; only this record sets limits and chips.
struct TableRecord {
    TableInfo info;                      // LobbyName, TableId, MinBlind, MaxBlind, MaxPlayer, ...
    std::vector<std::int32_t> chips;     // the chip values offered, in button order
    int bettingSeconds = 30;             // length of the betting window
    int bots = 0;                        // bots that keep the table lively
};

// What a seat shows of a player.
struct SeatProfile {
    std::string userId;
    std::string name;
    std::string picture;
    std::int64_t chips = 0;
};

struct BetReservation {
    std::string betId;  // unique; the key of the reservation
    std::string userId;
    std::string tableId;
    std::int64_t amount = 0;
    std::string area; // the BetOn name ("BANKER"), for the player's history
};

// One seat's part of a settled hand.
struct SeatSettlement {
    int seat = 0;
    std::string userId;
    std::vector<std::string> betIds;
    std::int64_t staked = 0;   // reserved for this hand
    std::int64_t returned = 0; // paid back: stakes of pushes and winning bets, and winnings
};

struct HandSettlement {
    std::string shoeId; // unique across rooms and restarts
    int hand = 0;       // the hand's number in its shoe
    std::string tableId;
    std::vector<SeatSettlement> seats;
    // How the hand ended, for the players' history: "Banker 7 - Player 5", "Tie 6 - 6",
    // with " Player Pair" / " Banker Pair" added when they came.
    std::string result;
};

struct SeatBalance {
    std::string userId;
    std::int64_t chips = 0;
};

struct SeatReport {
    std::string userId;
    std::string tableId;
    std::string roomName;
    int seat = 0;
};

struct ShoeRecord {
    std::string shoeId;
    std::string tableId;
    std::string commitment;
    std::string reveal; // empty while the shoe is in play
};

// Everything the table needs of accounts. Every call completes asynchronously, possibly
// on another thread: callers hand the result back to their own thread themselves.
class AccountLink {
public:
    virtual ~AccountLink() = default;

    virtual void readTable(const std::string& tableId, Completion<TableRecord> done) = 0;
    virtual void readProfile(const std::string& userId, Completion<SeatProfile> done) = 0;
    // The full profile another player sees in the table's profile popup.
    virtual void readPlayerProfile(const std::string& userId, Completion<ProfileTablePlayer> done) = 0;

    // Takes the amount from the player's chips and holds it for the bet; answers the chips left.
    virtual void reserveBet(const BetReservation& bet, Completion<std::int64_t> done) = 0;
    // Gives the held amounts back (a cleared bet); answers the chips after.
    virtual void releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                             Completion<std::int64_t> done) = 0;
    // Pays one hand for every seat at once, keyed by shoe, hand and seat.
    virtual void settleHand(const HandSettlement& hand, Completion<std::vector<SeatBalance>> done) = 0;

    // The levels reached and not yet collected.
    virtual void readLevelProgress(const std::string& userId, Completion<std::vector<LevelArrive>> done) = 0;
    // Collects a level's bonus, keyed by user and level (the same key as the lobby's bonus).
    virtual void collectLevel(const std::string& userId, const std::string& levelId, Completion<LevelArrive> done) = 0;
    virtual void readRanking(const std::string& tableId, Completion<std::vector<RankingModel>> done) = 0;

    virtual void seatTaken(const SeatReport& seat, Completion<Done> done) = 0;
    virtual void seatLeft(const SeatReport& seat, Completion<Done> done) = 0;
    // Keeps a shoe's commitment, and its reveal once the shoe is over.
    virtual void recordShoe(const ShoeRecord& shoe, Completion<Done> done) = 0;
};

} // namespace punto::table
