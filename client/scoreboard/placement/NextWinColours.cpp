/*
 * Asks each road class for its own code in the record, so the pairing of code and road is written
 * once, and colours all three by the same rule.
 */
#include "client/scoreboard/placement/NextWinColours.h"

#include "client/scoreboard/placement/BigEyePlacement.h"
#include "client/scoreboard/placement/CockroachPigPlacement.h"
#include "client/scoreboard/placement/SmallRoadPlacement.h"

namespace punto {

NextWinColours NextWinColours::of(const NextWin& next)
{
    return NextWinColours {
        .bigEye = nextWinColourOf(BigEyePlacement::nextWinCodeOf(next)),
        .smallRoad = nextWinColourOf(SmallRoadPlacement::nextWinCodeOf(next)),
        .cockroachPig = nextWinColourOf(CockroachPigPlacement::nextWinCodeOf(next)),
    };
}

} // namespace punto
