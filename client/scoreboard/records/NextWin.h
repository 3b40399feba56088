#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// The colours the three derived roads would gain next if one side won the coming round.
struct NextWin {
    // Big eye road colour: "R" red, anything else blue.
    NullableText BERR;
    // Small road colour.
    NullableText SRR;
    // Cockroach pig colour.
    NullableText CPR;
};

template<>
struct RecordFields<NextWin> : RecordDeclaration<NextWin> {
    static constexpr std::string_view name = "NextWin";
    static constexpr std::tuple members {
        field("BERR", &NextWin::BERR),
        field("SRR", &NextWin::SRR),
        field("CPR", &NextWin::CPR),
    };
};

static_assert(memberCount<NextWin>() == 3);

} // namespace punto
