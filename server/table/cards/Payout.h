#pragma once

#include "client/foundation/Constants.h"
#include "server/table/cards/Hand.h"

#include <cstdint>
#include <limits>

namespace punto::table {

enum class PayoutStatus {
    Paid,
    StakeNotPositive,
    // Above MaxStake: such a stake is refused rather than paid a saturated amount.
    StakeAboveLimit,
    NoArea,
    NoOutcome,
};

struct Payout {
    PayoutStatus status = PayoutStatus::Paid;
    // What goes back to the bettor: 0 on a loss, the stake on a push, stake plus win on a win.
    std::int64_t credited = 0;
    // credited - stake: negative for a loss. Both are 0 when the bet is refused.
    std::int64_t net = 0;
};

// The largest stake whose best payout (stake back plus 11 to 1) fits in 64 bits.
inline constexpr std::int64_t MaxStake = std::numeric_limits<std::int64_t>::max() / 12;

// Player 1:1; Banker 0.95:1 with the win rounded down to a whole chip; Tie 8:1; Player Pair and
// Banker Pair 11:1. On a tie, Player and Banker bets are returned.
Payout payoutFor(BetOn area, std::int64_t stake, const HandResult& result);

} // namespace punto::table
