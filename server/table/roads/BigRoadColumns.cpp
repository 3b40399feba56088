/*
 * Keeps the big road as streak lengths: positionOf() picks the cell, and add() applies that
 * choice. Player, Player, Banker lands on (0,0), (0,1), (1,0) and leaves the lengths 2 and 1.
 */
#include "server/table/roads/BigRoadColumns.h"

namespace punto::table {

std::optional<BigRoadPosition> BigRoadColumns::positionOf(Winner winner) const
{
    if (winner != Winner::Player && winner != Winner::Banker)
        return std::nullopt;
    if (lengths_.empty())
        return BigRoadPosition { 0, 0 };
    if (winner == side_)
        return BigRoadPosition { lengths_.size() - 1, lengths_.back() };
    return BigRoadPosition { lengths_.size(), 0 };
}

std::optional<BigRoadPosition> BigRoadColumns::add(Winner winner)
{
    std::optional<BigRoadPosition> position = positionOf(winner);
    if (!position)
        return std::nullopt;
    // positionOf() gives row 0 just when a column opens, since an existing column has at least one
    // result.
    if (position->row == 0)
        lengths_.push_back(1);
    else
        ++lengths_.back();
    side_ = winner;
    return position;
}

void BigRoadColumns::clear() { lengths_.clear(); }

std::size_t BigRoadColumns::lengthOf(std::size_t column) const
{
    return column < lengths_.size() ? lengths_[column] : 0;
}

} // namespace punto::table
