#pragma once

#include "server/table/cards/RandomSource.h"

#include <cstdint>
#include <optional>
#include <ostream>

namespace punto::dealer {

struct SimulationCounts {
    std::uint64_t hands = 0;
    std::uint64_t shoes = 0;
    std::uint64_t banker = 0;
    std::uint64_t player = 0;
    std::uint64_t tie = 0;
    std::uint64_t playerPair = 0;
    std::uint64_t bankerPair = 0;
};

// Deals the hands through real eight-deck shoes, burn included, opening a new shoe once the
// cut card is out and the hand in play is finished.
SimulationCounts simulateHands(std::uint64_t hands, table::RandomSource& random);

// `punto-dealer simulate`: prints one JSON object with the number of hands, the seed and the
// share of hands won by Banker, Player and Tie and of those with a Player or a Banker pair. With
// no seed one is drawn from the system, and printed, so that any run can be repeated.
int runSimulate(std::uint64_t hands, std::optional<std::uint64_t> seed, std::ostream& out);

} // namespace punto::dealer
