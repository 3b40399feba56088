#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/RecordJson.h"

namespace punto {

// Answer of the plain HTTP maintenance and version request.
struct WsResponseModel {
    NullableText message;
    bool success = false;
    // Read as MaintenanceModelApi.
    JsonValue data;
};

template<>
struct RecordFields<WsResponseModel> : RecordDeclaration<WsResponseModel> {
    static constexpr std::string_view name = "WsResponseModel";
    static constexpr std::tuple members {
        field("message", &WsResponseModel::message),
        field("success", &WsResponseModel::success),
        field("data", &WsResponseModel::data),
    };
};

static_assert(memberCount<WsResponseModel>() == 3);

} // namespace punto
