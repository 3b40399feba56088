/*
 * Tells whether a tally holds anything and turns its non-zero counters into one comma-separated
 * text.
 */
#include "client/scoreboard/placement/RoadRecordProblems.h"

#include <string_view>

namespace punto {

// Comparing with a default tally covers a newly added counter without a change here, while
// describe needs a line for it.
bool RoadRecordProblems::any() const { return *this != RoadRecordProblems {}; }

std::string RoadRecordProblems::describe() const
{
    std::string text;
    auto add = [&text](int count, std::string_view what) {
        // Zero counters are left out before the separator is added, so no stray comma appears.
        if (count == 0)
            return;
        if (!text.empty())
            text += ", ";
        text += std::to_string(count);
        text += ' ';
        text += what;
    };
    add(unknownSides, "result(s) of unknown side drawn transparent");
    add(unknownColours, "derived mark(s) of unknown colour drawn transparent");
    add(entriesWithoutResults, "bead entry(ies) without results skipped");
    add(entriesWithoutColours, "derived entry(ies) without colours skipped");
    add(beadsWithoutSlot, "bead(s) with no slot for their round skipped");
    add(beyondShoe, "result(s) or mark(s) beyond one shoe skipped");
    return text;
}

} // namespace punto
