#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace punto {

// The opening of a betting window (BET_COINS_LIST).
struct BetCoinList {
    // Values of the chips offered, in the order of the chip buttons.
    std::optional<std::vector<std::int32_t>> BetAmountList;
    // Length of the betting window in seconds.
    std::int32_t TimeForGameStart = 0;
    std::int32_t Round = 0;
};

template<>
struct RecordFields<BetCoinList> : RecordDeclaration<BetCoinList> {
    static constexpr std::string_view name = "BetCoinList";
    static constexpr std::tuple members {
        field("BetAmountList", &BetCoinList::BetAmountList),
        field("TimeForGameStart", &BetCoinList::TimeForGameStart),
        field("Round", &BetCoinList::Round),
    };
};

static_assert(memberCount<BetCoinList>() == 3);

} // namespace punto
