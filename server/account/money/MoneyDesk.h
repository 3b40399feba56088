#pragma once

#include "server/account/core/Clock.h"
#include "server/account/money/MoneyRequests.h"
#include "server/account/storage/SqlDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace punto::account {

// The operator's side of deposits and withdrawals (the punto-account command). Every answer
// is one transaction: the request's new state, the chips it moves and the player's mail go in
// together or not at all.
class MoneyDesk {
public:
    enum class Outcome {
        Done,
        NoSuchRequest,
        NotPending,     // answered before: nothing changed
        NoAccount,
        NotEnoughChips, // a credit would take the balance below zero (or past the largest)
        NothingToCredit,
    };

    MoneyDesk(SqlDatabase& database, const Clock& clock) : database_(database), clock_(clock) { }

    std::vector<MoneyRequest> pending() const;
    // A deposit: its amount is credited. A withdrawal: the hold taken when it was filed stays
    // taken, the money has left.
    Outcome approve(std::int64_t requestId, const std::string& note);
    // A withdrawal: the held chips come back. A deposit: nothing moves.
    Outcome reject(std::int64_t requestId, const std::string& note);

    struct Credit {
        Outcome outcome = Outcome::NoAccount;
        std::int64_t balance = 0; // after the call
    };
    // Chips given (or, negative, taken) by hand, each call a change of its own.
    Credit credit(const std::string& userId, std::int64_t amount, const std::string& reason);

private:
    Outcome answer(std::int64_t requestId, RequestState state, const std::string& note);

    SqlDatabase& database_;
    const Clock& clock_;
};

} // namespace punto::account
