#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/BetModel.h"

#include <optional>
#include <vector>

namespace punto {

// The bet state of each area after a player cleared his bets (CLEAR_BET_RESPONSE).
struct ClearBetResModel {
    std::optional<std::vector<BetModel>> PlayerBetResponseModels;
};

template<>
struct RecordFields<ClearBetResModel> : RecordDeclaration<ClearBetResModel> {
    static constexpr std::string_view name = "ClearBetResModel";
    static constexpr std::tuple members {
        field("PlayerBetResponseModels", &ClearBetResModel::PlayerBetResponseModels),
    };
};

static_assert(memberCount<ClearBetResModel>() == 1);

} // namespace punto
