/*
 * Turns the application's calls into protocol messages for a WebSocket, and the socket's reports
 * into client state and callbacks. The socket's handlers only queue their work; dispatch() runs
 * it, so the connection state, the room and the callbacks belong to the thread that calls
 * dispatch(), and nothing here locks them. A session goes from connect() through the transport
 * opening to the service's Welcome, and only then do requests leave. Requests do not change the
 * room or the properties themselves: those follow the service's messages, which apply() handles.
 */
#include "realtime/client/RealtimeClient.h"

#include <spdlog/spdlog.h>

namespace realtime {

namespace {

// Inherits the call operator of each lambda given to it, so that std::visit can pick one by
// message type.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, whose types cannot be written out.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

template <class Callback, class... Args> void call(const Callback& callback, Args&&... args)
{
    // The application may leave a callback unset; it is then skipped.
    if (callback)
        callback(std::forward<Args>(args)...);
}

// Applies a property change at the top level only: null removes a key, and a nested object
// replaces the old one whole. For example {"a":1,"b":{"x":1}} changed by {"a":null,"b":{"y":2}}
// becomes {"b":{"y":2}}.
void merge(Json& target, const Json& changes)
{
    // Properties may start out as null or another non-object, which could not take keys.
    if (!target.is_object())
        target = Json::object();
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            target.erase(key);
        else
            target[key] = value;
    }
}

} // namespace

const char* disconnectCauseName(DisconnectCause cause)
{
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientRequest: return "ClientRequest";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::ServerClosed: return "ServerClosed";
    case DisconnectCause::ConnectionLost: return "ConnectionLost";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new cause lacks a name.
    return "None";
}

