#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// A level reached and its bonus: PLAYER_RANK (a list), COLLECT_LEVEL (sent back unchanged),
// COLLECT_LEVEL_RESPONSE, and the web RPCs "getuserlevel" and "collectuserlevel". Every member
// is a text property and starts as empty text.
struct LevelArrive {
    NullableText UserId = "";
    NullableText Level = "";
    // The bonus amount.
    NullableText LevelBonus = "";
    // Id of the level record.
    NullableText LevelId = "";
    NullableText PreviousLevel = "";
    NullableText CurrentLevel = "";
};

template<>
struct RecordFields<LevelArrive> : RecordDeclaration<LevelArrive> {
    static constexpr std::string_view name = "LevelArrive";
    static constexpr std::tuple members {
        property("UserId", &LevelArrive::UserId),
        property("Level", &LevelArrive::Level),
        property("LevelBonus", &LevelArrive::LevelBonus),
        property("LevelId", &LevelArrive::LevelId),
        property("PreviousLevel", &LevelArrive::PreviousLevel),
        property("CurrentLevel", &LevelArrive::CurrentLevel),
    };
};

static_assert(memberCount<LevelArrive>() == 6);

} // namespace punto
