#pragma once

#include "realtime/server/PushedAnswers.h"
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
};

// The whole realtime service in one object: the WebSocket transport, lobbies and
// rooms, the plugin host, web RPC forwarding and the operator's endpoint.
class RealtimeServer {
public:
    explicit RealtimeServer(RealtimeServerSettings settings);
    ~RealtimeServer();
    RealtimeServer(const RealtimeServer&) = delete;
    RealtimeServer& operator=(const RealtimeServer&) = delete;

    // Throws std::runtime_error when a port cannot be bound or the TLS files cannot be
    // loaded.
    void start();
    void stop();

    std::uint16_t port() const;
    // 0 when the admin endpoint does not run.
    std::uint16_t adminPort() const;

    // Pushes "n_gamemaintanance" to every connection; returns how many were told.
    std::size_t announceMaintenance(const MaintenanceNotice& notice);
    std::size_t connectionCount() const;
    std::size_t roomCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace realtime
