#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlSession.h"
#include "server/table/AccountLink.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace punto::account {

// A table call the ledger turns down; the text goes back to the table server as the reason.
// "not enough chips" is the one reason the table tells its player apart from the others.
class TableCallRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The chips of the tables, inside the caller's transaction: bets held from an account until
// their hand settles or they are cleared, and the hands paid back. Every change is a ledger
// entry keyed by what it is for, so a call the table server repeats (it retries whatever it
// did not hear answered) changes nothing the second time.
class TableChips {
public:
    TableChips(SqlSession& session, const Clock& clock) : session_(session), clock_(clock) { }

    // Answers the chips left; throws TableCallRefused.
    std::int64_t reserve(const table::BetReservation& bet);
    // Gives back the user's bets among betIds that are still held; answers his chips after.
    std::int64_t release(const std::string& userId, const std::vector<std::string>& betIds);
    // Pays every seat of the hand once; answers each known seat's chips.
    std::vector<table::SeatBalance> settle(const table::HandSettlement& hand);

private:
    void settleSeat(const table::HandSettlement& hand, const table::SeatSettlement& seat, const std::string& key);

    SqlSession& session_;
    const Clock& clock_;
};

} // namespace punto::account
