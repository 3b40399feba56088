/*
 * Declares a record of one flag and four nullable texts, with the JSON key of each.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// The Data of a "forgetpassword" answer.
struct ForgotModel {
    // Stays false when the answer lacks the key, so a missing status reads the same as a negative
    // one.
    bool IsStatus = false;
    NullableText Msg;
    NullableText KorMsg;
    NullableText CEmail;
    NullableText CPhone;
};

template<>
struct RecordFields<ForgotModel> : RecordDeclaration<ForgotModel> {
    static constexpr std::string_view name = "ForgotModel";
    static constexpr std::tuple members {
        field("IsStatus", &ForgotModel::IsStatus),
        field("Msg", &ForgotModel::Msg),
        field("KorMsg", &ForgotModel::KorMsg),
        field("CEmail", &ForgotModel::CEmail),
        field("CPhone", &ForgotModel::CPhone),
    };
};

static_assert(memberCount<ForgotModel>() == 5);

} // namespace punto
