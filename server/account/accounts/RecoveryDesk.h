#pragma once

#include "server/account/core/Clock.h"
#include "server/account/storage/SqlDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace punto::account {

// A player's request for help with a forgotten password, by the mobile number they gave.
struct RecoveryRequest {
    std::int64_t id = 0;
    std::string mobileNo;
    std::string filedAt; // ISO text
};

// The requests for help with a forgotten password: filed by the recovery dialog, answered by
// an operator (the punto-account command), who contacts the player outside the game. Nothing
// here tells whether a number belongs to an account.
class RecoveryDesk {
public:
    enum class Filing { Filed, AlreadyPending };
    enum class Outcome { Done, NoSuchRequest, NotPending };

    RecoveryDesk(SqlDatabase& database, const Clock& clock) : database_(database), clock_(clock) { }

    // One pending request per number: asking again before an operator answered files nothing.
    Filing file(const std::string& mobileNo);
    // Oldest first: the order an operator answers them in.
    std::vector<RecoveryRequest> pending() const;
    Outcome answer(std::int64_t requestId, const std::string& note);

private:
    SqlDatabase& database_;
    const Clock& clock_;
};

} // namespace punto::account
