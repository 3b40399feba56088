/*
 * Describes one shop offer; RpcAnswer decodes "getshoplist" as a vector of these, empty when the
 * payload is null or unreadable.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One shop offer ("getshoplist" answers a list).
struct ShopListModel {
    NullableText TypeId;
    NullableText Type;
    NullableText SubType;
    NullableText PicUrl;
    NullableText Description;
    // Numeric, unlike Coin, which is text. It starts at 0, so a default-built offer looks the same
    // as one that costs nothing.
    double Cost = 0;
    NullableText Coin;
};

template<>
struct RecordFields<ShopListModel> : RecordDeclaration<ShopListModel> {
    static constexpr std::string_view name = "ShopListModel";
    static constexpr std::tuple members {
        field("TypeId", &ShopListModel::TypeId),
        field("Type", &ShopListModel::Type),
        field("SubType", &ShopListModel::SubType),
        field("PicUrl", &ShopListModel::PicUrl),
        field("Description", &ShopListModel::Description),
        field("Cost", &ShopListModel::Cost),
        field("Coin", &ShopListModel::Coin),
    };
};

static_assert(memberCount<ShopListModel>() == 7);

} // namespace punto
