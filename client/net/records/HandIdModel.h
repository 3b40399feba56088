#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// The id of the hand being played (HAND_ID).
struct HandIdModel {
    NullableText HandId;
};

template<>
struct RecordFields<HandIdModel> : RecordDeclaration<HandIdModel> {
    static constexpr std::string_view name = "HandIdModel";
    static constexpr std::tuple members {
        field("HandId", &HandIdModel::HandId),
    };
};

static_assert(memberCount<HandIdModel>() == 1);

} // namespace punto
