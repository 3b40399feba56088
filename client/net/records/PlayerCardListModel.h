#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/PlayerCardModel.h"

#include <vector>

namespace punto {

// Revealed cards (NEW_CARD, and inside NEW_USER_GAME_UPDATE).
struct PlayerCardListModel {
    bool IsDealtCard = false;
    bool IsThirdCard = false;
    // One entry per hand; empty, never none, when the server leaves it out.
    std::vector<PlayerCardModel> CardList;
};

template<>
struct RecordFields<PlayerCardListModel> : RecordDeclaration<PlayerCardListModel> {
    static constexpr std::string_view name = "PlayerCardListModel";
    static constexpr std::tuple members {
        field("IsDealtCard", &PlayerCardListModel::IsDealtCard),
        field("IsThirdCard", &PlayerCardListModel::IsThirdCard),
        property("CardList", &PlayerCardListModel::CardList),
    };
};

static_assert(memberCount<PlayerCardListModel>() == 3);

} // namespace punto
