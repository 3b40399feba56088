#pragma once

// Small helpers shared by the realtime integration tests: a server on an ephemeral
// loopback port and a client that records every callback it gets.
#include "realtime/client/RealtimeClient.h"
#include "realtime/server/CustomPlugin.h"
#include "realtime/server/RealtimeServer.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace realtime::testing {

inline RealtimeServerSettings loopbackSettings()
{
    RealtimeServerSettings settings;
    settings.transport.bindAddress = "127.0.0.1";
    settings.transport.port = 0;
    settings.transport.threads = 2;
    return settings;
}

inline std::unique_ptr<RealtimeServer> startServer(RealtimeServerSettings settings = loopbackSettings())
{
    CustomPlugin::registerPlugin();
    auto server = std::make_unique<RealtimeServer>(std::move(settings));
    server->start();
    return server;
}

struct TestClient {
    struct JoinFailure {
        ErrorCode code;
        std::string message;
    };

    RealtimeClient client;
    int dispatches = 0;
    std::vector<EventData> events;
    std::vector<RemoteCallData> calls;
    std::vector<WebRpcAnswer> answers;
    std::vector<ErrorCode> errors;
    std::vector<std::pair<int, Json>> propertyChanges;
    std::vector<Json> roomPropertyChanges;
    std::optional<RoomInfo> joined;
    bool created = false;
    std::optional<JoinFailure> joinFailed;
    std::optional<JoinFailure> randomFailed;
    int leftRoom = 0;
    int leftRoomDispatch = -1;
    int joinedLobby = 0;
    int leftLobby = 0;
    std::vector<Player> entered;
    std::vector<int> playersDisconnected;
    std::vector<int> playersLeft;
    std::vector<DisconnectCause> disconnects;
    int disconnectDispatch = -1;
    std::vector<DisconnectCause> connectFailures;
    int connectedToMaster = 0;

    TestClient()
    {
        client.onConnectedToMaster = [this] { ++connectedToMaster; };
        client.onConnectionFailed = [this](DisconnectCause cause) { connectFailures.push_back(cause); };
        client.onDisconnected = [this](DisconnectCause cause) {
            disconnects.push_back(cause);
            disconnectDispatch = dispatches;
        };
        client.onJoinedLobby = [this](const TypedLobby&) { ++joinedLobby; };
        client.onLeftLobby = [this](const TypedLobby&) { ++leftLobby; };
        client.onCreatedRoom = [this](const RoomInfo&) { created = true; };
        client.onJoinedRoom = [this](const RoomInfo& room) { joined = room; };
        client.onJoinRoomFailed = [this](ErrorCode code, const std::string& message) {
            joinFailed = JoinFailure{code, message};
        };
        client.onJoinRandomFailed = [this](ErrorCode code, const std::string& message) {
            randomFailed = JoinFailure{code, message};
        };
        client.onLeftRoom = [this] {
            ++leftRoom;
            leftRoomDispatch = dispatches;
        };
        client.onPlayerEnteredRoom = [this](const Player& player) { entered.push_back(player); };
        client.onPlayerDisconnected = [this](const Player& player) { playersDisconnected.push_back(player.actor); };
        client.onPlayerLeftRoom = [this](const Player& player) { playersLeft.push_back(player.actor); };
        client.onPlayerPropertiesChanged = [this](int actor, const Json& changes) {
            propertyChanges.emplace_back(actor, changes);
        };
        client.onRoomPropertiesChanged = [this](const Json& changes) { roomPropertyChanges.push_back(changes); };
        client.onEvent = [this](const EventData& event) { events.push_back(event); };
        client.onRemoteCall = [this](const RemoteCallData& call) { calls.push_back(call); };
        client.onWebRpcResponse = [this](const WebRpcAnswer& answer) { answers.push_back(answer); };
        client.onError = [this](ErrorCode code, const std::string&) { errors.push_back(code); };
    }

    void dispatch()
    {
        ++dispatches;
        client.dispatch();
    }

    // Forgets what a room entry reported, before the next one.
    void resetEntry()
    {
        joined.reset();
        created = false;
        joinFailed.reset();
        randomFailed.reset();
    }

    std::vector<EventData> eventsWithCode(int code) const
    {
        std::vector<EventData> found;
        for (const auto& event : events)
            if (event.code == code)
                found.push_back(event);
        return found;
    }
};

// Dispatches every client, frame after frame, until `done` holds or `timeout` passes.
inline bool pumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = punto::testing::WaitLimit)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        for (TestClient* client : clients)
            client->dispatch();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Keeps dispatching for a while; for checks that something does NOT arrive.
inline void pumpFor(std::initializer_list<TestClient*> clients, std::chrono::milliseconds duration)
{
    pumpUntil(clients, [] { return false; }, duration);
}

inline ClientSettings clientSettings(std::uint16_t port, std::string gameVersion = "1.0")
{
    ClientSettings settings;
    settings.endpoint.host = "127.0.0.1";
    settings.endpoint.port = port;
    settings.gameVersion = std::move(gameVersion);
    return settings;
}

inline void connect(TestClient& client, std::uint16_t port, std::string gameVersion = "1.0")
{
    int before = client.connectedToMaster;
    ASSERT_TRUE(client.client.connect(clientSettings(port, std::move(gameVersion))));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return client.connectedToMaster > before; }))
        << "the client did not get connected and ready";
}

inline void enter(TestClient& client, const std::string& room, const RoomOptions& options = {},
                  const TypedLobby& lobby = {})
{
    client.resetEntry();
    ASSERT_TRUE(client.client.joinOrCreateRoom(room, options, lobby));
    ASSERT_TRUE(pumpUntil({&client}, [&] { return client.joined || client.joinFailed; }));
    ASSERT_TRUE(client.joined) << "joining " << room << " failed: " << client.joinFailed->message;
}

inline RoomOptions pluginRoom(int playerTtl = 0)
{
    RoomOptions options;
    options.plugins = {CustomPlugin::Name};
    options.playerTtl = playerTtl;
    return options;
}

inline RaiseEventOptions toActors(std::vector<int> actors)
{
    RaiseEventOptions options;
    options.targetActors = std::move(actors);
    return options;
}

// Waits until the plugin echoes a marker back to `client`: everything the server sent
// this client before the echo has arrived by then.
inline void syncWithPlugin(TestClient& client, std::initializer_list<TestClient*> others, int marker)
{
    ASSERT_TRUE(client.client.raiseEvent(CustomPlugin::Echo, Json{{"marker", marker}}, toActors({0})));
    ASSERT_TRUE(pumpUntil(others, [&] {
        for (const auto& event : client.events)
            if (event.code == CustomPlugin::Echo && event.content.is_object() && event.content.value("marker", -1) == marker)
                return true;
        return false;
    }));
}

} // namespace realtime::testing
