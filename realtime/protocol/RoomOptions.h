#pragma once

#include "realtime/protocol/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace realtime {

// The options a room is created with. Joining an existing room ignores them, except
// that a non-empty plugin list must name the room's own plugin.
struct RoomOptions {
    // Names of server plugins (PluginRegistry); a room runs at most one.
    std::vector<std::string> plugins;
    // How long a dropped or inactive actor keeps its slot, in milliseconds;
    // 0 removes him at once, -1 keeps the slot as long as the room lives.
    int playerTtl = 0;
    // How long a room with no active actor is kept, in milliseconds.
    int emptyRoomTtl = 0;
    // Remove an actor's cached events when he leaves for good.
    bool cleanupCacheOnLeave = true;
    // Player limit, one byte on the wire; 0 means no limit. Inactive actors count.
    std::uint8_t maxPlayers = 0;
    bool isVisible = true;
    bool isOpen = true;
    Json customProperties = Json::object();
    // Names of custom properties that random matchmaking may filter on.
    std::vector<std::string> lobbyProperties;
};

Json toJson(const RoomOptions& options);
// Throws ProtocolError(InvalidArgument) naming the wrong field.
RoomOptions roomOptionsFromJson(const Json& json, const std::string& what);

} // namespace realtime
