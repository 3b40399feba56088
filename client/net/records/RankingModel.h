/*
 * Describes one ranking line in a single record for two routes, the game event and the web RPC;
 * for the RPC, RpcAnswer decodes a vector of these.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One line of a ranking: RANKING_RESPONSE (a list) and the web RPC "getrankinglist".
struct RankingModel {
    NullableText Rank;
    NullableText UserId;
    NullableText Level;
    NullableText NickName;
    NullableText Accumulated;
    // Starts as empty text while the other members start as none, so a check for none does not
    // detect a LiveStatus that was not filled in.
    NullableText LiveStatus = "";
    NullableText WinRate;
    NullableText ProfilePic;
};

template<>
struct RecordFields<RankingModel> : RecordDeclaration<RankingModel> {
    static constexpr std::string_view name = "RankingModel";
    static constexpr std::tuple members {
        field("Rank", &RankingModel::Rank),
        field("UserId", &RankingModel::UserId),
        field("Level", &RankingModel::Level),
        field("NickName", &RankingModel::NickName),
        field("Accumulated", &RankingModel::Accumulated),
        field("LiveStatus", &RankingModel::LiveStatus),
        field("WinRate", &RankingModel::WinRate),
        field("ProfilePic", &RankingModel::ProfilePic),
    };
};

static_assert(memberCount<RankingModel>() == 8);

} // namespace punto
