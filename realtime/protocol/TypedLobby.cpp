/*
 * Converts lobbies to and from a JSON object with a name and a kind, refusing a name or kind
 * outside the allowed values.
 */
#include "realtime/protocol/TypedLobby.h"

#include "realtime/protocol/FieldReader.h"

namespace realtime {

const char* lobbyKindName(LobbyKind kind)
{
    switch (kind) {
    case LobbyKind::Default: return "default";
    case LobbyKind::Sql: return "sql";
    case LobbyKind::Async: return "async";
    }
    return "default";
}

Json toJson(const TypedLobby& lobby)
{
    return Json{{"name", lobby.name}, {"kind", lobbyKindName(lobby.kind)}};
}

TypedLobby typedLobbyFromJson(const Json& json, const std::string& what)
{
    protocol::FieldReader reader(json, what);
    TypedLobby lobby;
    reader.read("name", lobby.name);
    if (lobby.name.size() > 128)
        reader.fail("name", "must be at most 128 characters");
    // Starting value for an object that gives no kind. The comparison below is exact, so "SQL" is
    // refused, and the names must stay those lobbyKindName writes.
    std::string kind = "default";
    reader.read("kind", kind);
    if (kind == "default")
        lobby.kind = LobbyKind::Default;
    else if (kind == "sql")
        lobby.kind = LobbyKind::Sql;
    else if (kind == "async")
        lobby.kind = LobbyKind::Async;
    else
        reader.fail("kind", "must be \"default\", \"sql\" or \"async\"");
    return lobby;
}

} // namespace realtime
