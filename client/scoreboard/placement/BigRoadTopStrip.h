#pragma once

#include "client/scoreboard/placement/StreakPlacement.h"
#include "client/scoreboard/records/CardWinCountModel.h"

#include <cstdint>

namespace punto {

enum class StripScroll : std::uint8_t {
    None,
    // The first column was dropped before the new mark was shown: every cell moved one
    // column to the left.
    OneColumnLeft,
};

// The compact copy of the big road above the table: at most nine columns, and once a mark
// would land in the tenth, the first column goes and the strip scrolls left.
//
// Its streak rule differs from the main grid's in one case: a result that follows only ties
// starts a new column here once the strip holds a mark, where the main grid continues.
class BigRoadTopStrip {
public:
    static constexpr int VisibleColumns = 9;

    struct Placed {
        // Where the mark now is, after the scroll.
        int cell = 0;
        StripScroll scroll = StripScroll::None;
    };

    // lastSide is the big road's side of the last result that was not a tie, before this one.
    Placed add(const CardWinCountModel& result, UserType lastSide);
    // Every cell blank, the length kept.
    void clear();

    const RoadGrid<CardWinCountModel>& grid() const { return streak_.grid(); }
    int anchor() const { return streak_.anchor(); }

private:
    StreakPlacement<CardWinCountModel> streak_ { GrowthMargins { .newColumn = 8, .cellBelow = 8, .walkRight = 14 } };
};

} // namespace punto
