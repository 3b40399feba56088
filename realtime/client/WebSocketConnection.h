#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace realtime {

enum class TransportSecurity { Plain, Tls };
enum class PeerVerification { Verify, Skip };

struct Endpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5058;
    std::string path = "/";
    TransportSecurity security = TransportSecurity::Plain;
    // With TLS: the CA bundle that signs the server's certificate; empty uses the
    // system's. Skip is for self-signed test servers only.
    std::string caFile;
    PeerVerification verification = PeerVerification::Verify;
};

struct TransportClose {
    enum class Stage { Connecting, Open };
    enum class Initiator { Client, Server, Network };
    Stage stage = Stage::Connecting;
    Initiator initiator = Initiator::Network;
    std::string reason;
};

// The client's WebSocket (Boost.Beast over Asio, optionally TLS) with an I/O thread
// of its own. The handlers run on that thread. All Beast code of the client lives
// behind this class.
class WebSocketConnection {
public:
    struct Handlers {
        std::function<void()> onOpen;
        std::function<void(std::string)> onMessage;
        std::function<void(TransportClose)> onClose; // once, after open() was called
    };

    static std::unique_ptr<WebSocketConnection> create(Handlers handlers);
    // Stops the I/O thread; must not be called from a handler.
    virtual ~WebSocketConnection() = default;

    // `greeting`, when not empty, is the first frame: it is sent as soon as the handshake is
    // done, before onOpen, so that the peer's answer is not held up by the thread that
    // handles onOpen.
    virtual void open(const Endpoint& endpoint, std::string greeting = {}) = 0;
    // Thread-safe; frames go out one at a time in the order sent.
    virtual void send(std::string text) = 0;
    // The closing handshake, then onClose with Initiator::Client.
    virtual void close() = 0;
    // Drops the socket without a closing handshake, as a lost network would.
    virtual void abort() = 0;
};

} // namespace realtime