std::optional<std::string> WebRpcAnswer::answerText() const
{
    // A missing "0" and one that is no string both give nullopt, so a caller can tell them from an
    // empty answer.
    auto it = parameters.find("0");
    if (it == parameters.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

RealtimeClient::RealtimeClient() = default;

RealtimeClient::~RealtimeClient()
{
    // The I/O thread pushes into the queue: it stops before the queue goes.
    connection_.reset();
}

int RealtimeClient::dispatch()
{
    return queue_.drain();
}

bool RealtimeClient::connect(const ClientSettings& settings)
{
    // Disconnecting is refused too: after disconnect(), a new connect() works only once dispatch()
    // has run the old connection's close report.
    if (state_ != ConnectionState::Disconnected) {
        spdlog::info("realtime client: connect ignored, the client is not disconnected");
        return false;
    }
    settings_ = settings;
    connection_.reset();
    // Each connection's reports carry the number current at its start. A report still queued from
    // connection 1 when connection 2 starts holds 1, no longer equals generation_, and is dropped.
    std::uint64_t generation = ++generation_;
    WebSocketConnection::Handlers handlers;
    auto queue = [this](std::function<void()> callback) {
        queue_.push(std::move(callback));
        // Runs on the thread that reported, after the push, so whoever is woken finds the work
        // already queued.
        if (wakeUp_)
            wakeUp_();
    };
    handlers.onOpen = [queue, this, generation] { queue([this, generation] { onTransportOpen(generation); }); };
    handlers.onMessage = [queue, this, generation](std::string text) {
        queue([this, generation, text = std::move(text)]() mutable { onTransportMessage(generation, std::move(text)); });
    };
    handlers.onClose = [queue, this, generation](TransportClose close) {
        queue([this, generation, close = std::move(close)]() mutable { onTransportClose(generation, std::move(close)); });
    };
    connection_ = WebSocketConnection::create(std::move(handlers));
    state_ = ConnectionState::Connecting;
    serverKind_ = ServerKind::None;
    // The hello leaves as soon as the socket opens, not a frame later when onTransportOpen runs.
    connection_->open(settings.endpoint, protocol::serialize(protocol::Hello{settings.gameVersion, protocol::ProtocolVersion}));
    return true;
}

bool RealtimeClient::reconnect()
{
    if (!settings_)
        return false;
    // Passes settings_ to connect() by reference, which then assigns it to itself; the endpoint
    // and version stay as they were.
    return connect(*settings_);
}

void RealtimeClient::disconnect()
{
    if (!connection_ || state_ == ConnectionState::Disconnected || state_ == ConnectionState::Disconnecting)
        return;
    // Set before closing, so that onTransportClose() can tell a requested end from a loss. The
    // room and the connection stay until that report is dispatched.
    state_ = ConnectionState::Disconnecting;
    connection_->close();
}

void RealtimeClient::abortConnection()
{
    // Unlike disconnect(), this leaves state_ alone and also works while a close is under way. The
    // cause reported later then depends on the earlier state and on who the transport says closed.
    if (connection_ && state_ != ConnectionState::Disconnected)
        connection_->abort();
}

void RealtimeClient::onTransportOpen(std::uint64_t generation)
{
    // The open report may still be queued when disconnect() is called; the state check keeps it
    // from turning Disconnecting back into Connected.
    if (generation != generation_ || state_ != ConnectionState::Connecting)
        return;
    state_ = ConnectionState::Connected;
    call(onConnected);
}

void RealtimeClient::onTransportMessage(std::uint64_t generation, std::string text)
{
    if (generation != generation_)
        return;
    // The envelope needs some value before the try block, and a Pong is one that apply() ignores.
    protocol::ServerEnvelope envelope{std::nullopt, protocol::Pong{}};
    try {
        envelope = protocol::parseServerMessage(text);
    } catch (const ProtocolError& error) {
        // One unreadable message costs only itself, and the connection goes on. Other exception
        // types are not caught here and leave through dispatch().
        spdlog::warn("realtime client: ignored a message it cannot read: {}", error.what());
        return;
    }
    apply(envelope.message);
}

void RealtimeClient::onTransportClose(std::uint64_t generation, TransportClose close)
{
    if (generation != generation_)
        return;
    // Kept because the cause below depends on the state before the close. The fields are reset
    // before any callback runs, so a callback sees Disconnected and may call connect() at once.
    ConnectionState previous = state_;
    state_ = ConnectionState::Disconnected;
    serverKind_ = ServerKind::None;
    connectionId_.clear();
    // The connection's thread has finished its work; it goes now, on the main thread.
    connection_.reset();
    // An attempt that fails reports only onConnectionFailed. If the application cancelled it with
    // disconnect(), it goes on below and ends as ClientRequest through onDisconnected.
    if (close.stage == TransportClose::Stage::Connecting && previous != ConnectionState::Disconnecting) {
        spdlog::info("realtime client: connection failed: {}", close.reason);
        call(onConnectionFailed, DisconnectCause::ConnectFailed);
        return;
    }
    DisconnectCause cause = DisconnectCause::ConnectionLost;
    // A request by the application wins over the transport's account: if the server closes just
    // after disconnect(), the cause is still ClientRequest.
    if (previous == ConnectionState::Disconnecting || close.initiator == TransportClose::Initiator::Client)
        cause = DisconnectCause::ClientRequest;
    else if (close.initiator == TransportClose::Initiator::Server)
        cause = DisconnectCause::ServerClosed;
    spdlog::info("realtime client: disconnected ({}): {}", disconnectCauseName(cause), close.reason);
    bool wasInRoom = room_.has_value();
    room_.reset();
    localActor_ = 0;
    // Both reports of one loss run in this same dispatch(), left room first.
    if (wasInRoom)
        call(onLeftRoom);
    call(onDisconnected, cause);
}

bool RealtimeClient::sendWhenReady(const protocol::ClientMessage& message, const char* what)
{
    // An open socket is not enough: Ready comes with the Welcome. True means the message was
    // handed to the connection, not that the service agreed; a refusal arrives later as a message
    // of its own.
    if (state_ != ConnectionState::Ready || !connection_) {
        spdlog::info("realtime client: {} needs a ready connection", what);
        return false;
    }
    connection_->send(protocol::serialize(message, nextRequestId_++));
    return true;
}

bool RealtimeClient::sendInRoom(const protocol::ClientMessage& message, const char* what)
{
    // The room stays set until LeftRoom or a close is dispatched, so requests made right after
    // leaveRoom() still pass this check.
    if (!room_) {
        spdlog::info("realtime client: {} needs a room", what);
        return false;
    }
    return sendWhenReady(message, what);
}

bool RealtimeClient::joinLobby(const TypedLobby& lobby)
{
    return sendWhenReady(protocol::JoinLobby{lobby}, "joinLobby");
}

bool RealtimeClient::leaveLobby()
{
    return sendWhenReady(protocol::LeaveLobby{}, "leaveLobby");
}

bool RealtimeClient::createRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby)
{
    // The last field, the rejoin token, stays empty, since a room about to be created has no
    // earlier slot to reclaim.
    return sendWhenReady(protocol::EnterRoom{protocol::JoinMode::CreateOnly, name, options, lobby, {}}, "createRoom");
}

bool RealtimeClient::joinRoom(const std::string& name)
{
    // Tokens are kept by room name and outlive a disconnect. Without one the request carries an
    // empty string.
    auto token = rejoinTokens_.find(name);
    return sendWhenReady(protocol::EnterRoom{protocol::JoinMode::JoinOnly, name, {}, {},
                                             token == rejoinTokens_.end() ? std::string() : token->second},
                         "joinRoom");
}

bool RealtimeClient::joinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby)
{
    // A client that dropped out of this room gets its old slot back.
    auto token = rejoinTokens_.find(name);
    return sendWhenReady(protocol::EnterRoom{protocol::JoinMode::JoinOrCreate, name, options, lobby,
                                             token == rejoinTokens_.end() ? std::string() : token->second},
                         "joinOrCreateRoom");
}

