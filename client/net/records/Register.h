#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Body of "createuserprofile", for both a sign-in and a new account.
struct Register {
    // "Login" for a sign-in, "UserId" for a new account.
    NullableText RegistrationType;
    NullableText ProfilePic;
    NullableText UserName;
    NullableText NickName;
    // As typed. Never logged: the web RPC channel leaves it out of its log lines.
    NullableText Password;
    NullableText FacebookId;
    NullableText Email;
    NullableText DeviceId;
    NullableText DeviceToken;
    NullableText DeviceType;
    NullableText MobileNo;
    NullableText AfflicationCode;
};

template<>
struct RecordFields<Register> : RecordDeclaration<Register> {
    static constexpr std::string_view name = "Register";
    static constexpr std::tuple members {
        field("RegistrationType", &Register::RegistrationType),
        field("ProfilePic", &Register::ProfilePic),
        field("UserName", &Register::UserName),
        field("NickName", &Register::NickName),
        field("Password", &Register::Password),
        field("FacebookId", &Register::FacebookId),
        field("Email", &Register::Email),
        field("DeviceId", &Register::DeviceId),
        field("DeviceToken", &Register::DeviceToken),
        field("DeviceType", &Register::DeviceType),
        field("MobileNo", &Register::MobileNo),
        field("AfflicationCode", &Register::AfflicationCode),
    };
};

static_assert(memberCount<Register>() == 12);

} // namespace punto
