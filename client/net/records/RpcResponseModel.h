#pragma once

#include "client/foundation/RecordFields.h"
#include "client/foundation/RecordJson.h"

#include <cstdint>

namespace punto {

// The envelope of every web RPC answer.
struct RpcResponseModel {
    // Name of the RPC answered; compared in lower case.
    NullableText Method;
    // True when the web service succeeded.
    bool Status = false;
    std::int32_t ActionCode = 0;
    // Message for the user, in English.
    NullableText Message;
    // The payload, whatever JSON the service sent (read it with readAny).
    JsonValue Data;
    // The same message in Korean.
    NullableText KorMessage;
};

template<>
struct RecordFields<RpcResponseModel> : RecordDeclaration<RpcResponseModel> {
    static constexpr std::string_view name = "RpcResponseModel";
    static constexpr std::tuple members {
        field("Method", &RpcResponseModel::Method),
        field("Status", &RpcResponseModel::Status),
        field("ActionCode", &RpcResponseModel::ActionCode),
        field("Message", &RpcResponseModel::Message),
        field("Data", &RpcResponseModel::Data),
        field("KorMessage", &RpcResponseModel::KorMessage),
    };
};

static_assert(memberCount<RpcResponseModel>() == 6);

} // namespace punto
