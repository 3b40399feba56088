#pragma once

#include "client/foundation/Constants.h"
#include "server/table/Seats.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace punto::table {

// What the bots of a table do, so that a lone player sees a lively table: they sit, bet the
// table's chips on varied areas (now and then they pass), send an emoji once in a while and
// leave once in a while. Their chips are their own and never touch an account.
class TableBots {
public:
    struct PlannedBet {
        std::chrono::milliseconds at{0}; // after the window opens
        int position = 0;
        BetOn area = BetOn::NONE;         // NONE: a pass
        std::int64_t amount = 0;
    };
    struct PlannedEmoji {
        int position = 0;
        std::string name;
    };

    explicit TableBots(std::uint64_t seed = 1) : random_(seed) {}
    void reseed(std::uint64_t seed) { random_.seed(seed); }

    // A bot for the free position.
    Seat newBot(int position, std::int64_t chips);
    // The bots' bets of one window, each within the betting time and the limits.
    std::vector<PlannedBet> planBets(const std::vector<const Seat*>& bots, const std::vector<std::int32_t>& chips,
                                     std::int64_t minBlind, std::int64_t maxBlind, std::chrono::milliseconds bettingTime);
    std::optional<PlannedEmoji> maybeEmoji(const std::vector<const Seat*>& bots, const std::set<std::string>& names);
    // The positions of the bots that leave after this round.
    std::vector<int> leaving(const std::vector<const Seat*>& bots);
    // Whether one more bot sits down this round, when there is room for one.
    bool oneSits();

private:
    bool chance(double probability);

    std::mt19937_64 random_;
    int nextBot_ = 1;
};

} // namespace punto::table
