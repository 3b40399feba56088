#pragma once

#include <chrono>
#include <cstddef>

namespace realtime {

// Limits that keep one connection from hurting the others.
struct ServerLimits {
    std::size_t maxMessageBytes = 64 * 1024;    // larger frames close the connection
    double messagesPerSecond = 100;             // sustained rate per connection
    double messageBurst = 200;                  // rate-limit bucket size
    int maxProtocolErrors = 16;                 // bad messages before the connection is closed
    std::size_t maxConnections = 10000;
    std::size_t maxPropertyKeys = 128;          // per actor and per room
    std::size_t maxCachedEvents = 1000;         // per room
    int maxEmptyRoomTtl = 300000;               // milliseconds; longer values are clamped
    // Per connection. A client sends the whole queue it built while offline at once on
    // connecting, so this is set well above any real queue; it only bounds abuse.
    std::size_t maxPendingWebRpcs = 256;
    std::size_t sendQueueSoftBytes = 1 << 20;   // above it unreliable frames are dropped
    std::size_t sendQueueHardBytes = 16 << 20;  // above it the connection is closed

    // Room event cache. A joiner gets the whole cache at once, so the bound in bytes is
    // what keeps that replay inside his send queue: rooms use at most a quarter of
    // sendQueueHardBytes even when this is set higher. The oldest events go first.
    std::size_t maxCachedEventBytes = 2 << 20;  // per room

    // Rooms and connections. Rooms are counted while open, empty ones waiting out their
    // time-to-live included; rooms the server opens itself count only towards maxRooms.
    std::size_t maxRoomsPerConnection = 8;      // rooms a connection created
    std::size_t maxRooms = 20000;               // on the whole server
    // A connection that has not said hello by then is closed: answering the transport's
    // pings alone does not keep it.
    std::chrono::milliseconds helloTimeout{10000};
    // Open connections from one IP address, counted from the TCP accept on. Players
    // behind one carrier address share it, hence the generous default.
    std::size_t maxConnectionsPerAddress = 512;

    // Web RPC answers. A body is read up to this many bytes; a larger one fails the call
    // (webRpcFailed) and the connection stays. The relayed frame, once escaped, must also
    // fit in half of sendQueueHardBytes, or the call fails the same way.
    std::size_t maxWebRpcAnswerBytes = 4 << 20;
};

} // namespace realtime
