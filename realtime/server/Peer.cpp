/*
 * Carries one client connection from its first message to its close. onText limits, parses and
 * dispatches each message, and turns what a handler throws into an error answer. Requests that
 * enter a room may first move the connection to the room's thread, so their work can finish after
 * the handler has returned. Web RPC answers arrive on a worker thread and are posted back to the
 * connection's. The connection's state is its room and actor number, its lobby, its player
 * properties and its user; the user alone has a mutex, because other threads read and change it.
 */
#include "realtime/server/Peer.h"

#include "realtime/server/Room.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace realtime {

namespace {

SharedFrame encode(const protocol::ServerMessage& message, std::optional<std::uint32_t> id)
{
    return OutgoingFrame::text(protocol::serialize(message, id));
}

// A closed room can stay listed for a moment, so being found in the directory does not mean that
// it can be joined.
bool isAbsent(const std::shared_ptr<Room>& room)
{
    return !room || room->isClosed();
}

// Joins several lambdas into one object for std::visit, which picks the call operator by message
// type. The using line brings all the operators into one overload set; without it the call would
// be ambiguous. A message type with no lambda fails to compile.
template <class... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

// Both limiters get the same rate and burst, but refusals_ is asked only about messages that
// rateLimiter_ has already refused. A short excess therefore costs the client messages, and a
// lasting one costs it the connection.
Peer::Peer(ServerContext& context, std::shared_ptr<PeerLink> link, std::string connectionId)
    : context_(context), link_(std::move(link)), connectionId_(std::move(connectionId)),
      rateLimiter_(context.limits.messagesPerSecond, context.limits.messageBurst),
      refusals_(context.limits.messagesPerSecond, context.limits.messageBurst)
{
}

void Peer::deliver(const SharedFrame& frame, protocol::Delivery delivery)
{
    if (!closed_)
        link_->send(frame, delivery);
}

void Peer::send(const protocol::ServerMessage& message, std::optional<std::uint32_t> id)
{
    deliver(encode(message, id), protocol::Delivery::Reliable);
}

// Carries no request id, since no request led to it. The text sits under the key "0", the same
// shape completeWebRpc gives a relayed body.
void Peer::pushAnswer(const std::string& name, const std::string& answerText)
{
    protocol::WebRpcResponse response;
    response.name = name;
    response.parameters = Json{{"0", answerText}};
    link_->send(encode(response, std::nullopt), protocol::Delivery::Reliable);
}

// Returns a copy taken under the lock, because a web RPC worker may replace user_ at the same
// time.
std::string Peer::signedInUser() const
{
    std::lock_guard lock(userMutex_);
    return user_;
}

// Called by the peer that has just taken over the user, possibly from another thread. If this
// connection has changed user in the meantime, the notice no longer concerns it and nothing
// happens. The lock is let go before the answer is pushed, so it is not held while sending.
void Peer::signedInElsewhere(const std::string& user)
{
    {
        std::lock_guard lock(userMutex_);
        if (user_ != user)
            return;
        user_.clear();
    }
    spdlog::info("connection {}: its user signed in on another connection", connectionId_);
    if (context_.answers) {
        PushedAnswer answer = context_.answers->signedInElsewhere();
        pushAnswer(answer.name, answer.text);
    }
}

// The rate limit comes before parsing, so a refused message costs no parse. Errors before the
// envelope is parsed go out without an id, since none is known yet; later ones carry the request's
// id and operation name.
void Peer::onText(std::string_view text)
{
    if (closed_)
        return;
    auto now = context_.scheduler.now();
    if (!rateLimiter_.allow(now)) {
        // One error per run of refused messages, so that a flood is not answered
        // with a flood; a client that keeps on flooding is cut off.
        if (++rateLimitedInARow_ == 1)
            fail(ErrorCode::RateLimited, "too many messages; this one was dropped", {}, std::nullopt);
        if (!refusals_.allow(now)) {
            spdlog::warn("connection {} ({}): closed for flooding", connectionId_, link_->remoteAddress());
            link_->close("rate limit exceeded");
        }
        return;
    }
    // An accepted message ends the run, so the next refusal is reported to the client again.
    rateLimitedInARow_ = 0;

    // LeaveLobby only fills the variable until parsing succeeds; when parsing fails, the function
    // returns before handling it.
    protocol::ClientEnvelope envelope{std::nullopt, protocol::LeaveLobby{}};
    try {
        envelope = protocol::parseClientMessage(text);
    } catch (const ProtocolError& error) {
        spdlog::info("connection {}: refused a message ({}): {}", connectionId_, errorCodeName(error.code()),
                     error.what());
        fail(error.code(), error.what(), {}, std::nullopt);
        countProtocolError();
        return;
    }
    std::string_view op = protocol::operationName(envelope.message);
    try {
        handle(envelope);
    } catch (const ProtocolError& error) {
        spdlog::info("connection {}: {} refused ({}): {}", connectionId_, op, errorCodeName(error.code()),
                     error.what());
        fail(error.code(), error.what(), op, envelope.id);
        // Only malformed requests and messages before hello count towards the limit. Refusals that
        // depend on state, such as NotInRoom or AlreadyInRoom, can happen to a well-behaved client
        // and do not.
        if (error.code() == ErrorCode::InvalidArgument || error.code() == ErrorCode::NotReady)
            countProtocolError();
    } catch (const std::exception& error) {
        spdlog::error("connection {}: {} failed: {}", connectionId_, op, error.what());
        // The client gets a general text; the exception's own words stay in the log.
        fail(ErrorCode::InternalError, "the server could not carry out the request", op, envelope.id);
    }
}

// Needs a shared_ptr to own the peer already, so it cannot run from the constructor. The timer
// holds a weak pointer and so does not keep a finished connection alive.
void Peer::startHelloDeadline()
{
    std::weak_ptr<Peer> weak = shared_from_this();
    helloDeadline_ = context_.scheduler.schedule(context_.limits.helloTimeout, [weak] {
        auto peer = weak.lock();
        if (!peer)
            return;
        peer->link_->post([peer] {
            // Checked on the connection's thread, since a hello may have been handled between the
            // timer firing and this task running.
            if (peer->ready_ || peer->closed_)
                return;
            spdlog::info("connection {} ({}): closed, no hello within {} ms", peer->connectionId_,
                         peer->link_->remoteAddress(), peer->context_.limits.helloTimeout.count());
            peer->link_->close("no hello within " + std::to_string(peer->context_.limits.helloTimeout.count()) +
                               " ms");
        });
    });
}

// The exchange lets only the first call through, so the room, the sign-in and the connection entry
// are each released once. closed_ is set before the room is told, so deliver drops whatever the
// room still sends to this peer.
void Peer::onClosed()
{
    if (closed_.exchange(true))
        return;
    context_.scheduler.cancel(helloDeadline_);
    if (room_) {
        room_->drop(actor_);
        room_.reset();
    }
    std::string user = signedInUser();
    if (!user.empty())
        context_.signIns.signOut(user, this);
    context_.connections.remove(connectionId_);
    spdlog::debug("connection {} closed", connectionId_);
}

void Peer::fail(ErrorCode code, const std::string& message, std::string_view op, std::optional<std::uint32_t> id)
{
    send(protocol::ErrorNotice{code, message, std::string(op)}, id);
}

// The count runs over the whole connection and good messages do not reset it. With a limit of 3,
// the third bad message closes the connection.
void Peer::countProtocolError()
{
    if (++protocolErrors_ >= context_.limits.maxProtocolErrors) {
        spdlog::warn("connection {} ({}): closed after {} bad messages", connectionId_, link_->remoteAddress(),
                     protocolErrors_);
        link_->close("too many bad messages");
    }
}

// The reference is good only while room_ keeps the room alive, so callers must finish with it
// before resetting room_. The exception thrown here becomes the client's error answer.
Room& Peer::requireRoom(std::string_view op)
{
    if (!room_)
        throw ProtocolError(ErrorCode::NotInRoom, std::string(op) + " needs a room, and this connection is in none");
    return *room_;
}

void Peer::handle(const protocol::ClientEnvelope& envelope)
{
    const auto id = envelope.id;
    if (!ready_ && !std::holds_alternative<protocol::Hello>(envelope.message))
        throw ProtocolError(ErrorCode::NotReady, "the first message must be \"hello\"");
    std::visit(
        Overloaded{
            [&](const protocol::Hello& message) { handleHello(message, id); },
            [&](const protocol::JoinLobby& message) {
                if (room_)
                    throw ProtocolError(ErrorCode::AlreadyInRoom, "leave the room before joining a lobby");
                lobby_ = message.lobby;
                send(protocol::JoinedLobby{message.lobby}, id);
            },
            [&](const protocol::LeaveLobby&) {
                if (!lobby_)
                    throw ProtocolError(ErrorCode::InvalidArgument, "this connection is in no lobby");
                // Copied before the reset, because the answer names the lobby that was left.
                TypedLobby left = *lobby_;
                lobby_.reset();
                send(protocol::LeftLobby{left}, id);
            },
            [&](const protocol::SetPlayerProperties& message) {
                // The room decides first: if it refuses, the throw leaves localProperties_ as it
                // was.
                if (room_) {
                    ErrorCode code = room_->setActorProperties(actor_, message.properties, id);
                    if (code != ErrorCode::Ok)
                        throw ProtocolError(code, "the player properties were refused (at most " +
                                                      std::to_string(context_.limits.maxPropertyKeys) + " keys)");
                }
                // The change is merged into a copy, so going over the key limit changes nothing
                // here. A null removes its key: {"a":1,"b":2} changed by {"a":null,"c":3} becomes
                // {"b":2,"c":3}.
                Json merged = localProperties_;
                for (const auto& [key, value] : message.properties.items()) {
                    if (value.is_null())
                        merged.erase(key);
                    else
                        merged[key] = value;
                }
                if (merged.size() > context_.limits.maxPropertyKeys)
                    throw ProtocolError(ErrorCode::InvalidArgument, "too many player properties");
                localProperties_ = std::move(merged);
                // Outside a room the player is his own audience: he still hears of
                // the change, as actor 0.
                if (!room_)
                    send(protocol::PlayerPropertiesChanged{0, message.properties}, id);
            },
            [&](const protocol::EnterRoom& message) { handleEnterRoom(message, id); },
            [&](const protocol::JoinRandomRoom& message) { handleJoinRandom(message, id); },
            [&](const protocol::RejoinRoom& message) { handleRejoin(message, id); },
            [&](const protocol::LeaveRoom& message) {
                Room& room = requireRoom("leaveRoom");
                // The room takes the request id, as nothing is answered here. It must be called
                // before room_ and actor_ are reset, since it needs both.
                room.leave(actor_, message.mode, id);
                room_.reset();
                actor_ = 0;
            },
            [&](const protocol::RaiseEvent& message) { requireRoom("raiseEvent").raiseEvent(actor_, message); },
            [&](const protocol::RemoteCall& message) { requireRoom("rpc").remoteCall(actor_, message); },
            [&](const protocol::SetRoomProperties& message) {
                ErrorCode code = requireRoom("setRoomProperties").setRoomPropertiesFrom(actor_, message.properties);
                if (code != ErrorCode::Ok)
                    throw ProtocolError(code, "the room properties were refused");
            },
            [&](const protocol::WebRpc& message) { handleWebRpc(message, id); },
            [&](const protocol::Ping& message) {
                auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch());
                send(protocol::Pong{message.time, now.count()}, id);
            },
        },
        envelope.message);
}

