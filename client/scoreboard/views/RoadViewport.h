#pragma once

#include "client/scoreboard/placement/RoadGrid.h"

namespace engine {
class Node;
}

namespace punto {

// A road's grid container moves left inside its masked viewport (the container's parent) so
// that the newest column stays in view with a blank one after it, and grows to hold all of
// its columns: the grid only grows to the right, so the oldest columns scroll out.
void keepColumnInView(engine::Node& container, int column, int columnCount);

// The column of the rightmost mark; -1 for a grid without marks.
template<typename Mark>
int lastMarkedColumn(const RoadGrid<Mark>& grid)
{
    for (int cell = grid.cellCount() - 1; cell >= 0; --cell)
        if (grid.isOccupied(cell))
            return RoadGrid<Mark>::columnOf(cell);
    return -1;
}

} // namespace punto
