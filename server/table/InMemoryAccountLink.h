#pragma once

#include "server/table/AccountLink.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace punto::table {

// Accounts held in memory, for the table's tests and benchmarks. It keeps a ledger like the
// real service: reserved chips leave the account and wait in escrow; a settlement returns what
// each seat won and gives the rest to the house, so accounts + escrow + house never change.
// Calls complete at once, on the calling thread; failures can be injected per call.
class InMemoryAccountLink : public AccountLink {
public:
    enum class Call { ReadTable, ReadProfile, Reserve, Release, Settle, ReadLevels, Collect, Ranking, Seat, Shoe };

    void addTable(TableRecord table);
    void addAccount(const std::string& userId, const std::string& name, std::int64_t chips);
    // A level the player has reached and not collected.
    void addLevel(const std::string& userId, LevelArrive level);
    // The next `times` calls of that kind fail.
    void failNext(Call call, int times = 1);
    // The next `times` reservations take effect, but their answers report a failure, as when
    // the answer of a call over the network is lost.
    void loseNextReserveAnswer(int times = 1);

    std::int64_t chipsOf(const std::string& userId) const;
    std::int64_t escrow() const;
    std::int64_t house() const;
    // Accounts, escrow and house together.
    std::int64_t totalChips() const;
    int settlementsApplied() const;
    std::set<std::string> seatedUsers() const;
    std::map<std::string, ShoeRecord> shoes() const;

    void readTable(const std::string& tableId, Completion<TableRecord> done) override;
    void readProfile(const std::string& userId, Completion<SeatProfile> done) override;
    void readPlayerProfile(const std::string& userId, Completion<ProfileTablePlayer> done) override;
    void reserveBet(const BetReservation& bet, Completion<std::int64_t> done) override;
    void releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                     Completion<std::int64_t> done) override;
    void settleHand(const HandSettlement& hand, Completion<std::vector<SeatBalance>> done) override;
    void readLevelProgress(const std::string& userId, Completion<std::vector<LevelArrive>> done) override;
    void collectLevel(const std::string& userId, const std::string& levelId, Completion<LevelArrive> done) override;
    void readRanking(const std::string& tableId, Completion<std::vector<RankingModel>> done) override;
    void seatTaken(const SeatReport& seat, Completion<Done> done) override;
    void seatLeft(const SeatReport& seat, Completion<Done> done) override;
    void recordShoe(const ShoeRecord& shoe, Completion<Done> done) override;

private:
    struct Account {
        std::string name;
        std::int64_t chips = 0;
        std::int64_t wins = 0;
        std::int64_t losses = 0;
        std::map<std::string, LevelArrive> levels; // by level id, not collected
        std::set<std::string> collected;
    };
    struct Reservation {
        std::string userId;
        std::int64_t amount = 0;
        bool open = true; // not yet released or settled
    };

    // Under mutex_: consumes one injected failure of that kind.
    bool failing(Call call);

    mutable std::mutex mutex_;
    std::map<std::string, TableRecord> tables_;
    std::map<std::string, Account> accounts_;
    std::map<std::string, Reservation> reservations_;
    std::set<std::string> settledSeats_;
    std::map<Call, int> failures_;
    int lostReserveAnswers_ = 0;
    std::map<std::string, SeatReport> seats_;
    std::map<std::string, ShoeRecord> shoes_;
    std::int64_t escrow_ = 0;
    std::int64_t house_ = 0;
    int settlements_ = 0;
};

} // namespace punto::table
