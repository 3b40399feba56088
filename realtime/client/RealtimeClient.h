#pragma once

#include "realtime/client/CallbackQueue.h"
#include "realtime/client/WebSocketConnection.h"
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/ServerMessages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace realtime {

using protocol::Delivery;
using protocol::EventCaching;
using protocol::LeaveMode;
using protocol::MatchmakingMode;
using protocol::Receivers;
using protocol::RemoteCallTarget;
using protocol::ServerKind;

enum class ConnectionState {
    Disconnected,
    Connecting,    // opening the socket
    Connected,     // socket open, waiting for the service's welcome
    Ready,         // connected and ready: operations may be sent
    Disconnecting, // closing on the client's request
};

enum class DisconnectCause {
    None,
    ClientRequest,  // disconnect() was called
    ConnectFailed,  // the service could not be reached
    ServerClosed,   // the service closed the connection
    ConnectionLost, // the network dropped it
};

const char* disconnectCauseName(DisconnectCause cause);

struct ClientSettings {
    Endpoint endpoint;
    // Rooms are kept apart by game version: clients of different versions never meet.
    std::string gameVersion;
};

struct Player {
    int actor = 0;
    Json properties = Json::object();
    bool inactive = false;
};

struct RoomInfo {
    std::string name;
    TypedLobby lobby;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    int playerTtl = 0;
    int emptyRoomTtl = 0;
    Json properties = Json::object();
    std::vector<std::string> plugins;
    std::map<int, Player> players; // by actor number, inactive ones included
};

struct EventData {
    std::uint8_t code = 0;
    Json content;
    int sender = 0; // 0: the room's plugin
};

struct RemoteCallData {
    int sender = 0;
    int viewId = 0;
    std::string method;
    Json args = Json::array();
};

struct WebRpcAnswer {
    std::string name;
    ErrorCode returnCode = ErrorCode::Ok;
    std::string message;
    Json parameters = Json::object();

    // The answer text: the text under parameter key 0, when there is one.
    std::optional<std::string> answerText() const;
};

struct RaiseEventOptions {
    Delivery delivery = Delivery::Reliable;
    EventCaching caching = EventCaching::DoNotCache;
    bool encrypt = false;
    // Set: exactly these actors (0 is the room's plugin). Unset: `receivers`.
    std::optional<std::vector<int>> targetActors;
    Receivers receivers = Receivers::Others;
};

struct JoinRandomRoomParams {
    TypedLobby lobby;
    int expectedMaxPlayers = 0; // 0: any
    MatchmakingMode matchmaking = MatchmakingMode::FillRoom;
    Json expectedProperties = Json::object();
};

// The client of the realtime room service.
//
// The socket lives on an I/O thread of its own; everything it receives is queued, and
// the callbacks below run only inside dispatch(), which the game's frame loop calls on
// the main thread every frame. The state that the queries report (connection state,
// server kind, room) changes there too, so what game code sees always agrees with the
// callbacks it has had. Operations are called from the main thread; each returns false,
// sending nothing, when the client is not connected and ready (or not in a room, for
// room operations).
class RealtimeClient {
public:
    RealtimeClient();
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    // Callbacks, all run from dispatch().
    std::function<void()> onConnected;         // the socket is open
    std::function<void()> onConnectedToMaster; // connected and ready
    std::function<void(DisconnectCause)> onConnectionFailed;
    // After a drop inside a room, onLeftRoom comes first, in the same dispatch().
    std::function<void(DisconnectCause)> onDisconnected;
    std::function<void(const TypedLobby&)> onJoinedLobby;
    std::function<void(const TypedLobby&)> onLeftLobby;
    std::function<void(const RoomInfo&)> onCreatedRoom; // followed by onJoinedRoom
    std::function<void(const RoomInfo&)> onJoinedRoom;
    std::function<void(ErrorCode, const std::string&)> onJoinRoomFailed;
    std::function<void(ErrorCode, const std::string&)> onJoinRandomFailed;
    std::function<void()> onLeftRoom;
    std::function<void(const Player&)> onPlayerEnteredRoom;
    std::function<void(const Player&)> onPlayerDisconnected; // he keeps his slot for the player time-to-live
    std::function<void(const Player&)> onPlayerLeftRoom;     // for good
    // Actor 0 while the local player is in no room.
    std::function<void(int actor, const Json& changes)> onPlayerPropertiesChanged;
    std::function<void(const Json& changes)> onRoomPropertiesChanged;
    std::function<void(const EventData&)> onEvent;
    std::function<void(const RemoteCallData&)> onRemoteCall;
    std::function<void(const WebRpcAnswer&)> onWebRpcResponse;
    std::function<void(ErrorCode, const std::string&)> onError;

    // Runs the queued callbacks; returns how many messages and notices it handled.
    int dispatch();
    // Called on the connection's own thread each time it queues work for dispatch(), e.g. to
    // wake a frame loop that waits between frames. Set it before connect().
    void setWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }

    // Connection.
    bool connect(const ClientSettings& settings);
    // Connects again with the settings of the last connect().
    bool reconnect();
    void disconnect();
    // Drops the socket without a closing handshake, as a lost network would.
    void abortConnection();

    ConnectionState state() const { return state_; }
    bool isConnectedAndReady() const { return state_ == ConnectionState::Ready; }
    ServerKind serverKind() const { return serverKind_; }
    const std::string& connectionId() const { return connectionId_; }

    // Rooms and lobbies.
    bool joinLobby(const TypedLobby& lobby);
    bool leaveLobby();
    bool createRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
    bool joinRoom(const std::string& name);
    bool joinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
    bool joinRandomRoom(const JoinRandomRoomParams& params);
    // Takes back the slot this client held in the room before its connection dropped.
    bool rejoinRoom(const std::string& name);
    bool leaveRoom(LeaveMode mode = LeaveMode::ForGood);
    bool inRoom() const { return room_.has_value(); }
    const RoomInfo* currentRoom() const { return room_ ? &*room_ : nullptr; }
    int localActor() const { return localActor_; }

    // Players, events and calls.
    bool setLocalPlayerProperties(const Json& changes);
    const Json& localPlayerProperties() const { return localProperties_; }
    bool setRoomProperties(const Json& changes);
    bool raiseEvent(std::uint8_t code, const Json& content, const RaiseEventOptions& options = {});
    bool remoteCall(int viewId, const std::string& method, const Json& args,
                    RemoteCallTarget target = RemoteCallTarget::All);
    // `parameters` is posted as it is when it is a text, else as its JSON text.
    bool webRpc(const std::string& name, const Json& parameters);

private:
    bool sendWhenReady(const protocol::ClientMessage& message, const char* what);
    bool sendInRoom(const protocol::ClientMessage& message, const char* what);
    void onTransportOpen(std::uint64_t generation);
    void onTransportMessage(std::uint64_t generation, std::string text);
    void onTransportClose(std::uint64_t generation, TransportClose close);
    void apply(const protocol::ServerMessage& message);
    void enterRoom(const protocol::JoinedRoom& joined);

    CallbackQueue queue_;
    std::function<void()> wakeUp_;
    std::unique_ptr<WebSocketConnection> connection_;
    std::uint64_t generation_ = 0;
    std::optional<ClientSettings> settings_;
    ConnectionState state_ = ConnectionState::Disconnected;
    ServerKind serverKind_ = ServerKind::None;
    std::string connectionId_;
    std::uint32_t nextRequestId_ = 1;
    std::optional<RoomInfo> room_;
    int localActor_ = 0;
    Json localProperties_ = Json::object();
    std::map<std::string, std::string> rejoinTokens_; // by room name
};

} // namespace realtime
