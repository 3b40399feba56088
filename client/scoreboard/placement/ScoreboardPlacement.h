#pragma once

#include "client/scoreboard/placement/BeadPlatePlacement.h"
#include "client/scoreboard/placement/BigEyePlacement.h"
#include "client/scoreboard/placement/BigRoadPlacement.h"
#include "client/scoreboard/placement/CockroachPigPlacement.h"
#include "client/scoreboard/placement/NextWinColours.h"
#include "client/scoreboard/placement/RoadRecordProblems.h"
#include "client/scoreboard/placement/SmallRoadPlacement.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <optional>
#include <string_view>

namespace punto {

// Every road of the table screen, fed from the road records the server sends: the bead
// plate, the big road with its counters, the three derived roads and the next-win colours.
// The views draw from here; they place nothing themselves.
//
// A record is placed as far as it makes sense. What could not be drawn as sent is counted
// in the returned problems and written as one warning per record.
class ScoreboardPlacement {
public:
    struct WholeShoe {
        // The round now being played (one past the results placed); none when the record
        // carried no result list, and the round shown stays as it is.
        std::optional<int> nextRound;
        RoadRecordProblems problems;
    };

    // A round ended (BEAD_RESPONSE): the lists carry the whole shoe, and only the last element
    // of each is new. roundText is the round shown on the table, the one that just ended.
    RoadRecordProblems addNewestRound(const BeadPlateDataModel& roads, std::string_view roundText);

    // A player joins during a shoe (NEW_USER_BEADPLATE): every element, in order, onto roads
    // expected to be empty. The next-win colours are left as they are.
    WholeShoe addWholeShoe(const BeadPlateDataModel& roads);

    // The table's round reset: every road empty, the counters at zero. The next-win colours
    // stay until a record brings new ones.
    void clear();

    const BeadPlatePlacement& beadPlate() const { return beadPlate_; }
    const BigRoadPlacement& bigRoad() const { return bigRoad_; }
    const BigEyePlacement& bigEye() const { return bigEye_; }
    const SmallRoadPlacement& smallRoad() const { return smallRoad_; }
    const CockroachPigPlacement& cockroachPig() const { return cockroachPig_; }
    // None until a record brings them.
    const std::optional<NextWinColours>& playerWin() const { return playerWin_; }
    const std::optional<NextWinColours>& bankerWin() const { return bankerWin_; }

private:
    void addResult(const WinnerData& winner, std::string_view roundText, RoadRecordProblems& problems);
    static void addMark(DerivedRoadPlacement& road, const ColorData& colour, RoadRecordProblems& problems);
    template<typename Road>
    static void addNewestMark(Road& road, const BeadPlateDataModel& roads, RoadRecordProblems& problems);
    template<typename Road>
    static void addEveryMark(Road& road, const BeadPlateDataModel& roads, RoadRecordProblems& problems);

    BeadPlatePlacement beadPlate_;
    BigRoadPlacement bigRoad_;
    BigEyePlacement bigEye_;
    SmallRoadPlacement smallRoad_;
    CockroachPigPlacement cockroachPig_;
    std::optional<NextWinColours> playerWin_;
    std::optional<NextWinColours> bankerWin_;
};

} // namespace punto
