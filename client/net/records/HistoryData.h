/*
 * Pairs the two halves of a player's career history, transactions and played hands, into the
 * payload that RpcAnswer decodes for "getcareerdata".
 */
#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/GameHistoryData.h"
#include "client/net/records/TransactionData.h"

#include <optional>
#include <vector>

namespace punto {

// Answer of "getcareerdata".
struct HistoryData {
    // Both lists are none after a null or unreadable payload, so test each optional before walking
    // it.
    std::optional<std::vector<TransactionData>> TransList;
    std::optional<std::vector<GameHistoryData>> GHList;
};

template<>
struct RecordFields<HistoryData> : RecordDeclaration<HistoryData> {
    static constexpr std::string_view name = "HistoryData";
    static constexpr std::tuple members {
        field("TransList", &HistoryData::TransList),
        field("GHList", &HistoryData::GHList),
    };
};

static_assert(memberCount<HistoryData>() == 2);

} // namespace punto
