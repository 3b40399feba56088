#pragma once

#include "client/foundation/Constants.h"
#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// One bet, or one player's bet state on an area: sent as PLAYER_BET, received as BET_RESPONSE,
// as the list of UPDATE_PLAYER_SCORE, and inside NEW_USER_GAME_UPDATE and CLEAR_BET_RESPONSE.
// The meaning of Chips depends on the event: 0 when sent, the amount animated onto the area in
// BET_RESPONSE, the player's new chip count in UPDATE_PLAYER_SCORE.
struct BetModel {
    // Seat position at the server of the betting player.
    std::int32_t Pos = 0;
    NullableText UserId;
    punto::BetType BetType = punto::BetType::NONE;
    // When sent: the value of the chosen chip.
    std::int64_t BetAmount = 0;
    std::int64_t Chips = 0;
    // NONE, or any number above BANKERPAIR, means no area. A bet that arrives without an
    // area stands for no area rather than for the area numbered 0.
    punto::BetOn BetOn = punto::BetOn::NONE;
    std::int64_t ScoreAfter = 0;
    // The betting player's own total on the area.
    std::int64_t TotalBetOnByMe = 0;
    // Everyone's total on the area.
    std::int64_t TotalBetOn = 0;
};

template<>
struct RecordFields<BetModel> : RecordDeclaration<BetModel> {
    static constexpr std::string_view name = "BetModel";
    static constexpr std::tuple members {
        field("Pos", &BetModel::Pos),
        field("UserId", &BetModel::UserId),
        field("BetType", &BetModel::BetType),
        field("BetAmount", &BetModel::BetAmount),
        field("Chips", &BetModel::Chips),
        field("BetOn", &BetModel::BetOn),
        field("ScoreAfter", &BetModel::ScoreAfter),
        field("TotalBetOnByMe", &BetModel::TotalBetOnByMe),
        field("TotalBetOn", &BetModel::TotalBetOn),
    };
};

static_assert(memberCount<BetModel>() == 9);

} // namespace punto
