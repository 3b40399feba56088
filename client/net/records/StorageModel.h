/*
 * Describes one item of the user's storage, with the id that later requests use to name it;
 * RpcAnswer decodes "getstoragelist" as a vector of these.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One stored item ("getstoragelist" answers a list).
struct StorageModel {
    NullableText SNo;
    // Sent back by "recievestorage" and "removestorage".
    NullableText StorageId;
    NullableText ItemName;
    NullableText DepositBonus;
    NullableText Price;
    NullableText TimeLeft;
    // The field name below repeats this spelling as a string, so correcting the member alone would
    // not change the name the record declares.
    bool IsRecieved = false;
};

template<>
struct RecordFields<StorageModel> : RecordDeclaration<StorageModel> {
    static constexpr std::string_view name = "StorageModel";
    static constexpr std::tuple members {
        field("SNo", &StorageModel::SNo),
        field("StorageId", &StorageModel::StorageId),
        field("ItemName", &StorageModel::ItemName),
        field("DepositBonus", &StorageModel::DepositBonus),
        field("Price", &StorageModel::Price),
        field("TimeLeft", &StorageModel::TimeLeft),
        field("IsRecieved", &StorageModel::IsRecieved),
    };
};

static_assert(memberCount<StorageModel>() == 7);

} // namespace punto
