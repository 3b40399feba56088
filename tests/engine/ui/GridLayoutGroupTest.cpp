/*
 * Lays out cells in a grid and checks their positions, their sizes, the row and column counts and
 * the preferred size. The fixture sets up columns of six cells filled from the top, and the tests
 * change its settings before adding cells. Positions are valid only after Layout::rebuild, so each
 * test calls it before reading them.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The centre of each cell in the grid's space, for cells of 40 x 40 with pivots at the centre.
Vec2 centre(Node& cell)
{
    Vec3 p = cell.localPosition();
    return { p.x, p.y };
}

struct RoadGrid : ::testing::Test {
    Scene scene;
    Node& grid = scene.root().createChild("BigRoad");
    GridLayoutGroup& layout = grid.addComponent<GridLayoutGroup>();

    void SetUp() override
    {
        // 6 rows of 40 units, anchored at the grid's upper-left corner.
        grid.setSize({ 400, 240 });
        // Puts the grid's origin at its upper-left corner, so x grows from 0 to the right and y
        // falls below 0 going down; the first cell of 40 is centred on (20, -20).
        grid.setPivot({ 0, 1 });
        layout.cellSize = { 40, 40 };
        layout.startCorner = GridCorner::UpperLeft;
        layout.startAxis = Axis::Vertical;
        layout.constraint = GridConstraint::FixedRowCount;
        layout.constraintCount = 6;
    }

    // The cells start at 10 by 10, unlike the grid's cell size, so that a test can see the grid
    // resize them.
    void addCells(int n)
    {
        for (int i = 0; i < n; ++i)
            grid.createChild("Cell" + std::to_string(i)).setSize({ 10, 10 });
    }
};

} // namespace

TEST_F(RoadGrid, FillsColumnsOfSixFromTopToBottom)
{
    addCells(14);
    Layout::rebuild(scene.root());

    for (int i = 0; i < 14; ++i) {
        int column = i / 6, row = i % 6;
        Vec2 c = centre(*grid.child(static_cast<std::size_t>(i)));
        EXPECT_FLOAT_EQ(c.x, 20 + 40.0f * column) << "cell " << i << " is in column " << column;
        EXPECT_FLOAT_EQ(c.y, -20 - 40.0f * row) << "cell " << i << " is in row " << row << ", counted from the top";
        EXPECT_EQ(grid.child(static_cast<std::size_t>(i))->size(), (Vec2 { 40, 40 })) << "the grid sizes its cells";
    }
    EXPECT_EQ(layout.columnCount(), 3);
    EXPECT_EQ(layout.rowCount(), 6);
    int column = 0, row = 0;
    // Cell 13 is the last of the 14: 13 / 6 = 2 is its column and 13 % 6 = 1 its row.
    layout.cellOf(13, column, row);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
}

TEST_F(RoadGrid, SpacingAndPaddingMoveTheCells)
{
    // Cells now repeat every 40 + 4 = 44 units across and every 40 + 2 = 42 down. In the padding
    // the first value is the left side and the third the top, as the expected positions show.
    layout.spacing = { 4, 2 };
    layout.padding = { 10, 0, 6, 0 };
    addCells(8);
    Layout::rebuild(scene.root());
    Vec2 first = centre(*grid.child(0));
    Vec2 seventh = centre(*grid.child(6));
    Vec2 second = centre(*grid.child(1));
    EXPECT_FLOAT_EQ(first.x, 10 + 20);
    EXPECT_FLOAT_EQ(first.y, -6 - 20);
    EXPECT_FLOAT_EQ(second.y, -6 - 20 - 42);
    EXPECT_FLOAT_EQ(seventh.x, 10 + 20 + 44);
}

TEST_F(RoadGrid, RowsFirstWhenStartingAlongTheRows)
{
    layout.startAxis = Axis::Horizontal;
    layout.constraint = GridConstraint::FixedColumnCount;
    // Five cells to a row: cell 4 ends the first row at x = 180, and cell 5 starts the second at x
    // = 20, y = -60.
    layout.constraintCount = 5;
    addCells(7);
    Layout::rebuild(scene.root());
    EXPECT_FLOAT_EQ(centre(*grid.child(4)).x, 20 + 160);
    EXPECT_FLOAT_EQ(centre(*grid.child(5)).x, 20);
    EXPECT_FLOAT_EQ(centre(*grid.child(5)).y, -60);
}

TEST_F(RoadGrid, InactiveCellsTakeNoPlaceAndPreferredSizeCountsColumns)
{
    // 13 active cells would need three columns of six; with one inactive the other 12 fill exactly
    // two.
    addCells(13);
    grid.child(0)->setActive(false);
    Layout::rebuild(scene.root());
    EXPECT_FLOAT_EQ(centre(*grid.child(1)).y, -20) << "the first active cell takes the first place";
    LayoutContext context;
    EXPECT_FLOAT_EQ(layout.preferredSize(Axis::Horizontal, context), 2 * 40) << "12 cells make two columns";
    EXPECT_FLOAT_EQ(layout.preferredSize(Axis::Vertical, context), 6 * 40);
}
