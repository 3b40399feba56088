#pragma once

#include "client/foundation/RecordFields.h"
#include "client/scoreboard/records/ColorData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace punto {

// One entry of a derived road list; the three derived roads (big eye road, small road,
// cockroach pig) all use this shape.
struct BigEyeRoad {
    // The server's index of the entry; the client draws in list order instead.
    std::int32_t Inx = 0;
    std::optional<std::vector<ColorData>> ClrList;
};

template<>
struct RecordFields<BigEyeRoad> : RecordDeclaration<BigEyeRoad> {
    static constexpr std::string_view name = "BigEyeRoad";
    static constexpr std::tuple members {
        field("Inx", &BigEyeRoad::Inx),
        field("ClrList", &BigEyeRoad::ClrList),
    };
};

static_assert(memberCount<BigEyeRoad>() == 2);

} // namespace punto
