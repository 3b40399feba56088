/*
 * Describes one lobby table entirely in text values; RpcAnswer decodes the "getlobbytables"
 * payload as a vector of these, and a null or unreadable payload gives an empty vector.
 */
#pragma once

#include "client/foundation/RecordFields.h"

namespace punto {

// One table of a league ("getlobbytables" answers a list).
struct LobbyGameTable {
    // Sent back as the TableId of "gettableinfo".
    NullableText Id;
    NullableText TableName;
    NullableText ActivePlayers;
    // Text, so convert it before comparing or sorting: as text, "1000" comes before "200".
    NullableText MinBuyIn;
    NullableText Blinds;
    NullableText GameMode;
    NullableText BeadPlate;
};

template<>
struct RecordFields<LobbyGameTable> : RecordDeclaration<LobbyGameTable> {
    static constexpr std::string_view name = "LobbyGameTable";
    static constexpr std::tuple members {
        field("Id", &LobbyGameTable::Id),
        field("TableName", &LobbyGameTable::TableName),
        field("ActivePlayers", &LobbyGameTable::ActivePlayers),
        field("MinBuyIn", &LobbyGameTable::MinBuyIn),
        field("Blinds", &LobbyGameTable::Blinds),
        field("GameMode", &LobbyGameTable::GameMode),
        field("BeadPlate", &LobbyGameTable::BeadPlate),
    };
};

// The build stops unless the count is 7, so a new member changes this number too.
static_assert(memberCount<LobbyGameTable>() == 7);

} // namespace punto
