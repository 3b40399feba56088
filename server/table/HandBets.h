#pragma once

#include "client/foundation/Constants.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace punto::table {

constexpr int AreaCount = 5;

// One bet of the hand in play. A bet is pending from its request until the account side has
// reserved its chips, and confirmed (it exists for everyone) from then on.
struct PlacedBet {
    std::string betId;
    int position = 0;
    std::string userId;
    BetOn area = BetOn::NONE;
    std::int64_t amount = 0;
    bool isBot = false;
    bool confirmed = false;
};

// The bets of one hand, and what each player bet in the last hand he played, for repeats.
class HandBets {
public:
    void startHand();

    PlacedBet& addPending(PlacedBet bet);
    // The pending bet, or none when it was cleared meanwhile.
    PlacedBet* pending(const std::string& betId);
    void confirm(const std::string& betId);
    void drop(const std::string& betId);
    // Removes every bet of the seat, pending and confirmed, and returns them.
    std::vector<PlacedBet> clearSeat(int position);

    // Confirmed and pending, for the checks of a new bet.
    std::int64_t seatTotal(int position, BetOn area) const;
    std::int64_t seatStakeInFlight(int position) const;
    // Confirmed only: what everyone has been told.
    std::int64_t confirmedSeatTotal(int position, BetOn area) const;
    std::int64_t confirmedAreaTotal(BetOn area) const;
    bool seatHasBets(int position) const;
    void markPassed(int position) { passed_.insert_or_assign(position, true); }
    bool passed(int position) const { return passed_.count(position) != 0; }

    std::vector<PlacedBet> confirmed() const;

    // At the end of a hand: the confirmed totals per area become each player's last round.
    void rememberForRepeats();
    // What the user bet on the area in his last round, or 0.
    std::int64_t lastRound(const std::string& userId, BetOn area) const;

private:
    std::vector<PlacedBet> bets_;
    std::map<int, bool> passed_;
    std::map<std::string, std::array<std::int64_t, AreaCount>> lastRound_;
};

inline int areaIndex(BetOn area) { return static_cast<int>(area); }
inline bool isArea(BetOn area) { return areaIndex(area) >= 0 && areaIndex(area) < AreaCount; }

} // namespace punto::table
