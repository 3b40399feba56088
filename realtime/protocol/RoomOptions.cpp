/*
 * Converts room options to a JSON object and back under the same keys, so a field added to one
 * function belongs in the other too. Reading goes through FieldReader, which reports a bad field
 * under the caller's name for the object.
 */
#include "realtime/protocol/RoomOptions.h"

#include "realtime/protocol/FieldReader.h"

#include <climits>

namespace realtime {

Json toJson(const RoomOptions& options)
{
    return Json{
        {"plugins", options.plugins},
        {"playerTtl", options.playerTtl},
        {"emptyRoomTtl", options.emptyRoomTtl},
        {"cleanupCacheOnLeave", options.cleanupCacheOnLeave},
        {"maxPlayers", options.maxPlayers},
        {"isVisible", options.isVisible},
        {"isOpen", options.isOpen},
        {"customProperties", options.customProperties},
        {"lobbyProperties", options.lobbyProperties},
    };
}

RoomOptions roomOptionsFromJson(const Json& json, const std::string& what)
{
    protocol::FieldReader reader(json, what);
    // Each read is optional, so a key that is absent or null keeps the default set by RoomOptions.
    RoomOptions options;
    reader.read("plugins", options.plugins);
    reader.read("playerTtl", options.playerTtl, -1, INT_MAX);
    reader.read("emptyRoomTtl", options.emptyRoomTtl, 0, INT_MAX);
    reader.read("cleanupCacheOnLeave", options.cleanupCacheOnLeave);
    // Read as an int and range-checked before narrowing; cast directly to eight bits, 256 would
    // become 0.
    int maxPlayers = 0;
    reader.read("maxPlayers", maxPlayers, 0, 255);
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
    reader.read("isVisible", options.isVisible);
    reader.read("isOpen", options.isOpen);
    reader.readObject("customProperties", options.customProperties);
    reader.read("lobbyProperties", options.lobbyProperties);
    return options;
}

} // namespace realtime
