/*
 * Declares one reward entry, five nullable texts and a flag, together with the JSON keys it is
 * read and written by.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One daily reward ("getdailymission" answers a list).
struct DailyMissionModel {
    // Sent back by "collectloginreward".
    NullableText RewardId;
    // Kept as text like the other members, so code that needs a number must convert it and cope
    // with null.
    NullableText RewardValue;
    NullableText Reward;
    NullableText ItemType;
    NullableText PicUrl;
    // An entry without this key keeps the default and counts as not collected.
    bool IsCollected = false;
};

template<>
struct RecordFields<DailyMissionModel> : RecordDeclaration<DailyMissionModel> {
    static constexpr std::string_view name = "DailyMissionModel";
    static constexpr std::tuple members {
        field("RewardId", &DailyMissionModel::RewardId),
        field("RewardValue", &DailyMissionModel::RewardValue),
        field("Reward", &DailyMissionModel::Reward),
        field("ItemType", &DailyMissionModel::ItemType),
        field("PicUrl", &DailyMissionModel::PicUrl),
        field("IsCollected", &DailyMissionModel::IsCollected),
    };
};

static_assert(memberCount<DailyMissionModel>() == 6);

} // namespace punto
