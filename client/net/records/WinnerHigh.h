#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/RecordFields.h"

#include <optional>
#include <vector>

namespace punto {

// The areas to light up, built by the game event router from PairWins.
struct WinnerHigh {
    std::optional<std::vector<BetOn>> WinnerForHighLight;
};

template<>
struct RecordFields<WinnerHigh> : RecordDeclaration<WinnerHigh> {
    static constexpr std::string_view name = "WinnerHigh";
    static constexpr std::tuple members {
        field("WinnerForHighLight", &WinnerHigh::WinnerForHighLight),
    };
};

static_assert(memberCount<WinnerHigh>() == 1);

} // namespace punto
