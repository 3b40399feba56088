/*
 * Wires the parts of the service together and controls their lifetimes. start builds the room
 * directory, the optional web RPC forwarder and the context that peers share, and only then lets
 * the transport accept; an accepted link becomes a registered Peer. The admin endpoint comes up
 * last and calls back into announceMaintenance, which pushes one formatted answer to the
 * registered peers. stop takes the admin endpoint, the forwarder and the transport down in that
 * order. Room calls made before start find no directory and report zero rooms or an error.
 */
#include "realtime/server/RealtimeServer.h"

#include "realtime/server/AdminEndpoint.h"
#include "realtime/server/ClockedIoThreads.h"
#include "realtime/server/ConnectionRegistry.h"
#include "realtime/server/LobbyDirectory.h"
#include "realtime/server/Peer.h"
#include "realtime/server/ServerContext.h"
#include "realtime/server/WebRpcForwarder.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <optional>
#include <stdexcept>

namespace realtime {

// Members are initialised from top to bottom: settings must stay above transport, whose
// constructor argument is computed from it.
struct RealtimeServer::State {
    explicit State(RealtimeServerSettings s) : settings(std::move(s)), transport(transportSettings(settings)) {}

    static WebSocketServerSettings transportSettings(const RealtimeServerSettings& settings)
    {
        // The limits overwrite the same four fields of the caller's transport settings, so values
        // set there have no effect.
        WebSocketServerSettings transport = settings.transport;
        transport.maxMessageBytes = settings.limits.maxMessageBytes;
        transport.sendQueueSoftBytes = settings.limits.sendQueueSoftBytes;
        transport.sendQueueHardBytes = settings.limits.sendQueueHardBytes;
        transport.maxConnectionsPerAddress = settings.limits.maxConnectionsPerAddress;
        return transport;
    }

