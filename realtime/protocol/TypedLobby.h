#pragma once

#include "realtime/protocol/Json.h"

#include <string>

namespace realtime {

// How a lobby matches rooms. Every kind matches by player limit and by expected room
// properties; the SQL kind only marks that its rooms are matched by their lobby
// properties (no SQL text is parsed by this service).
enum class LobbyKind { Default, Sql, Async };

// A lobby is named and typed: two lobbies of the same name and different kinds are
// different lobbies. The empty name is the default lobby.
struct TypedLobby {
    std::string name;
    LobbyKind kind = LobbyKind::Default;

    bool operator==(const TypedLobby&) const = default;
    bool operator<(const TypedLobby& other) const
    {
        return name != other.name ? name < other.name : kind < other.kind;
    }
};

const char* lobbyKindName(LobbyKind kind);
Json toJson(const TypedLobby& lobby);
// Throws ProtocolError(InvalidArgument) when the object is not a lobby; `what` names it.
TypedLobby typedLobbyFromJson(const Json& json, const std::string& what);

} // namespace realtime
