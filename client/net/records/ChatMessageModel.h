/*
 * Declares a chat message as four nullable texts, sender, addressee and message, with the JSON key
 * of each.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// A table chat message (CHAT_RESPONSE).
struct ChatMessageModel {
    // The sender comes with both an id and a name, the addressee with an id only. Each may be
    // null, so check before showing it.
    NullableText FromUserId;
    NullableText FromName;
    NullableText ToUserId;
    NullableText Message;
};

template<>
struct RecordFields<ChatMessageModel> : RecordDeclaration<ChatMessageModel> {
    static constexpr std::string_view name = "ChatMessageModel";
    static constexpr std::tuple members {
        field("FromUserId", &ChatMessageModel::FromUserId),
        field("FromName", &ChatMessageModel::FromName),
        field("ToUserId", &ChatMessageModel::ToUserId),
        field("Message", &ChatMessageModel::Message),
    };
};

static_assert(memberCount<ChatMessageModel>() == 4);

} // namespace punto
