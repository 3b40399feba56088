#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/UserType.h"

#include <cstdint>

namespace punto {

// One face-down card to deal.
struct CardTodistributModel {
    // The hand it goes to (BANKER or PLAYER).
    punto::UserType UserType = punto::UserType::NONE;
    // Place of the card in that hand: 0, 1 or 2.
    std::int32_t Index = 0;
    NullableText Card;
};

template<>
struct RecordFields<CardTodistributModel> : RecordDeclaration<CardTodistributModel> {
    static constexpr std::string_view name = "CardTodistributModel";
    static constexpr std::tuple members {
        field("UserType", &CardTodistributModel::UserType),
        field("Index", &CardTodistributModel::Index),
        field("Card", &CardTodistributModel::Card),
    };
};

static_assert(memberCount<CardTodistributModel>() == 3);

} // namespace punto
