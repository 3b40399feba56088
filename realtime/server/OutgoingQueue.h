#pragma once

#include "realtime/protocol/ClientMessages.h"
#include "realtime/server/OutgoingFrame.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace realtime {

// The frames waiting to be written to one connection, bounded in bytes.
//
// Above the soft bound the connection is behind: an unreliable frame is dropped instead
// of queued, and a reliable one first sheds the unreliable frames still waiting, so that
// what must arrive gets the room. Reliable frames keep their order and are never
// dropped: one that would pass the hard bound means the client cannot keep up, and the
// caller closes the connection. Frames already handed to the socket stay until written.
class OutgoingQueue {
public:
    enum class Outcome { Queued, Shed, Overflow };

    OutgoingQueue(std::size_t softBytes, std::size_t hardBytes);

    Outcome push(SharedFrame frame, protocol::Delivery delivery);

    // Moves every waiting frame into the batch written next, in order, and returns it.
    // Called only while no batch is being written.
    const std::vector<SharedFrame>& startBatch();
    // The batch was written; its frames are let go.
    void finishBatch();

    bool hasWaiting() const { return !waiting_.empty(); }
    bool writing() const { return !batch_.empty(); }
    // Waiting and being written.
    std::size_t bytes() const { return bytes_; }
    std::size_t shedCount() const { return shed_; }
    // Lets everything go, as when the connection is gone.
    void clear();

private:
    struct Entry {
        SharedFrame frame;
        protocol::Delivery delivery;
    };

    // Drops waiting unreliable frames until `needed` more bytes fit under the soft bound.
    void shedUnreliable(std::size_t needed);

    const std::size_t softBytes_;
    const std::size_t hardBytes_;
    std::deque<Entry> waiting_;
    std::vector<SharedFrame> batch_;
    std::size_t bytes_ = 0;
    std::size_t batchBytes_ = 0;
    std::size_t unreliableWaiting_ = 0;
    std::size_t shed_ = 0;
};

} // namespace realtime