// Both checks come before any change, so after a refused version the deadline still runs and the
// client may send another hello. Each refusal counts as a protocol error.
void Peer::handleHello(const protocol::Hello& hello, std::optional<std::uint32_t> id)
{
    if (ready_)
        throw ProtocolError(ErrorCode::InvalidArgument, "\"hello\" was already answered");
    if (hello.protocolVersion != protocol::ProtocolVersion)
        throw ProtocolError(ErrorCode::InvalidArgument,
                            "protocol " + std::to_string(hello.protocolVersion) + " is not spoken here (1 is)");
    ready_ = true;
    context_.scheduler.cancel(helloDeadline_);
    gameVersion_ = hello.gameVersion;
    spdlog::debug("connection {} ({}): hello, game version \"{}\"", connectionId_, link_->remoteAddress(),
                  gameVersion_);
    send(protocol::Welcome{protocol::ProtocolVersion, connectionId_, protocol::ServerKind::Master}, id);
}

// Called when the join is about to happen, so it takes the user and the properties as they are at
// that moment, after any change of thread. The const cast is needed because shared_from_this gives
// a pointer to const in a const method, while the room takes a mutable member.
JoinRequest Peer::joinRequest(EntryKind kind, std::optional<std::uint32_t> id, std::string rejoinToken) const
{
    JoinRequest request;
    request.kind = kind;
    request.member = std::static_pointer_cast<RoomMember>(std::const_pointer_cast<Peer>(shared_from_this()));
    request.requestId = id;
    request.userId = signedInUser();
    request.properties = localProperties_;
    request.rejoinToken = std::move(rejoinToken);
    return request;
}

