/*
 * Holds one table's description as plain data and lists the same members by name for the record
 * helpers, which work from that list and not from the struct. A member therefore has to be
 * declared in both places, and a changed name or type also changes which members Util::CopyTo
 * pairs with another record.
 */
#pragma once

#include "client/foundation/Decimal.h"
#include "client/foundation/RecordFields.h"

#include <cstdint>

namespace punto {

// One table's description, as the web RPCs and the TABLE_INFO game event bring it and as the
// room property "TableInfo" carries it.
struct TableInfo {
    NullableText LobbyName;
    NullableText TableId;
    NullableText RoomName;
    NullableText Plugin;
    std::int32_t PlayerTTL = 0;
    std::int32_t RoomTTL = 0;
    NullableText Game;
    NullableText GameMode;
    NullableText GameType;
    NullableText TableName;
    std::int32_t MaxPlayer = 0;
    std::int32_t ActivePlayer = 0;
    std::int32_t ActionTime = 0;
    // These amounts are 64-bit. Util::CopyTo needs the same type on both sides, so a 32-bit
    // MinBlind in another record would be skipped without an error.
    std::int64_t MinBlind = 0;
    std::int64_t MaxBlind = 0;
    std::int64_t MinBuyIn = 0;
    std::int64_t MaxBuyIn = 0;
    std::int32_t AutoStartMinPlayer = 0;
    std::int32_t Rake = 0;
    Decimal Cap = 0;
    bool IsTableStarted = false;
    double TableLife = 0;
    // This and GameCardCount start above zero, so a default-built record does not read as all
    // zeros.
    std::int64_t HandId = 1;
    std::int32_t GameCardCount = 2;
    std::int32_t MinStack = 0;
    bool IsCallTime = false;
    double CallTime = 0;
    bool IsTableAutoStart = false;
    // Properties: not part of the engine-style text published as the room property.
    bool IsTableDisband = false;
    bool IsTableAutoExtend = false;
    // Listed below with field(), as is AutoExtendCount, unlike the two flags above, which use
    // property().
    std::int32_t AutoExtendLimit = 0;
    std::int32_t AutoExtendCount = 0;
};

// Each text name is a literal of its own, so renaming a struct member leaves the name in the list
// unchanged.
template<>
struct RecordFields<TableInfo> : RecordDeclaration<TableInfo> {
    static constexpr std::string_view name = "TableInfo";
    static constexpr std::tuple members {
        field("LobbyName", &TableInfo::LobbyName),
        field("TableId", &TableInfo::TableId),
        field("RoomName", &TableInfo::RoomName),
        field("Plugin", &TableInfo::Plugin),
        field("PlayerTTL", &TableInfo::PlayerTTL),
        field("RoomTTL", &TableInfo::RoomTTL),
        field("Game", &TableInfo::Game),
        field("GameMode", &TableInfo::GameMode),
        field("GameType", &TableInfo::GameType),
        field("TableName", &TableInfo::TableName),
        field("MaxPlayer", &TableInfo::MaxPlayer),
        field("ActivePlayer", &TableInfo::ActivePlayer),
        field("ActionTime", &TableInfo::ActionTime),
        field("MinBlind", &TableInfo::MinBlind),
        field("MaxBlind", &TableInfo::MaxBlind),
        field("MinBuyIn", &TableInfo::MinBuyIn),
        field("MaxBuyIn", &TableInfo::MaxBuyIn),
        field("AutoStartMinPlayer", &TableInfo::AutoStartMinPlayer),
        field("Rake", &TableInfo::Rake),
        field("Cap", &TableInfo::Cap),
        field("IsTableStarted", &TableInfo::IsTableStarted),
        field("TableLife", &TableInfo::TableLife),
        field("HandId", &TableInfo::HandId),
        field("GameCardCount", &TableInfo::GameCardCount),
        field("MinStack", &TableInfo::MinStack),
        field("IsCallTime", &TableInfo::IsCallTime),
        field("CallTime", &TableInfo::CallTime),
        field("IsTableAutoStart", &TableInfo::IsTableAutoStart),
        property("IsTableDisband", &TableInfo::IsTableDisband),
        property("IsTableAutoExtend", &TableInfo::IsTableAutoExtend),
        field("AutoExtendLimit", &TableInfo::AutoExtendLimit),
        field("AutoExtendCount", &TableInfo::AutoExtendCount),
    };
};

// Stops the build when the list grows or shrinks without this number: 30 field() and 2 property()
// entries make 32. A member added to the struct alone is not noticed here.
static_assert(memberCount<TableInfo>() == 32);

} // namespace punto
