#pragma once

#include "realtime/protocol/ClientMessages.h"

#include <memory>
#include <string>

namespace realtime {

// How a room reaches the connection behind one of its actors. Thread-safe.
class RoomMember {
public:
    virtual ~RoomMember() = default;
    virtual void deliver(std::shared_ptr<const std::string> text, protocol::Delivery delivery) = 0;
};

} // namespace realtime
