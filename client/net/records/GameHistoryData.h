#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One played hand of the history.
struct GameHistoryData {
    NullableText BetAmount;
    // The area as text, not the BetOn enumeration.
    NullableText BetOn;
    NullableText Winning;
    NullableText HandId;
    NullableText WinReason;
};

template<>
struct RecordFields<GameHistoryData> : RecordDeclaration<GameHistoryData> {
    static constexpr std::string_view name = "GameHistoryData";
    static constexpr std::tuple members {
        field("BetAmount", &GameHistoryData::BetAmount),
        field("BetOn", &GameHistoryData::BetOn),
        field("Winning", &GameHistoryData::Winning),
        field("HandId", &GameHistoryData::HandId),
        field("WinReason", &GameHistoryData::WinReason),
    };
};

static_assert(memberCount<GameHistoryData>() == 5);

} // namespace punto