void Peer::leaveLobbyForRoom()
{
    // Entering a room leaves the lobby, as the client expects.
    if (lobby_) {
        send(protocol::LeftLobby{*lobby_});
        lobby_.reset();
    }
}

// Records the room and the actor number together, and only on success. On false the peer is still
// in no room, and the caller may try another or report the failure.
bool Peer::enterJoined(const std::shared_ptr<Room>& room, const JoinOutcome& outcome)
{
    if (outcome.code != ErrorCode::Ok)
        return false;
    room_ = room;
    actor_ = outcome.actor;
    return true;
}

// The work may run before this returns or later, so callers leave nothing to do after it and the
// work holds its own copies. When it runs at once, its exceptions pass through to the caller. On a
// move, the captured self keeps the peer alive for work that captured a bare this, and op is
// copied because the view may not last.
void Peer::onRoomThread(const std::shared_ptr<Room>& room, std::string_view op, std::optional<std::uint32_t> id,
                        std::function<void()> work)
{
    if (room->thread() == link_->thread()) {
        work();
        return;
    }
    // The connection moves to the room's thread first; until it is there, the client's
    // next messages wait. What the work throws is answered as it would be in onText.
    link_->moveTo(room->thread(), [self = shared_from_this(), op = std::string(op), id, work = std::move(work)] {
        // The client may go away during the move; no room was joined yet, so there is nothing to
        // undo.
        if (self->closed_)
            return;
        try {
            work();
        } catch (const ProtocolError& error) {
            self->fail(error.code(), error.what(), op, id);
        } catch (const std::exception& error) {
            spdlog::error("connection {}: {} failed: {}", self->connectionId_, op, error.what());
            self->fail(ErrorCode::InternalError, "the server could not carry out the request", op, id);
        }
    });
}