bool RealtimeClient::joinRandomRoom(const JoinRandomRoomParams& params)
{
    protocol::JoinRandomRoom message;
    message.lobby = params.lobby;
    message.expectedMaxPlayers = params.expectedMaxPlayers;
    message.matchmaking = params.matchmaking;
    message.expectedProperties = params.expectedProperties;
    return sendWhenReady(message, "joinRandomRoom");
}

bool RealtimeClient::rejoinRoom(const std::string& name)
{
    auto token = rejoinTokens_.find(name);
    // An unknown room is not refused here: the request leaves with an empty token and the service
    // decides.
    return sendWhenReady(protocol::RejoinRoom{name, token == rejoinTokens_.end() ? std::string() : token->second},
                         "rejoinRoom");
}

bool RealtimeClient::leaveRoom(LeaveMode mode)
{
    return sendInRoom(protocol::LeaveRoom{mode}, "leaveRoom");
}

bool RealtimeClient::setLocalPlayerProperties(const Json& changes)
{
    // Needs no room, so properties can be set before joining one. The local copy changes only when
    // PlayerPropertiesChanged comes in.
    if (!changes.is_object())
        return false;
    return sendWhenReady(protocol::SetPlayerProperties{changes}, "setLocalPlayerProperties");
}

bool RealtimeClient::setRoomProperties(const Json& changes)
{
    if (!changes.is_object())
        return false;
    return sendInRoom(protocol::SetRoomProperties{changes}, "setRoomProperties");
}

bool RealtimeClient::raiseEvent(std::uint8_t code, const Json& content, const RaiseEventOptions& options)
{
    protocol::RaiseEvent message;
    message.code = code;
    message.content = content;
    message.delivery = options.delivery;
    message.caching = options.caching;
    message.encrypt = options.encrypt;
    message.targetActors = options.targetActors;
    message.receivers = options.receivers;
    return sendInRoom(message, "raiseEvent");
}

bool RealtimeClient::remoteCall(int viewId, const std::string& method, const Json& args, RemoteCallTarget target)
{
    // The arguments travel as an array: 5 is sent as [5] and an object as a list of one, while
    // [1,2] goes as it is.
    return sendInRoom(protocol::RemoteCall{viewId, method, args.is_array() ? args : Json::array({args}), target},
                      "remoteCall");
}

bool RealtimeClient::webRpc(const std::string& name, const Json& parameters)
{
    return sendWhenReady(protocol::WebRpc{name, parameters}, "webRpc");
}

void RealtimeClient::enterRoom(const protocol::JoinedRoom& joined)
{
    RoomInfo room;
    room.name = joined.room;
    room.lobby = joined.lobby;
    room.maxPlayers = joined.maxPlayers;
    room.isOpen = joined.isOpen;
    room.isVisible = joined.isVisible;
    room.playerTtl = joined.playerTtl;
    room.emptyRoomTtl = joined.emptyRoomTtl;
    room.properties = joined.roomProperties;
    room.plugins = joined.plugins;
    // Keyed by actor number, which the later join, leave and property messages use to find the
    // player.
    for (const auto& actor : joined.actors)
        room.players[actor.actor] = Player{actor.actor, actor.properties, actor.inactive};
    // Replaces the former room whole, so no players or properties carry over from it.
    room_ = std::move(room);
    localActor_ = joined.actor;
    serverKind_ = joined.serverKind;
    // An empty token leaves the one remembered for this room in place.
    if (!joined.rejoinToken.empty())
        rejoinTokens_[joined.room] = joined.rejoinToken;
    // The room and local actor are already set, so both callbacks can use them. A creator gets
    // both, created first.
    if (joined.created)
        call(onCreatedRoom, *room_);
    call(onJoinedRoom, *room_);
}

