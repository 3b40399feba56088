#pragma once

#include "client/foundation/Constants.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <random>

namespace engine {
class Node;
}

namespace punto {

class TableView;

// Chip flights and stacks: five chips fly from the bettor's panel into the area for every bet the
// server reports, five into the winning area for every payout, and a small stack per seat and
// area tells roughly how much lies there.
class ChipFlights {
public:
    explicit ChipFlights(TableView& table);

    void betAnim(double amount, std::int32_t playerPos, BetOn betOn);
    engine::Routine betAnimEnumer(double amount, std::int32_t playerPos, BetOn betOn);
    void betAnims(double amount, std::int32_t playerPos, BetOn betOn);
    engine::Routine WinChipAnimEnumer(double amount, BetOn Winner);
    void WinChipsAnims(double amount, BetOn Winner);
    void removeChipCoin();
    void clearBetAnim(std::int32_t playerPos, BetOn betOn);

    // The stack pictures a holder shows for this amount.
    static void applyStackRule(engine::Node& holder, double amount, const TableView& table);

private:
    TableView& table_;
    std::mt19937 random_ { std::random_device {}() };
};

} // namespace punto
