#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/UserType.h"
#include "client/net/records/CardModel.h"

#include <vector>

namespace punto {

// One hand's cards.
struct PlayerCardModel {
    punto::UserType UserType = punto::UserType::NONE;
    // Every card of the hand so far.
    std::vector<CardModel> Cards;
    // The card this event reveals. Its Card is none when the event reveals no single card;
    // the table then shows the whole Cards list.
    CardModel CurrentCards;
};

template<>
struct RecordFields<PlayerCardModel> : RecordDeclaration<PlayerCardModel> {
    static constexpr std::string_view name = "PlayerCardModel";
    static constexpr std::tuple members {
        property("UserType", &PlayerCardModel::UserType),
        field("Cards", &PlayerCardModel::Cards),
        field("CurrentCards", &PlayerCardModel::CurrentCards),
    };
};

static_assert(memberCount<PlayerCardModel>() == 3);

} // namespace punto
