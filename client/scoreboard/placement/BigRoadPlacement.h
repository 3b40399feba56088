#pragma once

#include "client/scoreboard/placement/BigRoadTopStrip.h"
#include "client/scoreboard/placement/ShoeCounters.h"
#include "client/scoreboard/placement/StreakPlacement.h"
#include "client/scoreboard/records/CardWinCountModel.h"

#include <optional>

namespace punto {

// The big road: every result of the shoe as a mark, a streak of one side per column, ties in
// the current column without breaking it, on the main grid and on the top strip, with the
// statistics counters that follow every result it takes.
//
// A cell's mark is the result itself: the view colours it with bigRoadColourOf, writes its
// count in it and shows its pair dots.
class BigRoadPlacement {
public:
    struct Placed {
        int cell = 0;
        BigRoadTopStrip::Placed top;
    };

    // Places one result on both grids and counts it; none, with nothing changed, once the
    // road holds as many results as a shoe can have.
    std::optional<Placed> add(const CardWinCountModel& result);
    // Both grids blank (their lengths kept), the streak state and the counters back to zero.
    void clear();

    const RoadGrid<CardWinCountModel>& grid() const { return main_.grid(); }
    const BigRoadTopStrip& topStrip() const { return top_; }
    const ShoeCounters& counters() const { return counters_; }

    // The side of the last result that was not a tie; NONE before the first.
    UserType lastSide() const { return lastSide_; }
    // Marks in the current streak, ties included.
    int streakLength() const { return main_.streakLength(); }
    int anchor() const { return main_.anchor(); }
    StreakDirection direction() const { return main_.direction(); }

private:
    StreakPlacement<CardWinCountModel> main_ { GrowthMargins { .newColumn = 8, .cellBelow = 6, .walkRight = 12 } };
    BigRoadTopStrip top_;
    ShoeCounters counters_;
    UserType lastSide_ = UserType::NONE;
};

} // namespace punto
