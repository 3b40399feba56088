#pragma once

#include "client/scoreboard/records/BeadPlateData.h"
#include "server/table/roads/BigRoadColumns.h"
#include "server/table/roads/DerivedRoad.h"
#include "server/table/roads/RoundResult.h"

#include <array>
#include <cstddef>
#include <vector>

namespace punto::table {

enum class AddOutcome : std::uint8_t {
    Added,
    // The winner was not Player, Banker or Tie; nothing changed.
    Ignored,
};

// The roads of one shoe, in the records the table sends: the body of NEW_USER_BEADPLATE for
// a player who joins, and the body of BEAD_RESPONSE after each hand.
//
// Derived road lists hold one entry per column of the road; the client draws every colour of
// every entry when it joins and only the last colour of the last entry after a hand, and the
// newest mark is the last colour of the last entry either way.
class RoadBook {
public:
    RoadBook();

    // A total outside 0-9 is recorded as 0, the value for an unknown total. Never throws.
    AddOutcome add(const RoundResult& result);
    // A new shoe.
    void clear();

    std::size_t handCount() const { return hands_.size(); }
    const DerivedRoad& road(DerivedRoadKind kind) const;

    // Every hand and every derived road list, with the next-win colours.
    BeadPlateData everything() const;
    // As everything(), without the derived lists that gained no mark in the last hand: the
    // client draws the last element of each list it receives, so a list sent unchanged would
    // draw its last mark twice. Meant to be sent once after each add().
    BeadPlateData afterLastHand() const;

    // The colours that a Player or Banker win would add to the three roads. A road that would
    // gain no mark (it has not started yet) has no code: the member is left out.
    NextWin nextWin(Winner winner) const;

private:
    enum class Lists : std::uint8_t {
        All,
        ChangedInLastHand,
    };
    BeadPlateData body(Lists lists) const;

    std::vector<RoundResult> hands_;
    BigRoadColumns bigRoad_;
    std::array<DerivedRoad, 3> derived_;
};

} // namespace punto::table
