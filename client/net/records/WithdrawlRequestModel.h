/*
 * Gives the deposit and withdrawal requests one shared body of amount, account holder and bank
 * details, all of it text.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Body of both "createwithdrawlinformation" and "createdepositinformation".
struct WithdrawlRequestModel {
    // As typed.
    NullableText Amount;
    NullableText UserId;
    NullableText AccountHolderName;
    NullableText BankName;
    NullableText Account;
    NullableText Mobile;
    // Withdrawal only. Never logged, like Register.Password.
    NullableText WithdrawlPassword;
};

template<>
struct RecordFields<WithdrawlRequestModel> : RecordDeclaration<WithdrawlRequestModel> {
    static constexpr std::string_view name = "WithdrawlRequestModel";
    // WithdrawlPassword is listed like any other field, so code that walks this list to print a
    // record reaches it too and must leave it out.
    static constexpr std::tuple members {
        field("Amount", &WithdrawlRequestModel::Amount),
        field("UserId", &WithdrawlRequestModel::UserId),
        field("AccountHolderName", &WithdrawlRequestModel::AccountHolderName),
        field("BankName", &WithdrawlRequestModel::BankName),
        field("Account", &WithdrawlRequestModel::Account),
        field("Mobile", &WithdrawlRequestModel::Mobile),
        field("WithdrawlPassword", &WithdrawlRequestModel::WithdrawlPassword),
    };
};

// A member added for one of the two requests becomes part of the other's body type as well, and
// this count has to follow.
static_assert(memberCount<WithdrawlRequestModel>() == 7);

} // namespace punto
