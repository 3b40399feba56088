#pragma once

#include "server/table/roads/RoundResult.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace punto::table {

// Where a Player or Banker result stands in the big road, counted the way the derived roads
// read it: a streak is one column however long it runs, so a streak that the client's grid
// bends to the right (the dragon tail) still has its full length here.
struct BigRoadPosition {
    std::size_t column = 0;
    std::size_t row = 0;

    friend bool operator==(const BigRoadPosition&, const BigRoadPosition&) = default;
};

// The columns of the big road as a list of streak lengths. Ties take no place: they neither
// break a streak nor lengthen it, and a tie before the first result opens no column.
class BigRoadColumns {
public:
    // Where a result would go, without adding it; none for a tie.
    std::optional<BigRoadPosition> positionOf(Winner winner) const;
    // Adds the result and returns where it went; none for a tie.
    std::optional<BigRoadPosition> add(Winner winner);
    void clear();

    std::size_t columnCount() const { return lengths_.size(); }
    // The number of results in a column; 0 for a column that does not exist yet.
    std::size_t lengthOf(std::size_t column) const;

private:
    std::vector<std::size_t> lengths_;
    // The side of the last column; meaningless while there is no column.
    Winner side_ = Winner::Banker;
};

} // namespace punto::table
