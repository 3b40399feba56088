#pragma once

#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// An emoji sent to the table (EMOJI_SEND) or shown from one (EMOJI_RESPONSE).
struct EmojiSendModel {
    // Seat position at the server of the sender.
    std::int32_t FromUserPos = 0;
    // Not set by the client.
    NullableText ToUserId;
    // Name of the emoji picture.
    NullableText Emoji;
};

template<>
struct RecordFields<EmojiSendModel> : RecordDeclaration<EmojiSendModel> {
    static constexpr std::string_view name = "EmojiSendModel";
    static constexpr std::tuple members {
        field("FromUserPos", &EmojiSendModel::FromUserPos),
        field("ToUserId", &EmojiSendModel::ToUserId),
        field("Emoji", &EmojiSendModel::Emoji),
    };
};

static_assert(memberCount<EmojiSendModel>() == 3);

} // namespace punto
