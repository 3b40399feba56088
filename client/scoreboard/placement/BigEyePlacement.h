#pragma once

#include "client/scoreboard/placement/DerivedRoadPlacement.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <optional>
#include <string_view>
#include <vector>

namespace punto {

// The big eye road, fed from BERList; its next-win colour is BERR.
class BigEyePlacement : public DerivedRoadPlacement {
public:
    static constexpr std::string_view Name = "big eye road";

    static const std::optional<std::vector<BigEyeRoad>>& marksOf(const BeadPlateDataModel& roads) { return roads.BERList; }
    static const NullableText& nextWinCodeOf(const NextWin& next) { return next.BERR; }
};

} // namespace punto
