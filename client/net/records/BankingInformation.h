/*
 * Declares a record of four nullable texts and the table that ties each JSON key to its member.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// Answer of "getbankinginformation".
struct BankingInformation {
    NullableText AHName;
    NullableText ACNo;
    NullableText BankName;
    NullableText Message;
};

template<>
struct RecordFields<BankingInformation> : RecordDeclaration<BankingInformation> {
    static constexpr std::string_view name = "BankingInformation";
    // The members share one type, so a key paired with the wrong member still compiles and fills
    // the wrong text.
    static constexpr std::tuple members {
        field("AHName", &BankingInformation::AHName),
        field("ACNo", &BankingInformation::ACNo),
        field("BankName", &BankingInformation::BankName),
        field("Message", &BankingInformation::Message),
    };
};

static_assert(memberCount<BankingInformation>() == 4);

} // namespace punto