    RealtimeServerSettings settings;
    // The transport is declared first so that it is destroyed last: connections that
    // are still being torn down use everything below.
    WebSocketServer transport;
    ConnectionRegistry connections;
    SignInRegistry signIns;
    std::unique_ptr<ClockedIoThreads> clockedThreads;
    // Built on the threads above, so it is declared after them and destroyed before them.
    std::optional<LobbyDirectory> directory;
    std::unique_ptr<WebRpcForwarder> forwarder;
    std::optional<ServerContext> context;
    std::unique_ptr<AdminEndpoint> admin;
    std::uint16_t port = 0;
    std::uint16_t adminPort = 0;
    // Atomic, so overlapping accepts still get distinct ids; the first is c1.
    std::atomic<std::uint64_t> nextConnection{1};
    bool running = false;
};

RealtimeServer::RealtimeServer(RealtimeServerSettings settings) : state_(std::make_unique<State>(std::move(settings)))
{
}

RealtimeServer::~RealtimeServer()
{
    stop();
}

void RealtimeServer::start()
{
    State& state = *state_;
    const auto& settings = state.settings;
    // Rooms run on the transport's I/O threads; with roomScheduler set, the wrapper combines that
    // clock with the same threads.
    IoThreads* rooms = &state.transport.threads();
    if (settings.roomScheduler) {
        state.clockedThreads = std::make_unique<ClockedIoThreads>(*rooms, *settings.roomScheduler);
        rooms = state.clockedThreads.get();
    }
    state.directory.emplace(*rooms, settings.limits);
    if (!settings.webRpcBaseUrl.empty()) {
        WebRpcSettings webRpc;
        webRpc.baseUrl = settings.webRpcBaseUrl;
        webRpc.sharedSecret = settings.secrets.sharedSecret;
        webRpc.threads = settings.webRpcThreads;
        webRpc.timeout = settings.webRpcTimeout;
        webRpc.maxPendingPerConnection = settings.limits.maxPendingWebRpcs;
        webRpc.maxAnswerBytes = settings.limits.maxWebRpcAnswerBytes;
        state.forwarder = std::make_unique<WebRpcForwarder>(webRpc);
        if (state.forwarder->vouches())
            spdlog::info("web RPCs go to {}, signed with the shared secret", settings.webRpcBaseUrl);
        else
            spdlog::warn("web RPCs go to {} without a shared secret: no user is vouched for and sign-ins "
                         "are not recognised",
                         settings.webRpcBaseUrl);
    }
    // Has to exist before the transport starts, since the accept callback dereferences it. It
    // takes the transport's own scheduler even when the rooms have another clock, and a null
    // forwarder when no base address is set.
    state.context.emplace(ServerContext{state.transport.scheduler(), *state.directory, state.connections,
                                        state.signIns, state.forwarder.get(), settings.limits,
                                        settings.answers.get()});
    state.port = state.transport.start([&state](std::shared_ptr<PeerLink> link) -> std::shared_ptr<ConnectionHandler> {
        // With a limit of 100, a newcomer that finds 100 open is refused by returning null.
        if (state.connections.count() >= state.context->limits.maxConnections) {
            spdlog::warn("refused a connection from {}: {} connections are open", link->remoteAddress(),
                         state.connections.count());
            return nullptr;
        }
        std::string id = "c" + std::to_string(state.nextConnection++);
        auto peer = std::make_shared<Peer>(*state.context, std::move(link), id);
        state.connections.add(id, peer);
        // Comes after make_shared and add, so the peer has a shared owner and is registered when
        // its deadline starts.
        peer->startHelloDeadline();
        return peer;
    });
    if (settings.adminPort >= 0) {
        if (settings.secrets.operatorToken.empty()) {
            spdlog::warn("the admin endpoint stays off: no operator token is set");
        } else {
            state.admin = std::make_unique<AdminEndpoint>(
                settings.secrets.operatorToken,
                [this](const Json& notice) { return announceMaintenance(notice); });
            state.adminPort = state.admin->start(static_cast<std::uint16_t>(settings.adminPort));
        }
    }
    state.running = true;
}

void RealtimeServer::stop()
{
    State& state = *state_;
    // Makes a stop before start, or a second one from the destructor, do nothing.
    if (!state.running)
        return;
    state.running = false;
    // Goes first because its callback pushes notices to connections.
    if (state.admin)
        state.admin->stop();
    // Web RPC workers call into connections: they stop before the connections go.
    if (state.forwarder)
        state.forwarder->stop();
    state.transport.stop();
    spdlog::info("realtime server stopped");
}

std::uint16_t RealtimeServer::port() const
{
    return state_->port;
}

std::uint16_t RealtimeServer::adminPort() const
{
    return state_->adminPort;
}

std::size_t RealtimeServer::announceMaintenance(const Json& notice)
{
    const auto& formatter = state_->settings.answers;
    if (!formatter)
        throw std::invalid_argument("this server has no texts for pushed answers");
    PushedAnswer answer = formatter->maintenance(notice);
    // The count returned is the size of this list, so a peer that closes during the loop is still
    // counted.
    auto peers = state_->connections.all();
    for (const auto& peer : peers)
        peer->pushAnswer(answer.name, answer.text);
    return peers.size();
}

std::size_t RealtimeServer::connectionCount() const
{
    return state_->connections.count();
}

std::size_t RealtimeServer::roomCount() const
{
    return state_->directory ? state_->directory->roomCount() : 0;
}

HeldRoomResult RealtimeServer::openHeldRoom(const HeldRoomRequest& request)
{
    if (!state_->directory)
        return {ErrorCode::InternalError, "the server has not started", {}};
    RoomPlacement placement = state_->directory->openHeld(request.gameVersion, request.name, request.lobby,
                                                          request.options);
    if (placement.code != ErrorCode::Ok)
        return {placement.code, placement.message, {}};
    // Read from the room rather than the request, whose name may be empty.
    return {ErrorCode::Ok, {}, placement.room->name()};
}

} // namespace realtime
