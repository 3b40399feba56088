#pragma once

#include "server/account/core/AccountContext.h"
#include "server/table/AccountLink.h"

#include <string>

namespace punto::account {

// The table server's account link on the service's own database: every call is one
// transaction, and its completion runs on the calling thread before the call returns. A call
// the ledger turns down, and any failure of the database, complete as a failure with the
// reason; nothing is thrown to the caller. The chip calls are keyed (bet id, hand and seat,
// user and level), so the retries of the table server pay nothing twice.
class LedgerAccountLink : public table::AccountLink {
public:
    explicit LedgerAccountLink(AccountContext& context) : context_(context) { }

    void readTable(const std::string& tableId, table::Completion<table::TableRecord> done) override;
    void readProfile(const std::string& userId, table::Completion<table::SeatProfile> done) override;
    void readPlayerProfile(const std::string& userId, table::Completion<ProfileTablePlayer> done) override;
    void reserveBet(const table::BetReservation& bet, table::Completion<std::int64_t> done) override;
    void releaseBets(const std::string& userId, const std::vector<std::string>& betIds,
                     table::Completion<std::int64_t> done) override;
    void settleHand(const table::HandSettlement& hand, table::Completion<std::vector<table::SeatBalance>> done) override;
    void readLevelProgress(const std::string& userId, table::Completion<std::vector<LevelArrive>> done) override;
    void collectLevel(const std::string& userId, const std::string& levelId, table::Completion<LevelArrive> done) override;
    void readRanking(const std::string& tableId, table::Completion<std::vector<RankingModel>> done) override;
    void seatTaken(const table::SeatReport& seat, table::Completion<table::Done> done) override;
    void seatLeft(const table::SeatReport& seat, table::Completion<table::Done> done) override;
    void recordShoe(const table::ShoeRecord& shoe, table::Completion<table::Done> done) override;

private:
    // Runs the work in one transaction and completes with its value, or with why it failed.
    template<typename T, typename Work>
    void run(const char* call, const table::Completion<T>& done, Work&& work);

    AccountContext& context_;
};

} // namespace punto::account
