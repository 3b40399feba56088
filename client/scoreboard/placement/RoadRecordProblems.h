#pragma once

#include <string>

namespace punto {

// What a road record held that could not be drawn as sent, counted while it is placed, so
// that a bad record gives one log line however many of its marks were wrong.
struct RoadRecordProblems {
    // Results whose side is not "P", "B" or "T": placed, drawn transparent.
    int unknownSides = 0;
    // Derived road marks whose code is not "R" or "B": placed, drawn transparent.
    int unknownColours = 0;
    // Bead plate entries with no result list, or an empty one: nothing placed for them.
    int entriesWithoutResults = 0;
    // Derived road entries with no colour list, or an empty one: nothing placed for them.
    int entriesWithoutColours = 0;
    // Results whose round has no bead plate slot: kept off the bead plate only.
    int beadsWithoutSlot = 0;
    // Results and derived marks beyond what one shoe can hold: not placed.
    int beyondShoe = 0;

    bool any() const;
    // "2 results of unknown side, 1 derived mark beyond the shoe"; empty when there is none.
    std::string describe() const;

    friend bool operator==(const RoadRecordProblems&, const RoadRecordProblems&) = default;
};

} // namespace punto
