#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One mark of a derived road (big eye road, small road, cockroach pig).
struct ColorData {
    // "R" red or "B" blue.
    NullableText Clr;
};

template<>
struct RecordFields<ColorData> : RecordDeclaration<ColorData> {
    static constexpr std::string_view name = "ColorData";
    static constexpr std::tuple members {
        field("Clr", &ColorData::Clr),
    };
};

static_assert(memberCount<ColorData>() == 1);

} // namespace punto
