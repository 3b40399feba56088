#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/UserType.h"

#include <cstdint>

namespace punto {

// A hand's total (CARD_COUNT).
struct CardCountModel {
    // PLAYER for the player's hand; any other value means the banker's hand.
    punto::UserType UserType = punto::UserType::NONE;
    std::int32_t Strength = 0;
    // The hand's total as shown.
    std::int32_t Taem = 0;
    // "Natural" marks a natural hand.
    NullableText HandType;
};

template<>
struct RecordFields<CardCountModel> : RecordDeclaration<CardCountModel> {
    static constexpr std::string_view name = "CardCountModel";
    static constexpr std::tuple members {
        field("UserType", &CardCountModel::UserType),
        field("Strength", &CardCountModel::Strength),
        field("Taem", &CardCountModel::Taem),
        field("HandType", &CardCountModel::HandType),
    };
};

static_assert(memberCount<CardCountModel>() == 4);

} // namespace punto
