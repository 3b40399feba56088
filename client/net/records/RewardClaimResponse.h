#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// Answer of "collectloginreward".
struct RewardClaimResponse {
    // The user's chip balance after the claim.
    std::int32_t Chips = 0;
    NullableText Reward;
};

template<>
struct RecordFields<RewardClaimResponse> : RecordDeclaration<RewardClaimResponse> {
    static constexpr std::string_view name = "RewardClaimResponse";
    static constexpr std::tuple members {
        field("Chips", &RewardClaimResponse::Chips),
        field("Reward", &RewardClaimResponse::Reward),
    };
};

static_assert(memberCount<RewardClaimResponse>() == 2);

} // namespace punto
