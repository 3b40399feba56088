/*
 * Derives one road's marks from the big road's column lengths. follow() runs once per hand, asks
 * colourAt() for the colour and appends it, while entries() regroups the flat list of marks into
 * runs when the road is to be sent.
 */
#include "server/table/roads/DerivedRoad.h"

#include <string>

namespace punto::table {

std::optional<RoadColour> DerivedRoad::colourAt(const BigRoadColumns& columns, BigRoadPosition position) const
{
    const std::size_t column = position.column;
    const std::size_t row = position.row;
    // This guard also keeps the unsigned subtractions below from wrapping: at row 0 the column is
    // at least skip_ + 1, further down at least skip_.
    if (column < skip_ || (column == skip_ && row == 0))
        return std::nullopt;
    if (row == 0) {
        bool sameLength = columns.lengthOf(column - 1) == columns.lengthOf(column - 1 - skip_);
        return sameLength ? RoadColour::Red : RoadColour::Blue;
    }
    // The compared column ending exactly one row above is the only break; a column that
    // ended even higher is absent twice in a row, which counts as a repeat.
    bool endedJustAbove = columns.lengthOf(column - skip_) == row;
    // With a compared column of length 2, row 1 gives red, row 2 blue and row 3 red.
    return endedJustAbove ? RoadColour::Blue : RoadColour::Red;
}

void DerivedRoad::follow(const BigRoadColumns& columns, std::optional<BigRoadPosition> placed)
{
    gainedMarkInLastHand_ = false;
    if (!placed)
        return;
    if (std::optional<RoadColour> colour = colourAt(columns, *placed)) {
        marks_.push_back(*colour);
        gainedMarkInLastHand_ = true;
    }
}

void DerivedRoad::clear()
{
    marks_.clear();
    gainedMarkInLastHand_ = false;
}

std::vector<BigEyeRoad> DerivedRoad::entries() const
{
    std::vector<BigEyeRoad> result;
    for (std::size_t index = 0; index < marks_.size(); ++index) {
        // Red, Red, Blue gives entry 1 with two marks and entry 2 with one.
        if (index == 0 || marks_[index] != marks_[index - 1]) {
            BigEyeRoad entry;
            entry.Inx = static_cast<std::int32_t>(result.size() + 1);
            entry.ClrList.emplace();
            result.push_back(std::move(entry));
        }
        ColorData mark;
        mark.Clr = std::string(colourCode(marks_[index]));
        result.back().ClrList->push_back(std::move(mark));
    }
    return result;
}

} // namespace punto::table
