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
};

} // namespace realtime
