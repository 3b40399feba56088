#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/server/OutgoingFrame.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace realtime {

// What the protocol side of a connection needs from its transport.
//
// A connection is served by one I/O thread at a time, the one thread() names; it moves
// to another with moveTo (to its room's thread, on joining). send, close and moveTo are
// meant for that thread: called from any other, they are carried over to it with post.
class PeerLink {
public:
    virtual ~PeerLink() = default;

    // Queues one frame. Unreliable frames are dropped while the connection's send queue
    // is backed up; a connection that cannot keep up with reliable frames is closed.
    virtual void send(SharedFrame frame, protocol::Delivery delivery) = 0;
    // Closes the connection with a policy-violation close frame naming the reason, after
    // what was queued before it.
    virtual void close(const std::string& reason) = 0;
    virtual std::string remoteAddress() const = 0;

    // The I/O thread that serves the connection now.
    virtual int thread() const = 0;
    // Moves the connection to I/O thread `thread`, then runs `then` there. Until `then`
    // has run, no further message of the client is handed over. Dropped when the
    // connection closes first.
    virtual void moveTo(int thread, std::function<void()> then) = 0;
    // Runs `task` on the connection's thread, in the order posted, even across a move;
    // callable from any thread. Dropped once the connection is gone.
    virtual void post(std::function<void()> task) = 0;
};

// What the transport tells the protocol side, on the connection's thread, one call at a
// time, in the order the frames arrived.
class ConnectionHandler {
public:
    virtual ~ConnectionHandler() = default;

    virtual void onText(std::string_view text) = 0;
    // The connection is gone (closed by either side or failed); called once.
    virtual void onClosed() = 0;
};

} // namespace realtime
