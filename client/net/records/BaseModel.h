#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Answer of the plain HTTP information-page requests.
struct BaseModel {
    bool status = false;
    NullableText message;
    // The page text.
    NullableText data;
};

template<>
struct RecordFields<BaseModel> : RecordDeclaration<BaseModel> {
    static constexpr std::string_view name = "BaseModel";
    static constexpr std::tuple members {
        field("status", &BaseModel::status),
        field("message", &BaseModel::message),
        field("data", &BaseModel::data),
    };
};

static_assert(memberCount<BaseModel>() == 3);

} // namespace punto
