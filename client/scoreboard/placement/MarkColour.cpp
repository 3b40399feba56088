/*
 * Turns sides and colour codes into the fixed mark colours, with a fallback in each mapping so
 * that no input is refused.
 */
#include "client/scoreboard/placement/MarkColour.h"

namespace punto {

MarkColour bigRoadColourOf(UserType side)
{
    switch (side) {
    case UserType::BANKER:
        return mark_colours::Red;
    case UserType::TIE:
        return mark_colours::Green;
    case UserType::PLAYER:
        return mark_colours::Blue;
    case UserType::NONE:
        break;
    }
    return mark_colours::Transparent;
}

MarkColour derivedRoadColourOf(std::string_view code)
{
    if (code == "R")
        return mark_colours::Red;
    if (code == "B")
        return mark_colours::Blue;
    return mark_colours::Transparent;
}

// Keep these codes equal to those derivedRoadColourOf gives a colour: the placement counts the
// others as drawn transparent.
bool isKnownColourCode(std::string_view code) { return code == "R" || code == "B"; }

MarkColour nextWinColourOf(const NullableText& code) { return code == "R" ? mark_colours::Red : mark_colours::Blue; }

} // namespace punto
