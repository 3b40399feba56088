#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// A server notice (FLASH_MESSAGE), in English and in Korean.
struct MsgModel {
    NullableText Msg;
    NullableText MsgType;
    // Shown instead of Msg when the language is Korean.
    NullableText KoreMsg;
};

template<>
struct RecordFields<MsgModel> : RecordDeclaration<MsgModel> {
    static constexpr std::string_view name = "MsgModel";
    static constexpr std::tuple members {
        field("Msg", &MsgModel::Msg),
        field("MsgType", &MsgModel::MsgType),
        property("KoreMsg", &MsgModel::KoreMsg),
    };
};

static_assert(memberCount<MsgModel>() == 3);

} // namespace punto