void Peer::handleEnterRoom(const protocol::EnterRoom& request, std::optional<std::uint32_t> id)
{
    if (room_) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Room, ErrorCode::AlreadyInRoom, "leave the room first"},
             id);
        return;
    }
    enterRoom(request, id, 0);
}

void Peer::enterRoom(const protocol::EnterRoom& request, std::optional<std::uint32_t> id, int attempt)
{
    // A room is created on the caller's thread: when this request is about to create
    // one, the connection first moves to the thread with the fewest rooms. Whoever
    // creates the room first, the others find it and join it on its own thread.
    std::shared_ptr<const void> claim; // held until the room is created or found
    // JoinOnly cannot create a room, so it skips the move. An empty name cannot refer to an
    // existing room, so it is not looked up.
    if (attempt == 0 && request.mode != protocol::JoinMode::JoinOnly &&
        (request.room.empty() || isAbsent(context_.directory.find(gameVersion_, request.room)))) {
        int quietest = 0;
        claim = context_.directory.claimQuietestThread(link_->thread(), quietest);
        if (quietest != link_->thread()) {
            // The lambda holds a copy of the claim, so the new room stays counted while the
            // connection moves. With two threads at 3 rooms each, one claim makes the first 4, and
            // the next request goes to the second.
            link_->moveTo(quietest, [self = shared_from_this(), request, id, claim] {
                if (!self->closed_)
                    self->createOrEnter(request, id);
            });
            return;
        }
    }
    createOrEnter(request, id, attempt);
}

