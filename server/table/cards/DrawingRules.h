#pragma once

#include <optional>

namespace punto::table {

// The published drawing rules of baccarat. Totals are the last digit of a side's points
// (0-9); anything outside 0-9 stands.

// A total of 8 or 9 on a side's first two cards: the hand stops there for both sides.
constexpr bool isNatural(int twoCardTotal)
{
    return twoCardTotal == 8 || twoCardTotal == 9;
}

// The Player draws a third card on 0-5 and stands on 6-7.
bool playerDraws(int playerTotal);

// playerThirdPoints is empty when the Player stood. Then the Banker draws on 0-5 like the
// Player; otherwise the Banker's total and the Player's third card decide.
bool bankerDraws(int bankerTotal, std::optional<int> playerThirdPoints);

} // namespace punto::table
