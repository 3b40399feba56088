#pragma once

#include "client/scoreboard/placement/RoadGrid.h"

#include <cstdint>
#include <utility>

namespace punto {

// How far ahead of the cell it looks at a road keeps blank cells: before each look the grid
// gains one blank column when it holds fewer cells than the anchor plus the margin. The cell
// count includes the mark being placed (the views append it before placing it), which is why
// the margins read one higher than the cells they protect.
struct GrowthMargins {
    // Before looking for the top of the next column.
    int newColumn = 8;
    // Before looking at the cell below the anchor.
    int cellBelow = 8;
    // Before each step of a walk to the right.
    int walkRight = 14;
};

enum class StreakDirection : std::uint8_t {
    // The streak stacks down its column.
    Down,
    // The column was full or blocked: the streak runs along the anchor's row (the dragon tail).
    Right,
};

// The placement every road shares: marks of one streak stack downwards from the top of a
// column; a new streak starts at the top of the next column whose top cell is free; a streak
// that reaches the sixth mark, or finds the cell below taken, turns right and runs along its
// row, stepping over marks already there. The roads decide when a streak continues.
template<typename Mark>
class StreakPlacement {
public:
    explicit StreakPlacement(GrowthMargins margins) : margins_(margins) { }

    // Places the mark at the top of the next free column and returns its cell.
    int startColumn(Mark mark)
    {
        direction_ = StreakDirection::Down;
        streakLength_ = 1;
        anchor_ = anchor_ < 0 ? 0 : anchor_ - anchor_ % RoadGrid<Mark>::Rows + RoadGrid<Mark>::Rows;
        for (;;) {
            growWhenBelow(anchor_ + margins_.newColumn);
            if (!grid_.isOccupied(anchor_))
                break;
            anchor_ += RoadGrid<Mark>::Rows;
        }
        grid_.place(anchor_, std::move(mark));
        return anchor_;
    }

    // Places the mark as the next of the current streak and returns its cell.
    int continueStreak(Mark mark)
    {
        int start = anchorCell();
        if (streakLength_ >= RoadGrid<Mark>::Rows)
            direction_ = StreakDirection::Right;
        int cell = 0;
        if (direction_ == StreakDirection::Right) {
            cell = walkRightFrom(start);
        } else {
            growWhenBelow(start + margins_.cellBelow);
            if (!grid_.isOccupied(start + 1)) {
                cell = start + 1;
            } else {
                direction_ = StreakDirection::Right;
                cell = walkRightFrom(start);
            }
        }
        grid_.place(cell, std::move(mark));
        ++streakLength_;
        // Along a row the anchor stays on the turning cell; each further mark walks right from
        // it across the marks already laid.
        if (direction_ == StreakDirection::Down)
            ++anchor_;
        return cell;
    }

    // Drops the grid's first column and moves the anchor with the cells.
    void scrollOneColumn()
    {
        grid_.dropFirstColumn();
        anchor_ -= RoadGrid<Mark>::Rows;
    }

    // Back to an empty streak; the grid is left to the road.
    void resetStreak()
    {
        anchor_ = -1;
        streakLength_ = 0;
        direction_ = StreakDirection::Down;
    }

    RoadGrid<Mark>& grid() { return grid_; }
    const RoadGrid<Mark>& grid() const { return grid_; }
    // The anchor cell of the current streak: its lowest cell in the column, or the turning cell
    // once it runs right; -1 before the first mark, and below 0 when a scroll took its column.
    int anchor() const { return anchor_; }
    int streakLength() const { return streakLength_; }
    StreakDirection direction() const { return direction_; }

private:
    // The cell the streak grows from. An anchor whose column scrolled out of the grid stands
    // for a row of the first column, except row 5, which keeps -1 so that a walk to the right
    // stays on row 5; -1 before the first mark gives cell 0 as the cell below.
    int anchorCell() const
    {
        if (anchor_ >= 0)
            return anchor_;
        int row = ((anchor_ % RoadGrid<Mark>::Rows) + RoadGrid<Mark>::Rows) % RoadGrid<Mark>::Rows;
        return row == RoadGrid<Mark>::Rows - 1 ? -1 : row;
    }

    int walkRightFrom(int cell)
    {
        do {
            growWhenBelow(cell + margins_.walkRight);
            cell += RoadGrid<Mark>::Rows;
        } while (grid_.isOccupied(cell));
        return cell;
    }

    void growWhenBelow(int cells)
    {
        // The mark being placed is counted as a cell.
        if (grid_.cellCount() + 1 < cells)
            grid_.appendBlankColumn();
    }

    GrowthMargins margins_;
    RoadGrid<Mark> grid_;
    int anchor_ = -1;
    int streakLength_ = 0;
    StreakDirection direction_ = StreakDirection::Down;
};

} // namespace punto
