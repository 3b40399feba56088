#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/RecordFields.h"

namespace punto {

// One winning area to light up (WINNER_HIGHLIGHT is a list of them).
struct WinnerHighLight {
    // A highlight that arrives without an area lights none.
    BetOn Winner = BetOn::NONE;
    // Amount paid on the area; drives the payout chip flight.
    float Amount = 0;
};

template<>
struct RecordFields<WinnerHighLight> : RecordDeclaration<WinnerHighLight> {
    static constexpr std::string_view name = "WinnerHighLight";
    static constexpr std::tuple members {
        field("Winner", &WinnerHighLight::Winner),
        field("Amount", &WinnerHighLight::Amount),
    };
};

static_assert(memberCount<WinnerHighLight>() == 2);

} // namespace punto
