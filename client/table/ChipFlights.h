#pragma once

#include "client/foundation/Constants.h"
#include "engine/core/Math.h"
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
//
// The flights run on the table screen and are not stopped by the reset between rounds; the
// chips in flight are children of the stack holders, so emptying the stacks ends them too.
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
    enum class Shine { Mine, Others };

    // The area of a bet, or none (logged) for a value that names no area or a missing one.
    engine::Node* areaOf(BetOn betOn) const;
    // A chip from the table's template under the holder, shown at a world position.
    engine::Node* launchChip(engine::Node& holder, engine::Vec3 from) const;
    static void shineStacks(engine::Node& holder, Shine whose);
    // The table scene's time; 0 outside a scene.
    double now() const;

    TableView& table_;
    std::mt19937 random_ { std::random_device {}() };
};

} // namespace punto
