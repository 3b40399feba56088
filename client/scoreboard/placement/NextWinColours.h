#pragma once

#include "client/scoreboard/placement/MarkColour.h"
#include "client/scoreboard/records/NextWin.h"

namespace punto {

// The colours that one side's win would add next to the three derived roads, as the
// next-win indicators show them.
struct NextWinColours {
    MarkColour bigEye;
    MarkColour smallRoad;
    MarkColour cockroachPig;

    static NextWinColours of(const NextWin& next);

    friend bool operator==(const NextWinColours&, const NextWinColours&) = default;
};

} // namespace punto
