#include "client/scoreboard/placement/DerivedRoadPlacement.h"

#include "client/scoreboard/placement/ShoeLimits.h"

namespace punto {

namespace {
// A road shorter than this gains a blank column before every mark.
constexpr int ShortRoadCells = 8;
} // namespace

std::optional<int> DerivedRoadPlacement::add(const NullableText& colourCode)
{
    if (streak_.grid().markCount() >= MaxResultsPerShoe)
        return std::nullopt;
    const std::string& code = colourCode.text();
    // After a clear the road has no cells at all; this gives its first mark a column.
    if (streak_.grid().cellCount() < ShortRoadCells)
        streak_.grid().appendBlankColumn();
    bool continues = lastColourCode_.empty() || lastColourCode_ == code || streak_.anchor() == -1;
    int cell = continues ? streak_.continueStreak(code) : streak_.startColumn(code);
    lastColourCode_ = code;
    return cell;
}

void DerivedRoadPlacement::clear()
{
    streak_.grid().removeAll();
    streak_.resetStreak();
    lastColourCode_.clear();
}

} // namespace punto