void RealtimeClient::apply(const protocol::ServerMessage& message)
{
    // There is no catch-all handler, so a message type added to the variant without one here fails
    // to compile.
    std::visit(
        Overloaded{
            [&](const protocol::Welcome& welcome) {
                // Ignores a repeated Welcome, and one that arrives after disconnect(), which would
                // otherwise make the client Ready again.
                if (state_ != ConnectionState::Connected)
                    return;
                state_ = ConnectionState::Ready;
                serverKind_ = welcome.serverKind;
                connectionId_ = welcome.connectionId;
                call(onConnectedToMaster);
            },
            [&](const protocol::ErrorNotice& error) {
                spdlog::info("realtime client: the service refused {}: {} ({})",
                             error.requestOp.empty() ? std::string("a message") : error.requestOp, error.message,
                             errorCodeName(error.code));
                call(onError, error.code, error.message);
            },
            [&](const protocol::JoinedLobby& joined) { call(onJoinedLobby, joined.lobby); },
            [&](const protocol::LeftLobby& left) { call(onLeftLobby, left.lobby); },
            [&](const protocol::JoinedRoom& joined) { enterRoom(joined); },
            [&](const protocol::JoinFailed& failed) {
                if (failed.kind == protocol::JoinFailureKind::Random)
                    call(onJoinRandomFailed, failed.code, failed.message);
                else
                    call(onJoinRoomFailed, failed.code, failed.message);
            },
            [&](const protocol::LeftRoom& left) {
                // With no room there is nothing to leave, so a repeated notice does not call
                // onLeftRoom twice. The connection stays Ready.
                if (!room_)
                    return;
                room_.reset();
                localActor_ = 0;
                serverKind_ = left.serverKind;
                call(onLeftRoom);
            },
            [&](const protocol::ActorJoined& joined) {
                if (!room_)
                    return;
                Player player{joined.actor.actor, joined.actor.properties, false};
                // Overwrites an existing entry, so an actor kept as inactive becomes active again
                // when it returns.
                room_->players[player.actor] = player;
                call(onPlayerEnteredRoom, player);
            },
            [&](const protocol::ActorLeft& left) {
                if (!room_)
                    return;
                auto it = room_->players.find(left.actor);
                // A copy, because the entry may be erased before the callback reads it. An actor
                // not in the list is still reported, with its number and empty properties.
                Player player = it != room_->players.end() ? it->second : Player{left.actor, Json::object(), false};
                // An inactive actor keeps its entry and can return; any other is removed. If actor
                // 3 drops out and later leaves for good, onPlayerDisconnected comes first and
                // onPlayerLeftRoom second.
                if (left.inactive) {
                    player.inactive = true;
                    room_->players[left.actor] = player;
                    call(onPlayerDisconnected, player);
                } else {
                    room_->players.erase(left.actor);
                    call(onPlayerLeftRoom, player);
                }
            },
            [&](const protocol::EventNotice& event) {
                call(onEvent, EventData{event.code, event.content, event.sender});
            },
            [&](const protocol::RemoteCallNotice& remote) {
                call(onRemoteCall, RemoteCallData{remote.sender, remote.viewId, remote.method, remote.args});
            },
            [&](const protocol::PlayerPropertiesChanged& changed) {
                // Actor 0 also means the local player, whose localActor_ is 0 outside a room. With
                // localActor_ 3, a change for 3 updates both localProperties_ and the room's
                // entry, and one for 5 only the room's.
                if (changed.actor == 0 || changed.actor == localActor_)
                    merge(localProperties_, changed.properties);
                if (room_) {
                    auto it = room_->players.find(changed.actor);
                    if (it != room_->players.end())
                        merge(it->second.properties, changed.properties);
                }
                // Passes on only what changed, after the merge; a null value there marks a removed
                // key.
                call(onPlayerPropertiesChanged, changed.actor, changed.properties);
            },
            [&](const protocol::RoomPropertiesChanged& changed) {
                if (room_)
                    merge(room_->properties, changed.properties);
                call(onRoomPropertiesChanged, changed.properties);
            },
            [&](const protocol::WebRpcResponse& response) {
                call(onWebRpcResponse, WebRpcAnswer{response.name, response.returnCode, response.message,
                                                    response.parameters});
            },
            [&](const protocol::Pong&) {},
        },
        message);
}

} // namespace realtime
