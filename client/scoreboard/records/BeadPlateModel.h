#pragma once

#include "client/foundation/RecordFields.h"
#include "client/scoreboard/records/WinnerData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace punto {

// One entry of the bead plate list: the results it holds, in order.
struct BeadPlateModel {
    // The server's index of the entry; the client draws in list order instead.
    std::int32_t Inx = 0;
    std::optional<std::vector<WinnerData>> WDList;
};

template<>
struct RecordFields<BeadPlateModel> : RecordDeclaration<BeadPlateModel> {
    static constexpr std::string_view name = "BeadPlateModel";
    static constexpr std::tuple members {
        field("Inx", &BeadPlateModel::Inx),
        field("WDList", &BeadPlateModel::WDList),
    };
};

static_assert(memberCount<BeadPlateModel>() == 2);

} // namespace punto
