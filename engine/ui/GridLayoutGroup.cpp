/*
 * Lays a node's children out in a grid of equal cells, one axis per call. counts() turns the
 * number of children into columns and rows, and arrange() maps each child's index to a cell and
 * that cell to a position along the axis. preferredSize() uses the same counts when one is fixed,
 * but without a constraint it picks a shape from the number of children alone. The grid is worked
 * out afresh on each call, so no result is kept between them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::counts(int n, int& columns, int& rows) const
{
    // A count of zero or less acts as 1, so the divisions below never divide by zero.
    int fixed = std::max(constraintCount, 1);
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
        // Rounded up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) /
        // 3 = 3 rows.
        rows = std::max(1, (n + columns - 1) / columns);
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = fixed;
        columns = std::max(1, (n + rows - 1) / rows);
    } else if (startAxis == Axis::Horizontal) {
        // The last cell needs no gap after it, so one gap is added to the room: 320 inside with
        // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The 0.001 keeps a rounding
        // error from losing a column that just fits.
        float room = innerExtent(Axis::Horizontal) + spacing.x;
        columns = std::max(1, static_cast<int>(std::floor((room + 0.001f) / (cellSize.x + spacing.x))));
        rows = std::max(1, (n + columns - 1) / columns);
    } else {
        float room = innerExtent(Axis::Vertical) + spacing.y;
        rows = std::max(1, static_cast<int>(std::floor((room + 0.001f) / (cellSize.y + spacing.y))));
        columns = std::max(1, (n + rows - 1) / rows);
    }
}

int GridLayoutGroup::columnCount() const
{
    int c = 1, r = 1;
    counts(static_cast<int>(layoutChildren().size()), c, r);
    return c;
}

int GridLayoutGroup::rowCount() const
{
    int c = 1, r = 1;
    counts(static_cast<int>(layoutChildren().size()), c, r);
    return r;
}

// Gives the cell in filling order, before startCorner is applied; arrange() does the mirroring for
// the corner when it places the child.
void GridLayoutGroup::cellOf(int index, int& column, int& row) const
{
    int columns = 1, rows = 1;
    counts(static_cast<int>(layoutChildren().size()), columns, rows);
    if (startAxis == Axis::Horizontal) {
        column = index % columns;
        row = index / columns;
    } else {
        row = index % rows;
        column = index / rows;
    }
}

float GridLayoutGroup::preferredSize(Axis axis, LayoutContext&)
{
    int n = static_cast<int>(layoutChildren().size());
    int columns = 1, rows = 1;
    if (constraint == GridConstraint::Flexible) {
        // Without a constraint the grid would like to be about square.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        // 5 children give 3 columns and 2 rows; a vertical start axis swaps them to 2 columns and
        // 3 rows.
        rows = std::max(1, (n + columns - 1) / columns);
        if (startAxis == Axis::Vertical)
            std::swap(columns, rows);
    } else {
        counts(n, columns, rows);
    }
    if (axis == Axis::Horizontal)
        return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::arrange(Axis axis, LayoutContext&)
{
    auto children = layoutChildren();
    if (children.empty())
        return;
    int n = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    counts(n, columns, rows);
    // A grid with fewer children than one line is only as long as they are.
    int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, n) : columns;
    int usedRows = startAxis == Axis::Vertical ? std::min(rows, n) : rows;

    bool horizontal = axis == Axis::Horizontal;
    float cell = horizontal ? cellSize.x : cellSize.y;
    float gap = horizontal ? spacing.x : spacing.y;
    int lines = horizontal ? usedColumns : usedRows;
    float used = lines * cell + std::max(0, lines - 1) * gap;
    float start = alignedStart(axis, used);
    bool fromFar = horizontal ? (startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight)
                              : (startCorner == GridCorner::UpperLeft || startCorner == GridCorner::UpperRight);

    for (int i = 0; i < n; ++i) {
        int column = 0, row = 0;
        if (startAxis == Axis::Horizontal) {
            column = i % columns;
            row = i / columns;
        } else {
            row = i % rows;
            column = i / rows;
        }
        int k = horizontal ? column : row;
        // Rows count from the top when the grid starts at an upper corner; y grows upward.
        int fromStart = fromFar ? lines - 1 - k : k;
        // With three rows from an upper corner, row 0 has fromStart 2 and lands two steps of cell
        // and gap above start.
        placeChild(*children[static_cast<std::size_t>(i)], axis, start + fromStart * (cell + gap), cell, true);
    }
}

} // namespace engine