// Runs at most twice for a request, as attempt 0 and then 1. The directory finds or creates the
// room here, but the join itself runs on the room's thread, and the room's state may change
// between the two.
void Peer::createOrEnter(const protocol::EnterRoom& request, std::optional<std::uint32_t> id, int attempt)
{
    RoomPlacement placement = context_.directory.enter(gameVersion_, request, connectionId_);
    if (placement.code != ErrorCode::Ok) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Room, placement.code, placement.message}, id);
        return;
    }
    // Waits until a room is there, so a request the directory refuses leaves the client in its
    // lobby. The second attempt has already passed this point.
    if (attempt == 0)
        leaveLobbyForRoom();
    auto room = placement.room;
    onRoomThread(room, protocol::operationName(protocol::ClientMessage{request}), id,
                 [this, request, id, attempt, room, created = placement.created] {
                     JoinRequest join = joinRequest(created ? EntryKind::Create : EntryKind::Join, id,
                                                    request.rejoinToken);
                     join.created = created;
                     JoinOutcome outcome = room->join(join);
                     if (enterJoined(room, outcome))
                         return;
                     // A room created for this request has no one in it when its creator's join is
                     // refused, so it is asked to close rather than stay open unused.
                     if (created)
                         room->closeIfUnused();
                     // A room found open may close before the join reaches it: try once more.
                     if (outcome.code != ErrorCode::RoomClosed || attempt == 1) {
                         send(protocol::JoinFailed{protocol::JoinFailureKind::Room, outcome.code, outcome.message},
                              id);
                         return;
                     }
                     // Asks the directory again instead of reusing the closed room, so this
                     // attempt can end with another room, a new one or a refusal. A second
                     // RoomClosed is reported to the client.
                     createOrEnter(request, id, 1);
                 });
}

void Peer::handleJoinRandom(const protocol::JoinRandomRoom& request, std::optional<std::uint32_t> id)
{
    if (room_) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Random, ErrorCode::AlreadyInRoom, "leave the room first"},
             id);
        return;
    }
    if (!request.sqlFilter.empty()) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Random, ErrorCode::UnsupportedFilter,
                                  "SQL filters are not supported; use expectedProperties"},
             id);
        return;
    }
    auto rooms = context_.directory.candidates(gameVersion_, request);
    // With no candidates the client keeps its lobby, and tryCandidates answers NoMatchFound
    // straight away.
    if (!rooms.empty())
        leaveLobbyForRoom();
    tryCandidates(std::move(rooms), 0, request.lobby.name, id);
}

// Each candidate is tried on its own thread, the connection moving from one to the next.
void Peer::tryCandidates(std::vector<std::shared_ptr<Room>> rooms, std::size_t next, const std::string& lobby,
                         std::optional<std::uint32_t> id)
{
    if (next >= rooms.size()) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Random, ErrorCode::NoMatchFound,
                                  "no open room of lobby \"" + lobby + "\" matches"},
             id);
        return;
    }
    // Taken out before the list is moved into the lambda; it also keeps the room alive until its
    // join has run.
    auto room = rooms[next];
    onRoomThread(room, "joinRandomRoom", id, [this, rooms = std::move(rooms), next, lobby, id, room]() mutable {
        JoinOutcome outcome = room->join(joinRequest(EntryKind::Random, id, {}));
        // Any refusal leads on to the next candidate, whatever its code. With three rooms, the
        // first full and the second closed, next goes 0, 1, 2 and the client hears only of the
        // third. The list is handed on by move, which is why the lambda is mutable.
        if (!enterJoined(room, outcome))
            tryCandidates(std::move(rooms), next + 1, lobby, id);
    });
}

// Rejoining never creates a room and is not retried: a room that closes before the join reaches it
// gives the client that join's failure.
void Peer::handleRejoin(const protocol::RejoinRoom& request, std::optional<std::uint32_t> id)
{
    if (room_) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Room, ErrorCode::AlreadyInRoom, "leave the room first"},
             id);
        return;
    }
    auto room = context_.directory.find(gameVersion_, request.room);
    if (!room || room->isClosed()) {
        send(protocol::JoinFailed{protocol::JoinFailureKind::Room, ErrorCode::RoomNotFound,
                                  "room \"" + request.room + "\" does not exist"},
             id);
        return;
    }
    leaveLobbyForRoom();
    onRoomThread(room, "rejoinRoom", id, [this, room, token = request.rejoinToken, id] {
        JoinOutcome outcome = room->join(joinRequest(EntryKind::Rejoin, id, token));
        if (!enterJoined(room, outcome))
            send(protocol::JoinFailed{protocol::JoinFailureKind::Room, outcome.code, outcome.message}, id);
    });
}

