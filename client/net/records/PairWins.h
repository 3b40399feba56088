/*
 * Carries the winning pair areas as BetOn values, the input from which the game event router
 * builds a WinnerHigh.
 */
#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/RecordFields.h"

#include <optional>
#include <vector>

namespace punto {

// The pair areas that won (PAIR_WIN_LIST).
struct PairWins {
    // None and an empty list are different states; check for none first.
    std::optional<std::vector<BetOn>> PairWinList;
};

template<>
struct RecordFields<PairWins> : RecordDeclaration<PairWins> {
    static constexpr std::string_view name = "PairWins";
    static constexpr std::tuple members {
        field("PairWinList", &PairWins::PairWinList),
    };
};

static_assert(memberCount<PairWins>() == 1);

} // namespace punto
