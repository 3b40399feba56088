#pragma once

#include "client/foundation/RecordFields.h"
#include "client/scoreboard/records/BeadPlateModel.h"
#include "client/scoreboard/records/BigEyeRoad.h"
#include "client/scoreboard/records/NextWin.h"

#include <optional>
#include <vector>

namespace punto {

// The whole road state of a table as the server computes it. Any member may be missing:
// a list the server leaves out means that its road gained nothing, a missing PWin or BWin
// leaves the next-win indicators as they are.
struct BeadPlateDataModel {
    // Results of the shoe, in order.
    std::optional<std::vector<BeadPlateModel>> BPMList;
    // Big eye road, small road and cockroach pig marks, in order.
    std::optional<std::vector<BigEyeRoad>> BERList;
    std::optional<std::vector<BigEyeRoad>> SRList;
    std::optional<std::vector<BigEyeRoad>> CPList;
    // What a Player win, and what a Banker win, would add next to the three derived roads.
    std::optional<NextWin> PWin;
    std::optional<NextWin> BWin;
};

template<>
struct RecordFields<BeadPlateDataModel> : RecordDeclaration<BeadPlateDataModel> {
    static constexpr std::string_view name = "BeadPlateDataModel";
    static constexpr std::tuple members {
        field("BPMList", &BeadPlateDataModel::BPMList),
        field("BERList", &BeadPlateDataModel::BERList),
        field("SRList", &BeadPlateDataModel::SRList),
        field("CPList", &BeadPlateDataModel::CPList),
        field("PWin", &BeadPlateDataModel::PWin),
        field("BWin", &BeadPlateDataModel::BWin),
    };
};

static_assert(memberCount<BeadPlateDataModel>() == 6);

} // namespace punto
