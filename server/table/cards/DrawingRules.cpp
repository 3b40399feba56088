/*
 * Decides from point totals alone whether each side takes a third card. The Player must be settled
 * first, because the points of its third card are an input to the Banker's decision.
 */
#include "server/table/cards/DrawingRules.h"

namespace punto::table {

namespace {

constexpr bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

bool playerDraws(int playerTotal)
{
    return within(playerTotal, 0, 5);
}

bool bankerDraws(int bankerTotal, std::optional<int> playerThirdPoints)
{
    if (!playerThirdPoints)
        return within(bankerTotal, 0, 5);
    const int third = *playerThirdPoints;
    if (!within(third, 0, 9))
        return false;
    switch (bankerTotal) {
    case 0:
    case 1:
    case 2:
        return true;
    case 3:
        return third != 8;
    case 4:
        return within(third, 2, 7);
    case 5:
        return within(third, 4, 7);
    case 6:
        return within(third, 6, 7);
    // A total of 7 stands whatever the Player drew.
    default:
        return false;
    }
}

} // namespace punto::table
