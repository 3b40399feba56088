#include "client/scoreboard/placement/BigRoadPlacement.h"

#include "client/scoreboard/placement/ShoeLimits.h"

namespace punto {

std::optional<BigRoadPlacement::Placed> BigRoadPlacement::add(const CardWinCountModel& result)
{
    if (counters_.rounds() >= MaxResultsPerShoe)
        return std::nullopt;
    UserType side = result.UserType;
    // A tie never opens a column, and neither does the result after a run of nothing but
    // ties at the start of the shoe: there is no side yet to change from.
    bool newColumn = lastSide_ != UserType::NONE && side != lastSide_ && side != UserType::TIE && main_.anchor() != -1;
    Placed placed;
    placed.cell = newColumn ? main_.startColumn(result) : main_.continueStreak(result);
    placed.top = top_.add(result, lastSide_);
    counters_.count(result);
    // A result of no known side becomes the last side as well, so the next known one starts
    // no new column after it.
    if (side != UserType::TIE)
        lastSide_ = side;
    return placed;
}

void BigRoadPlacement::clear()
{
    main_.grid().blankAll();
    main_.resetStreak();
    top_.clear();
    counters_.clear();
    lastSide_ = UserType::NONE;
}

} // namespace punto
