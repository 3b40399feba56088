#pragma once

#include "client/scoreboard/records/BigEyeRoad.h"
#include "server/table/roads/BigRoadColumns.h"
#include "server/table/roads/RoadColour.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace punto::table {

// The three derived roads; the value is how many columns to the left each one looks.
enum class DerivedRoadKind : std::uint8_t {
    BigEye = 1,
    Small = 2,
    CockroachPig = 3,
};

// One derived road: a red or blue mark for every big road result from its starting cell on.
//
// With skip s, the result at column k, row r of the big road makes:
//   - no mark before column s row 1 (or column s+1 row 0, when column s has one result);
//   - at the top of a new column, red when columns k-1 and k-1-s have the same length;
//   - further down a column, red when column k-s also reaches row r, blue when it ended
//     just above (its last result is at row r-1), and red again when it ended higher up.
class DerivedRoad {
public:
    explicit DerivedRoad(DerivedRoadKind kind) : skip_(static_cast<std::size_t>(kind)) { }

    // The mark that a result at this position makes; none before the road starts. It reads
    // only the columns left of the position, so it serves a result already added as well
    // as one that is only being considered.
    std::optional<RoadColour> colourAt(const BigRoadColumns& columns, BigRoadPosition position) const;

    // Takes the hand the big road just took (none for a tie) and adds its mark, if any.
    void follow(const BigRoadColumns& columns, std::optional<BigRoadPosition> placed);
    void clear();

    const std::vector<RoadColour>& marks() const { return marks_; }
    bool gainedMarkInLastHand() const { return gainedMarkInLastHand_; }

    // The road as the client receives it: one entry per column of the road (a run of one
    // colour), the entry's colours in order, Inx the column number from 1.
    std::vector<BigEyeRoad> entries() const;

private:
    std::size_t skip_;
    std::vector<RoadColour> marks_;
    bool gainedMarkInLastHand_ = false;
};

} // namespace punto::table
