#pragma once

#include "realtime/server/ConnectionRegistry.h"
#include "realtime/server/LobbyDirectory.h"
#include "realtime/server/PushedAnswerFormatter.h"
#include "realtime/server/Scheduler.h"
#include "realtime/server/ServerLimits.h"
#include "realtime/server/WebRpcForwarder.h"

namespace realtime {

// What every connection of one server shares.
struct ServerContext {
    Scheduler& scheduler;
    LobbyDirectory& directory;
    ConnectionRegistry& connections;
    SignInRegistry& signIns;
    WebRpcForwarder* forwarder; // null when no web RPC base address is set
    ServerLimits limits;
    const PushedAnswerFormatter* answers; // null when the server pushes no answers
};

} // namespace realtime
