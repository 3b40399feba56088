/*
 * Places each result by the streak rules first and scrolls afterwards, so the returned cell
 * already allows for the shift.
 */
#include "client/scoreboard/placement/BigRoadTopStrip.h"

namespace punto {

BigRoadTopStrip::Placed BigRoadTopStrip::add(const CardWinCountModel& result, UserType lastSide)
{
    UserType side = result.UserType;
    bool firstOfShoe = lastSide == UserType::NONE && streak_.anchor() == -1;
    bool continues = firstOfShoe || side == lastSide || side == UserType::TIE;
    Placed placed;
    placed.cell = continues ? streak_.continueStreak(result) : streak_.startColumn(result);
    if (RoadGrid<CardWinCountModel>::columnOf(placed.cell) >= VisibleColumns) {
        streak_.scrollOneColumn();
        // Cell 54 is the top of column 9, counted from 0; after the scroll the mark is at 48, the
        // top of column 8.
        placed.cell -= RoadGrid<CardWinCountModel>::Rows;
        placed.scroll = StripScroll::OneColumnLeft;
    }
    return placed;
}

void BigRoadTopStrip::clear()
{
    streak_.grid().blankAll();
    streak_.resetStreak();
}

} // namespace punto
