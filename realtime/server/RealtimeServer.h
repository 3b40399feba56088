#pragma once

#include "realtime/protocol/ErrorCode.h"
#include "realtime/protocol/RoomOptions.h"
#include "realtime/protocol/TypedLobby.h"
#include "realtime/protocol/Json.h"
#include "realtime/server/PushedAnswerFormatter.h"
#include "realtime/server/Scheduler.h"
#include "realtime/server/SecretSettings.h"
#include "realtime/server/ServerLimits.h"
#include "realtime/server/WebSocketServer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace realtime {

struct RealtimeServerSettings {
    WebSocketServerSettings transport;
    ServerLimits limits;
    // Empty: web RPCs are answered with webRpcNotConfigured.
    std::string webRpcBaseUrl;
    int webRpcThreads = 2;
    std::chrono::milliseconds webRpcTimeout{10000};
    SecretSettings secrets;
    // The operator's loopback endpoint: -1 for none, 0 for any free port. It needs an
    // operator token.
    int adminPort = -1;
    // The clock of the rooms' timers and posted tasks (plugin timers, time-to-live
    // rules); null: the I/O threads' own. Tests pass a virtual clock; the tasks still run
    // on their rooms' threads. Must outlive the server.
    Scheduler* roomScheduler = nullptr;
    // The game's texts for the answers the server pushes on its own (a sign-in elsewhere,
    // an operator's notice). Null: a connection whose user signs in elsewhere is no longer
    // vouched for but is told nothing, and operator notices are refused.
    std::shared_ptr<const PushedAnswerFormatter> answers;
};

// A room the server opens by itself, e.g. so that a table always has a room open for
// random joins. See LobbyDirectory::openHeld.
struct HeldRoomRequest {
    std::string gameVersion;
    std::string name; // empty: the server names it
    TypedLobby lobby;
    RoomOptions options;
};

struct HeldRoomResult {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    std::string name;
};

// What server-side code may ask of the service besides plugin hosting.
class RoomOpener {
public:
    virtual ~RoomOpener() = default;
    // Callable from any thread, also from inside a plugin's callback.
    virtual HeldRoomResult openHeldRoom(const HeldRoomRequest& request) = 0;
};

// The whole realtime service in one object: the WebSocket transport, lobbies and
// rooms, the plugin host, web RPC forwarding and the operator's endpoint.
class RealtimeServer : public RoomOpener {
public:
    explicit RealtimeServer(RealtimeServerSettings settings);
    ~RealtimeServer() override;
    RealtimeServer(const RealtimeServer&) = delete;
    RealtimeServer& operator=(const RealtimeServer&) = delete;

    // Throws std::runtime_error when a port cannot be bound or the TLS files cannot be
    // loaded.
    void start();
    void stop();

    std::uint16_t port() const;
    // 0 when the admin endpoint does not run.
    std::uint16_t adminPort() const;

    // Pushes the answer the formatter writes for `notice` to every connection; returns
    // how many were told. Throws std::invalid_argument when the formatter refuses the
    // notice or the server has none.
    std::size_t announceMaintenance(const Json& notice);
    std::size_t connectionCount() const;
    std::size_t roomCount() const;
    // Only after start().
    HeldRoomResult openHeldRoom(const HeldRoomRequest& request) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace realtime
