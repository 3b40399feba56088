#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ServerMessages.h"
#include "realtime/server/PeerLink.h"
#include "realtime/server/RateLimiter.h"
#include "realtime/server/RoomMember.h"
#include "realtime/server/ServerContext.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace realtime {

class Room;

// The protocol side of one client connection: it reads the client's messages,
// checks them, and carries them out against the lobbies, its room and the web RPC
// forwarder. It runs on its connection's thread; before it joins a room, the
// connection moves to the room's thread, so that it calls its room directly and the
// room delivers to it directly. Web RPC answers, pushed answers and sign-ins elsewhere
// come from other threads and are carried over with PeerLink::post.
class Peer : public ConnectionHandler, public RoomMember, public std::enable_shared_from_this<Peer> {
public:
    Peer(ServerContext& context, std::shared_ptr<PeerLink> link, std::string connectionId);

    void onText(std::string_view text) override;
    void onClosed() override;
    // Closes the connection unless it has said hello within the limits' hello timeout.
    // Called once, right after the connection is accepted.
    void startHelloDeadline();
    void deliver(const SharedFrame& frame, protocol::Delivery delivery) override;

    void send(const protocol::ServerMessage& message, std::optional<std::uint32_t> id = std::nullopt);
    // Pushes a web RPC answer that no request asked for. Callable from any thread.
    void pushAnswer(const std::string& name, const std::string& answerText);

    const std::string& connectionId() const { return connectionId_; }
    std::string signedInUser() const;
    // Another connection signed in as `user`: this one is no longer vouched for and is
    // told with the formatter's answer for it.
    void signedInElsewhere(const std::string& user);

private:
    void handle(const protocol::ClientEnvelope& envelope);
    void handleHello(const protocol::Hello& hello, std::optional<std::uint32_t> id);
    void handleEnterRoom(const protocol::EnterRoom& request, std::optional<std::uint32_t> id);
    void enterRoom(const protocol::EnterRoom& request, std::optional<std::uint32_t> id, int attempt);
    void createOrEnter(const protocol::EnterRoom& request, std::optional<std::uint32_t> id, int attempt = 0);
    void handleJoinRandom(const protocol::JoinRandomRoom& request, std::optional<std::uint32_t> id);
    void tryCandidates(std::vector<std::shared_ptr<Room>> rooms, std::size_t next, const std::string& lobby,
                       std::optional<std::uint32_t> id);
    // Runs `work` on the room's thread, moving the connection there first if need be.
    void onRoomThread(const std::shared_ptr<Room>& room, std::string_view op, std::optional<std::uint32_t> id,
                      std::function<void()> work);
    void handleRejoin(const protocol::RejoinRoom& request, std::optional<std::uint32_t> id);
    void handleWebRpc(const protocol::WebRpc& request, std::optional<std::uint32_t> id);
    // `previous` is the user the connection was signed in as before the answer's sign-in
    // (none when the answer signs no one in).
    void completeWebRpc(const std::string& name, std::optional<std::uint32_t> id, WebRpcForwarder::Answer answer,
                        std::optional<std::string> previous);
    JoinRequest joinRequest(EntryKind kind, std::optional<std::uint32_t> id, std::string rejoinToken) const;
    bool enterJoined(const std::shared_ptr<Room>& room, const JoinOutcome& outcome);
    void leaveLobbyForRoom();
    void fail(ErrorCode code, const std::string& message, std::string_view op, std::optional<std::uint32_t> id);
    void countProtocolError();
    Room& requireRoom(std::string_view op);

    ServerContext& context_;
    std::shared_ptr<PeerLink> link_;
    const std::string connectionId_;
    RateLimiter rateLimiter_;
    // Refused messages drain a bucket of their own: a client that keeps sending well
    // past its rate empties it and is cut off, one that overshoots now and then is not.
    RateLimiter refusals_;
    int protocolErrors_ = 0;
    int rateLimitedInARow_ = 0;
    std::atomic<bool> closed_{false};

    // Said hello; also read by the hello deadline's timer.
    std::atomic<bool> ready_{false};
    TimerId helloDeadline_ = 0;

    // Touched only from the transport's calls.
    std::string gameVersion_;
    std::optional<TypedLobby> lobby_;
    Json localProperties_ = Json::object();
    std::shared_ptr<Room> room_;
    int actor_ = 0;

    mutable std::mutex userMutex_;
    std::string user_; // the account the server vouches for, learnt from a sign-in mark
};

} // namespace realtime
