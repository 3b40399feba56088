#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/RecordJson.h"

#include <cstdint>

namespace punto {

// The envelope of every web RPC request, sent as JSON text as the call's one parameter.
struct RpcRequestModel {
    // The RPC name.
    NullableText Method;
    std::int32_t ActionCode = 0;
    // The request body: an object of text values, or a record (see anyOf).
    JsonValue Data;
};

template<>
struct RecordFields<RpcRequestModel> : RecordDeclaration<RpcRequestModel> {
    static constexpr std::string_view name = "RpcRequestModel";
    static constexpr std::tuple members {
        field("Method", &RpcRequestModel::Method),
        field("ActionCode", &RpcRequestModel::ActionCode),
        field("Data", &RpcRequestModel::Data),
    };
};

static_assert(memberCount<RpcRequestModel>() == 3);

} // namespace punto
