#pragma once

#include "client/foundation/NullableText.h"
#include "client/scoreboard/placement/StreakPlacement.h"

#include <optional>
#include <string>
#include <string_view>

namespace punto {

// The placement of the three derived roads (big eye road, small road, cockroach pig), which
// differ only in the list that feeds them: marks of one colour stack down a column, a change
// of colour starts a new column, and long or blocked streaks turn right as on the big road.
//
// A cell's mark is the colour code as received; the view colours it with derivedRoadColourOf.
// An unknown code keeps its cell and is a colour of its own for the streaks.
class DerivedRoadPlacement {
public:
    // Places one mark and returns its cell; none, with nothing changed, once the road holds
    // as many marks as a shoe has results. A missing code is the empty code.
    std::optional<int> add(const NullableText& colourCode);
    // The road starts again from no cells at all.
    void clear();

    const RoadGrid<std::string>& grid() const { return streak_.grid(); }
    // The code of the last mark; empty before the first.
    const std::string& lastColourCode() const { return lastColourCode_; }
    int streakLength() const { return streak_.streakLength(); }
    int anchor() const { return streak_.anchor(); }
    StreakDirection direction() const { return streak_.direction(); }

protected:
    DerivedRoadPlacement() = default;

private:
    StreakPlacement<std::string> streak_ { GrowthMargins { .newColumn = 8, .cellBelow = 8, .walkRight = 14 } };
    std::string lastColourCode_;
};

} // namespace punto
