/*
 * Describes one transaction line of the career history; HistoryData keeps these in TransList, and
 * every value is text.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One deposit or withdrawal request of the history.
struct TransactionData {
    NullableText RN;
    NullableText Amount;
    NullableText Status;
    NullableText RequestDate;
    NullableText KorRN;
    // RpcAnswer::decode replaces only the envelope's Message with its Korean text, so the choice
    // between Status and KorStatus is not made there.
    NullableText KorStatus;
};

template<>
struct RecordFields<TransactionData> : RecordDeclaration<TransactionData> {
    static constexpr std::string_view name = "TransactionData";
    static constexpr std::tuple members {
        field("RN", &TransactionData::RN),
        field("Amount", &TransactionData::Amount),
        field("Status", &TransactionData::Status),
        field("RequestDate", &TransactionData::RequestDate),
        field("KorRN", &TransactionData::KorRN),
        field("KorStatus", &TransactionData::KorStatus),
    };
};

static_assert(memberCount<TransactionData>() == 6);

} // namespace punto
