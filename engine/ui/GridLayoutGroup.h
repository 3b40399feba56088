#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places the children in cells of one size, filling rows (startAxis Horizontal) or columns
// (startAxis Vertical) from the start corner. Road scoreboards are grids of six rows filled
// column by column from the top: cell i is in column i / 6 and row i % 6.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize { 100, 100 };
    Vec2 spacing { 0, 0 };
    GridCorner startCorner = GridCorner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for the current children and width.
    int columnCount() const;
    int rowCount() const;
    // The column and row of the child at this position in the order of placement.
    void cellOf(int index, int& column, int& row) const;

    float preferredSize(Axis axis, LayoutContext& context) override;
    void arrange(Axis axis, LayoutContext& context) override;

private:
    void counts(int childCount, int& columns, int& rows) const;
};

} // namespace engine