// Refusals go out as web RPC responses with a return code, not as error notices, so the client can
// match them to its call by name and id.
void Peer::handleWebRpc(const protocol::WebRpc& request, std::optional<std::uint32_t> id)
{
    protocol::WebRpcResponse refusal;
    refusal.name = request.name;
    if (!context_.forwarder) {
        refusal.returnCode = ErrorCode::WebRpcNotConfigured;
        refusal.message = "this server forwards no web RPCs";
        send(refusal, id);
        return;
    }
    WebRpcForwarder::Request forward;
    forward.connectionId = connectionId_;
    std::weak_ptr<Peer> weak = shared_from_this();
    // A function rather than a value: the forwarder gets the user signed in when it asks, not when
    // the call was submitted. It gives an empty string once the peer is gone.
    forward.user = [weak] {
        auto peer = weak.lock();
        return peer ? peer->signedInUser() : std::string();
    };
    forward.name = request.name;
    // A string is sent as its bare text, so "abc" goes out without quotes; other values are sent
    // as JSON text.
    forward.body = request.parameters.is_string() ? request.parameters.get<std::string>() : request.parameters.dump();
    std::string name = request.name;
    bool queued = context_.forwarder->submit(std::move(forward), [weak, name, id](WebRpcForwarder::Answer answer) {
        // The answer comes on a worker thread and is carried over to the connection's. A
        // sign-in counts at once: the connection's next call, which the worker may start
        // before the connection's thread has taken this answer, already goes as that user.
        auto peer = weak.lock();
        if (!peer)
            return;
        // Stays unset when the answer signs no one in. When it does, this holds the user replaced,
        // empty if there was none, for completeWebRpc to sign out.
        std::optional<std::string> previous;
        if (answer.signedInUser) {
            std::lock_guard lock(peer->userMutex_);
            previous = std::exchange(peer->user_, *answer.signedInUser);
        }
        peer->link_->post([peer, name, id, answer = std::move(answer), previous = std::move(previous)]() mutable {
            peer->completeWebRpc(name, id, std::move(answer), std::move(previous));
        });
    });
    if (!queued) {
        refusal.returnCode = ErrorCode::WebRpcBusy;
        refusal.message = "too many web RPCs are waiting for this connection";
        send(refusal, id);
    }
}

// Runs on the connection's thread. The replaced user is signed out before the closed check, and
// the new one signed in after it, so a closed connection is not registered again. Going from ann
// to bob signs ann out and then bob in; ann signing in again while the connection is open skips
// the sign-out.
void Peer::completeWebRpc(const std::string& name, std::optional<std::uint32_t> id, WebRpcForwarder::Answer answer,
                          std::optional<std::string> previous)
{
    // The user signed in before is let go even when the connection closed meanwhile: its
    // close may have seen the new user already.
    if (previous && !previous->empty() && (closed_ || !answer.signedInUser || *previous != *answer.signedInUser))
        context_.signIns.signOut(*previous, this);
    if (closed_)
        return;
    if (answer.signedInUser) {
        const std::string& user = *answer.signedInUser;
        // When signIn returns a peer, that one is told to forget the user.
        if (auto other = context_.signIns.signIn(user, shared_from_this()))
            other->signedInElsewhere(user);
        spdlog::info("connection {} signed in as a user", connectionId_);
    }
    // Only the body is relayed: the sign-in mark travels in headers that stop here.
    protocol::WebRpcResponse response;
    response.name = name;
    // Status 0 stands for no HTTP answer at all, so the error text is used and there is no body to
    // relay.
    if (answer.httpStatus == 0) {
        response.returnCode = ErrorCode::WebRpcFailed;
        response.message = "the account service did not answer: " + answer.error;
    } else {
        // A failing status does not hide the body: a 404 with text gives the client both
        // WebRpcFailed and that text under "0".
        if (answer.httpStatus < 200 || answer.httpStatus >= 300) {
            response.returnCode = ErrorCode::WebRpcFailed;
            response.message = "the account service answered HTTP " + std::to_string(answer.httpStatus);
        }
        if (!answer.body.empty())
            response.parameters = Json{{"0", std::move(answer.body)}};
    }
    auto frame = encode(response, id);
    // Escaping can make a body up to six times longer (control bytes become \u00XX): a
    // frame that alone would take half the send queue is refused, not allowed to close
    // the connection.
    if (frame->size() > context_.limits.sendQueueHardBytes / 2) {
        spdlog::warn("connection {}: web RPC \"{}\" answered {} bytes once escaped; too large to relay",
                     connectionId_, name, frame->size());
        protocol::WebRpcResponse refusal;
        refusal.name = name;
        refusal.returnCode = ErrorCode::WebRpcFailed;
        refusal.message = "the account service's answer is too large to relay";
        frame = encode(refusal, id);
    }
    deliver(std::move(frame), protocol::Delivery::Reliable);
}

} // namespace realtime
