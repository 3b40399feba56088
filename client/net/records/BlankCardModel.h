/*
 * Declares a record with a single list and its JSON key; each entry names its own hand, so one
 * list can serve both hands.
 */
#pragma once

#include "client/foundation/RecordFields.h"
#include "client/net/records/CardTodistributModel.h"

#include <optional>
#include <vector>

namespace punto {

// The face-down cards to deal (BLANK_CARD).
struct BlankCardModel {
    // In dealing order.
    std::optional<std::vector<CardTodistributModel>> CardDistributeModel;
};

template<>
struct RecordFields<BlankCardModel> : RecordDeclaration<BlankCardModel> {
    static constexpr std::string_view name = "BlankCardModel";
    // An absent list stays an empty optional, distinct from a list without cards, so test it
    // before use.
    static constexpr std::tuple members {
        field("CardDistributeModel", &BlankCardModel::CardDistributeModel),
    };
};

static_assert(memberCount<BlankCardModel>() == 1);

} // namespace punto
