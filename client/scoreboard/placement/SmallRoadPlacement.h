#pragma once

#include "client/scoreboard/placement/DerivedRoadPlacement.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <optional>
#include <string_view>
#include <vector>

namespace punto {

// The small road, fed from SRList; its next-win colour is SRR.
class SmallRoadPlacement : public DerivedRoadPlacement {
public:
    static constexpr std::string_view Name = "small road";

    static const std::optional<std::vector<BigEyeRoad>>& marksOf(const BeadPlateDataModel& roads) { return roads.SRList; }
    static const NullableText& nextWinCodeOf(const NextWin& next) { return next.SRR; }
};

} // namespace punto
