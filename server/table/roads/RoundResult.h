#pragma once

#include <cstdint>

namespace punto::table {

enum class Winner : std::uint8_t {
    Player,
    Banker,
    Tie,
};

// The pair bets that won in a round, as flags: Both is Player | Banker.
enum class Pairs : std::uint8_t {
    None = 0,
    Player = 1,
    Banker = 2,
    Both = 3,
};

constexpr bool hasPlayerPair(Pairs pairs) { return (static_cast<unsigned>(pairs) & 1U) != 0; }
constexpr bool hasBankerPair(Pairs pairs) { return (static_cast<unsigned>(pairs) & 2U) != 0; }

// One settled round as the roads take it.
struct RoundResult {
    Winner winner = Winner::Banker;
    // The winning hand's total (0-9), the common total for a tie; 0 when it is not known.
    int total = 0;
    Pairs pairs = Pairs::None;
};

} // namespace punto::table
