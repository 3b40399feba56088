#pragma once

#include "realtime/protocol/ClientMessages.h"

#include <memory>
#include <string>
#include <string_view>

namespace realtime {

// What the protocol side of a connection needs from its transport. Thread-safe:
// rooms and the web RPC workers send from their own threads.
class PeerLink {
public:
    virtual ~PeerLink() = default;

    // Queues one text frame. Unreliable frames may be dropped while the connection's
    // send queue is backed up; a connection that cannot keep up with reliable frames
    // is closed.
    virtual void send(std::shared_ptr<const std::string> text, protocol::Delivery delivery) = 0;
    // Closes the connection with a policy-violation close frame naming the reason.
    virtual void close(const std::string& reason) = 0;
    virtual std::string remoteAddress() const = 0;
};

// What the transport tells the protocol side. The transport calls these one at a
// time per connection, in the order the frames arrived.
class ConnectionHandler {
public:
    virtual ~ConnectionHandler() = default;

    virtual void onText(std::string_view text) = 0;
    // The connection is gone (closed by either side or failed); called once.
    virtual void onClosed() = 0;
};

} // namespace realtime
