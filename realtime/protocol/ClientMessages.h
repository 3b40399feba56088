#pragma once

#include "realtime/protocol/Json.h"
#include "realtime/protocol/RoomOptions.h"
#include "realtime/protocol/TypedLobby.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The messages a client sends to the service. Each is one JSON object per WebSocket
// frame with an "op" naming it and an optional request "id" that the answer echoes;
// realtime/protocol/README.md describes every field.
namespace realtime::protocol {

inline constexpr int ProtocolVersion = 1;

struct Hello {
    std::string gameVersion;
    int protocolVersion = ProtocolVersion;
};

struct JoinLobby {
    TypedLobby lobby;
};

struct LeaveLobby {};

struct SetPlayerProperties {
    Json properties = Json::object(); // null values remove a property
};

enum class JoinMode { CreateOnly, JoinOnly, JoinOrCreate };

// createRoom, joinRoom and joinOrCreateRoom.
struct EnterRoom {
    JoinMode mode = JoinMode::JoinOrCreate;
    std::string room;
    RoomOptions options;
    TypedLobby lobby;
    // The token a previous join of this room handed out; lets a dropped client take
    // his inactive slot back (empty when none).
    std::string rejoinToken;
};

enum class MatchmakingMode { FillRoom, Serial, Random };

struct JoinRandomRoom {
    TypedLobby lobby;
    int expectedMaxPlayers = 0; // 0 matches any limit
    MatchmakingMode matchmaking = MatchmakingMode::FillRoom;
    Json expectedProperties = Json::object();
    std::string sqlFilter; // must stay empty: filters are not supported
};

struct RejoinRoom {
    std::string room;
    std::string rejoinToken;
};

enum class LeaveMode { ForGood, BecomeInactive };

struct LeaveRoom {
    LeaveMode mode = LeaveMode::ForGood;
};

enum class EventCaching { DoNotCache, AddToRoomCache, RemoveFromRoomCache };
enum class Receivers { Others, All };
// The settings as a raiseEvent names them ("addToRoomCache", "all" ...); none for another name.
std::optional<EventCaching> eventCachingNamed(std::string_view name);
std::optional<Receivers> receiversNamed(std::string_view name);
enum class Delivery { Reliable, Unreliable };

struct RaiseEvent {
    std::uint8_t code = 0;
    Json content;
    Delivery delivery = Delivery::Reliable;
    EventCaching caching = EventCaching::DoNotCache;
    bool encrypt = false;
    // When set, the event goes to exactly these actors; actor 0 is the room's plugin.
    std::optional<std::vector<int>> targetActors;
    Receivers receivers = Receivers::Others; // used when no target actors are given
};

enum class RemoteCallTarget { All, Others };

struct RemoteCall {
    int viewId = 0;
    std::string method;
    Json args = Json::array();
    RemoteCallTarget target = RemoteCallTarget::All;
};

struct SetRoomProperties {
    Json properties = Json::object();
};

struct WebRpc {
    std::string name;
    Json parameters; // a text is posted as it is; any other value as its JSON text
};

struct Ping {
    std::int64_t time = 0;
};

using ClientMessage = std::variant<Hello, JoinLobby, LeaveLobby, SetPlayerProperties, EnterRoom, JoinRandomRoom,
                                   RejoinRoom, LeaveRoom, RaiseEvent, RemoteCall, SetRoomProperties, WebRpc, Ping>;

struct ClientEnvelope {
    std::optional<std::uint32_t> id;
    ClientMessage message;
};

// The "op" text of a message ("joinOrCreateRoom").
std::string_view operationName(const ClientMessage& message);

// Throws ProtocolError: MalformedMessage for text that is not a JSON object with a
// string "op", UnknownOperation for an unknown op, InvalidArgument for a bad field.
ClientEnvelope parseClientMessage(std::string_view text);
// The same, always through a JSON tree of the whole message. parseClientMessage reads the
// common raiseEvent without one (RaiseEventScanner.h) and gives what this gives.
ClientEnvelope parseClientMessageTree(std::string_view text);

Json toJson(const ClientMessage& message, std::optional<std::uint32_t> id = std::nullopt);
std::string serialize(const ClientMessage& message, std::optional<std::uint32_t> id = std::nullopt);

} // namespace realtime::protocol
