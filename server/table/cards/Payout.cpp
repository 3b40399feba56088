/*
 * Settles one bet against a finished hand's result, in whole chips. Stake and outcome are checked
 * before any arithmetic, and each accepted bet then ends as won, lost or pushed, which keeps net
 * equal to credited minus stake.
 */
#include "server/table/cards/Payout.h"

namespace punto::table {

namespace {

Payout won(std::int64_t stake, std::int64_t win)
{
    return { PayoutStatus::Paid, stake + win, win };
}

Payout lost(std::int64_t stake)
{
    return { PayoutStatus::Paid, 0, -stake };
}

Payout pushed(std::int64_t stake)
{
    return { PayoutStatus::Paid, stake, 0 };
}

Payout refused(PayoutStatus status)
{
    return { status, 0, 0 };
}

// 95% of the stake, rounded down, without forming stake * 95, which would overflow near
// MaxStake: floor(stake - stake / 20) is stake minus the commission rounded up.
std::int64_t bankerWin(std::int64_t stake)
{
    // Adding 19 rounds the commission up: a stake of 30 gives 49 / 20 = 2 and a win of 28, where
    // 95% is 28.5. A stake of 1 wins 0 and only comes back.
    return stake - (stake + 19) / 20;
}

} // namespace

Payout payoutFor(BetOn area, std::int64_t stake, const HandResult& result)
{
    if (stake <= 0)
        return refused(PayoutStatus::StakeNotPositive);
    if (stake > MaxStake)
        return refused(PayoutStatus::StakeAboveLimit);
    const UserType outcome = result.outcome;
    // Without this check, an outcome outside the three would count as a loss for Player, Banker
    // and Tie bets.
    if (outcome != UserType::PLAYER && outcome != UserType::BANKER && outcome != UserType::TIE)
        return refused(PayoutStatus::NoOutcome);

    switch (area) {
    case BetOn::PLAYER:
        if (outcome == UserType::TIE)
            return pushed(stake);
        return outcome == UserType::PLAYER ? won(stake, stake) : lost(stake);
    case BetOn::BANKER:
        if (outcome == UserType::TIE)
            return pushed(stake);
        return outcome == UserType::BANKER ? won(stake, bankerWin(stake)) : lost(stake);
    case BetOn::TIE:
        return outcome == UserType::TIE ? won(stake, 8 * stake) : lost(stake);
    case BetOn::PLAYERPAIR:
        // Pair bets ignore the outcome, so a tie does not return them.
        return result.playerPair ? won(stake, 11 * stake) : lost(stake);
    case BetOn::BANKERPAIR:
        return result.bankerPair ? won(stake, 11 * stake) : lost(stake);
    case BetOn::NONE:
        break;
    }
    return refused(PayoutStatus::NoArea);
}

} // namespace punto::table
