#pragma once

#include "client/scoreboard/placement/DerivedRoadPlacement.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <optional>
#include <string_view>
#include <vector>

namespace punto {

// The cockroach pig, fed from CPList; its next-win colour is CPR.
class CockroachPigPlacement : public DerivedRoadPlacement {
public:
    static constexpr std::string_view Name = "cockroach pig";

    static const std::optional<std::vector<BigEyeRoad>>& marksOf(const BeadPlateDataModel& roads) { return roads.CPList; }
    static const NullableText& nextWinCodeOf(const NextWin& next) { return next.CPR; }
};

} // namespace punto
