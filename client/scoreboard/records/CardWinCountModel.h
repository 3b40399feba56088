#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/UserType.h"
#include "client/scoreboard/records/WinnerData.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace punto {

// One result the way the bead plate and the big road draw it.
struct CardWinCountModel {
    bool isBankerPair = false;
    bool isPlayerPair = false;
    // Number shown inside the big road mark.
    std::int32_t count = 0;
    // The winning side; NONE when the server's result code was not one the roads know.
    punto::UserType UserType = punto::UserType::NONE;
};

template<>
struct RecordFields<CardWinCountModel> : RecordDeclaration<CardWinCountModel> {
    static constexpr std::string_view name = "CardWinCountModel";
    static constexpr std::tuple members {
        field("isBankerPair", &CardWinCountModel::isBankerPair),
        field("isPlayerPair", &CardWinCountModel::isPlayerPair),
        field("count", &CardWinCountModel::count),
        field("UserType", &CardWinCountModel::UserType),
    };
};

static_assert(memberCount<CardWinCountModel>() == 4);

// A road result turned into what the roads draw: "P" is PLAYER, "B" BANKER, "T" TIE (exact,
// case-sensitive) and anything else NONE; the mark number is `No` read as a decimal 32-bit
// integer, 0 when it is missing or does not read as one; the pair flags are copied.
CardWinCountModel cardWinCountOf(const WinnerData& winner);

// A decimal 32-bit integer with an optional sign, ASCII white space around it allowed; none
// for anything else, including numbers outside the 32-bit range.
std::optional<std::int32_t> readDecimalInt32(std::string_view text);

} // namespace punto
