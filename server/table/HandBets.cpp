/*
 * Keeps the bets of the current hand, each pending until it is confirmed or dropped, and sums them
 * by seat and area. Settled totals count confirmed bets only, while other sums include or single
 * out the pending ones. What each user staked is remembered across hands for repeats.
 */
#include "server/table/HandBets.h"

#include <algorithm>

namespace punto::table {

void HandBets::startHand()
{
    // lastRound_ is left alone, as repeats need it after the hand's bets are gone.
    bets_.clear();
    passed_.clear();
}

PlacedBet& HandBets::addPending(PlacedBet bet)
{
    // Whatever the caller set, a new bet starts unconfirmed. The returned reference must not be
    // kept across later changes to the list.
    bet.confirmed = false;
    bets_.push_back(std::move(bet));
    return bets_.back();
}

PlacedBet* HandBets::pending(const std::string& betId)
{
    for (PlacedBet& bet : bets_)
        if (bet.betId == betId && !bet.confirmed)
            return &bet;
    return nullptr;
}

void HandBets::confirm(const std::string& betId)
{
    // An id that was cleared meanwhile, or already confirmed, is ignored, so a late or repeated
    // answer does no harm.
    if (PlacedBet* bet = pending(betId))
        bet->confirmed = true;
}

void HandBets::drop(const std::string& betId)
{
    std::erase_if(bets_, [&](const PlacedBet& bet) { return bet.betId == betId; });
}

std::vector<PlacedBet> HandBets::clearSeat(int position)
{
    std::vector<PlacedBet> cleared;
    std::erase_if(bets_, [&](const PlacedBet& bet) {
        if (bet.position != position)
            return false;
        // Copied out before removal, pending bets included, so the caller still has their ids and
        // amounts.
        cleared.push_back(bet);
        return true;
    });
    return cleared;
}

// Counts pending bets too: with 100 confirmed and 50 pending on one area, this gives 150,
// confirmedSeatTotal() 100 and seatStakeInFlight() 50.
std::int64_t HandBets::seatTotal(int position, BetOn area) const
{
    std::int64_t total = 0;
    for (const PlacedBet& bet : bets_)
        if (bet.position == position && bet.area == area)
            total += bet.amount;
    return total;
}

std::int64_t HandBets::seatStakeInFlight(int position) const
{
    std::int64_t total = 0;
    for (const PlacedBet& bet : bets_)
        if (bet.position == position && !bet.confirmed)
            total += bet.amount;
    return total;
}

std::int64_t HandBets::confirmedSeatTotal(int position, BetOn area) const
{
    std::int64_t total = 0;
    for (const PlacedBet& bet : bets_)
        if (bet.confirmed && bet.position == position && bet.area == area)
            total += bet.amount;
    return total;
}

std::int64_t HandBets::confirmedAreaTotal(BetOn area) const
{
    std::int64_t total = 0;
    for (const PlacedBet& bet : bets_)
        if (bet.confirmed && bet.area == area)
            total += bet.amount;
    return total;
}

bool HandBets::seatHasBets(int position) const
{
    return std::any_of(bets_.begin(), bets_.end(), [&](const PlacedBet& bet) { return bet.position == position; });
}

std::vector<PlacedBet> HandBets::confirmed() const
{
    std::vector<PlacedBet> result;
    for (const PlacedBet& bet : bets_)
        if (bet.confirmed)
            result.push_back(bet);
    return result;
}

void HandBets::rememberForRepeats()
{
    std::map<std::string, std::array<std::int64_t, AreaCount>> thisHand;
    // A user's first bet creates a row of zeros, so areas without a bet stay 0.
    for (const PlacedBet& bet : bets_)
        if (bet.confirmed && isArea(bet.area))
            thisHand[bet.userId][areaIndex(bet.area)] += bet.amount;
    // Replaces the whole row of each user with a confirmed bet; a user who sat this hand out keeps
    // the older one.
    for (auto& [user, totals] : thisHand)
        lastRound_[user] = totals;
}

std::int64_t HandBets::lastRound(const std::string& userId, BetOn area) const
{
    auto it = lastRound_.find(userId);
    // The area is checked before it is used as an index.
    if (it == lastRound_.end() || !isArea(area))
        return 0;
    return it->second[areaIndex(area)];
}

} // namespace punto::table
