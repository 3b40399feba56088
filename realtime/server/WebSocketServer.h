#pragma once

#include "realtime/server/IoThreads.h"
#include "realtime/server/PeerLink.h"
#include "realtime/server/Scheduler.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace realtime {

struct WebSocketServerSettings {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0; // 0 picks a free port
    // Both set: every connection speaks TLS (wss://).
    std::string certificateFile;
    std::string privateKeyFile;
    std::size_t maxMessageBytes = 64 * 1024;
    // I/O threads, each with an event loop of its own; 0: one per hardware core.
    int threads = 0;
    // A connection that sends nothing (not even a pong to the server's pings) for
    // this long is closed.
    std::chrono::seconds idleTimeout{30};
    std::size_t sendQueueSoftBytes = 1 << 20;
    std::size_t sendQueueHardBytes = 16 << 20;
    // Connections from one IP address at once, handshakes under way included; more are
    // closed right at accept.
    std::size_t maxConnectionsPerAddress = 512;
};

// The WebSocket transport of the server (Asio, optionally TLS; the upgrade request is
// read with Beast, the frames are the server's own). One event loop per I/O thread:
// a connection is accepted on one of them in turn and served by it alone until it
// moves (PeerLink::moveTo). What a connection is sent during one turn of its loop
// leaves in a single gather write.
class WebSocketServer {
public:
    // Returns the handler of a new connection, or null to refuse it. Runs on the
    // connection's thread.
    using AcceptHandler = std::function<std::shared_ptr<ConnectionHandler>(std::shared_ptr<PeerLink>)>;

    explicit WebSocketServer(WebSocketServerSettings settings);
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    // The timers and task queue of thread 0.
    Scheduler& scheduler();
    IoThreads& threads();
    // Binds and starts the I/O threads; returns the bound port. Throws
    // std::runtime_error when it cannot bind or load the TLS files.
    std::uint16_t start(AcceptHandler onAccept);
    // Closes every connection (each handler hears onClosed) and stops the threads.
    void stop();

    static int defaultThreadCount();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace realtime
