#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// One card of a hand.
struct CardModel {
    // Place of the card in its hand: 0, 1 or 2.
    std::int32_t Index = 0;
    // The server's card code, which also names the card's picture.
    NullableText Card;
};

template<>
struct RecordFields<CardModel> : RecordDeclaration<CardModel> {
    static constexpr std::string_view name = "CardModel";
    static constexpr std::tuple members {
        field("Index", &CardModel::Index),
        field("Card", &CardModel::Card),
    };
};

static_assert(memberCount<CardModel>() == 2);

} // namespace punto
