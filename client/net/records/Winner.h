#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// One seated player's result of a finished round.
struct Winner {
    // Seat position at the server of the player.
    std::int32_t Pos = 0;
    NullableText UserId;
    NullableText PotIndex;
    // Above 0 a win, otherwise a loss.
    float WinChips = 0;
};

template<>
struct RecordFields<Winner> : RecordDeclaration<Winner> {
    static constexpr std::string_view name = "Winner";
    static constexpr std::tuple members {
        field("Pos", &Winner::Pos),
        field("UserId", &Winner::UserId),
        field("PotIndex", &Winner::PotIndex),
        field("WinChips", &Winner::WinChips),
    };
};

static_assert(memberCount<Winner>() == 4);

} // namespace punto
