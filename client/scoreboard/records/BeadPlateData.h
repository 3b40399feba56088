#pragma once

#include "client/foundation/RecordFields.h"
#include "client/scoreboard/records/BeadPlateDataModel.h"

#include <optional>

namespace punto {

// The body of the road events BEAD_RESPONSE (a round ended) and NEW_USER_BEADPLATE (the
// whole shoe so far, for a player who joins during it).
//
// The member has the name of its type, as on the wire, so the type is named with its
// namespace inside the record.
struct BeadPlateData {
    std::optional<punto::BeadPlateDataModel> BeadPlateDataModel;
};

template<>
struct RecordFields<BeadPlateData> : RecordDeclaration<BeadPlateData> {
    static constexpr std::string_view name = "BeadPlateData";
    static constexpr std::tuple members {
        field("BeadPlateDataModel", &BeadPlateData::BeadPlateDataModel),
    };
};

static_assert(memberCount<BeadPlateData>() == 1);

} // namespace punto
