#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/server/OutgoingFrame.h"

namespace realtime {

// How a room reaches the connection behind one of its actors. Called on the room's
// thread, which is the connection's thread while it is in the room.
class RoomMember {
public:
    virtual ~RoomMember() = default;
    virtual void deliver(const SharedFrame& frame, protocol::Delivery delivery) = 0;
};

} // namespace realtime
