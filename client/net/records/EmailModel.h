/*
 * Declares a mail record and its JSON keys: an id, a date, a read flag and two sets of type,
 * subject and text.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One mail of the mailbox ("getemails" answers a list, "reademail" and "deleteemail" one).
struct EmailModel {
    NullableText EmailId;
    NullableText Type;
    NullableText EmailSubject;
    NullableText EmailBody;
    // Held as the text received; nothing here parses it or checks its format.
    NullableText Date;
    bool isRead = false;
    // Filled independently of Type, EmailSubject and EmailBody. Either set may be null, and this
    // record does not fall back from one to the other.
    NullableText KorType;
    NullableText KorSubject;
    NullableText KorMessage;
};

template<>
struct RecordFields<EmailModel> : RecordDeclaration<EmailModel> {
    static constexpr std::string_view name = "EmailModel";
    static constexpr std::tuple members {
        field("EmailId", &EmailModel::EmailId),
        field("Type", &EmailModel::Type),
        field("EmailSubject", &EmailModel::EmailSubject),
        field("EmailBody", &EmailModel::EmailBody),
        field("Date", &EmailModel::Date),
        field("isRead", &EmailModel::isRead),
        field("KorType", &EmailModel::KorType),
        field("KorSubject", &EmailModel::KorSubject),
        field("KorMessage", &EmailModel::KorMessage),
    };
};

static_assert(memberCount<EmailModel>() == 9);

} // namespace punto
