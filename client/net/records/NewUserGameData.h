#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/BetModel.h"
#include "client/net/records/PlayerCardListModel.h"

#include <optional>
#include <vector>

namespace punto {

// The state of the running round for a client that has just joined
// (NEW_USER_GAME_UPDATE).
struct NewUserGameData {
    // The bets placed so far, replayed as bet responses.
    std::optional<std::vector<BetModel>> PlayerBetList;
    // The cards revealed so far, replayed as one NEW_CARD.
    std::optional<PlayerCardListModel> Cards;
};

template<>
struct RecordFields<NewUserGameData> : RecordDeclaration<NewUserGameData> {
    static constexpr std::string_view name = "NewUserGameData";
    static constexpr std::tuple members {
        field("PlayerBetList", &NewUserGameData::PlayerBetList),
        field("Cards", &NewUserGameData::Cards),
    };
};

static_assert(memberCount<NewUserGameData>() == 2);

} // namespace punto
