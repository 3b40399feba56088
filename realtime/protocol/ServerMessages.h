#pragma once

#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/Json.h"
#include "realtime/protocol/TypedLobby.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The messages the service sends to a client: answers to requests (echoing the
// request "id") and notices it sends on its own (no "id").
namespace realtime::protocol {

// Which role of the service a connection is talking to: the master role while
// outside rooms (matchmaking, lobbies, web RPCs), the game role inside a room.
// One process plays both; the client still reports the role.
enum class ServerKind { None, Master, Game };

const char* serverKindName(ServerKind kind);

struct Welcome {
    int protocolVersion = 1;
    std::string connectionId;
    ServerKind serverKind = ServerKind::Master;
};

struct ErrorNotice {
    ErrorCode code = ErrorCode::InternalError;
    std::string message;
    std::string requestOp; // the op of the request that failed, when known
};

struct JoinedLobby {
    TypedLobby lobby;
};

struct LeftLobby {
    TypedLobby lobby;
};

struct ActorState {
    int actor = 0;
    Json properties = Json::object();
    bool inactive = false;
};

struct JoinedRoom {
    std::string room;
    int actor = 0;
    bool created = false;
    bool rejoined = false;
    std::string rejoinToken;
    std::vector<ActorState> actors; // every actor of the room, this one included
    Json roomProperties = Json::object();
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    int playerTtl = 0;
    int emptyRoomTtl = 0;
    TypedLobby lobby;
    std::vector<std::string> plugins;
    ServerKind serverKind = ServerKind::Game;
};

enum class JoinFailureKind { Room, Random };

struct JoinFailed {
    JoinFailureKind kind = JoinFailureKind::Room;
    ErrorCode code = ErrorCode::RoomNotFound;
    std::string message;
};

struct LeftRoom {
    std::string room;
    ServerKind serverKind = ServerKind::Master;
};

struct ActorJoined {
    ActorState actor;
    bool rejoined = false;
};

// Another actor left: `inactive` is true when he keeps his slot (he dropped or left
// as inactive) and may rejoin within the player time-to-live.
struct ActorLeft {
    int actor = 0;
    bool inactive = false;
};

struct EventNotice {
    std::uint8_t code = 0;
    Json content;
    int sender = 0; // 0 when the room's plugin sent it
};

struct RemoteCallNotice {
    int sender = 0;
    int viewId = 0;
    std::string method;
    Json args = Json::array();
};

struct PlayerPropertiesChanged {
    int actor = 0; // 0 while the player is in no room
    Json properties = Json::object();
};

struct RoomPropertiesChanged {
    int sender = 0; // 0 when the room's plugin set them
    Json properties = Json::object();
};

// The answer to a web RPC, or an answer the service pushes on its own ("n_logout",
// "n_gamemaintanance"). The answer text sits under the parameter key "0".
struct WebRpcResponse {
    std::string name;
    ErrorCode returnCode = ErrorCode::Ok;
    std::string message;
    Json parameters = Json::object();
};

struct Pong {
    std::int64_t time = 0;
    std::int64_t serverTime = 0;
};

using ServerMessage = std::variant<Welcome, ErrorNotice, JoinedLobby, LeftLobby, JoinedRoom, JoinFailed, LeftRoom,
                                   ActorJoined, ActorLeft, EventNotice, RemoteCallNotice, PlayerPropertiesChanged,
                                   RoomPropertiesChanged, WebRpcResponse, Pong>;

struct ServerEnvelope {
    std::optional<std::uint32_t> id;
    ServerMessage message;
};

std::string_view operationName(const ServerMessage& message);
Json toJson(const ServerMessage& message, std::optional<std::uint32_t> id = std::nullopt);
std::string serialize(const ServerMessage& message, std::optional<std::uint32_t> id = std::nullopt);
// Throws ProtocolError like parseClientMessage.
ServerEnvelope parseServerMessage(std::string_view text);

} // namespace realtime::protocol
