#pragma once

#include "client/foundation/NullableText.h"
#include "client/foundation/TableInfo.h"
#include "client/net/InternetStatus.h"
#include "client/net/RealtimeCallbackType.h"
#include "client/net/RealtimeConnectionSettings.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "realtime/client/RealtimeClient.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Device;
class Scene;
}

namespace punto {

// The one object that owns the connection to the realtime room service, for the whole run.
//
// It connects with the app's version when asked, watches the device's reachability every
// frame, publishes connection and room events to the screens through its static events, keeps
// the web RPC sends waiting until the connection is ready, enters a table's room after
// publishing the user's profile as a player property, and hands every game event and every
// web RPC answer to the one channel that attached to it.
//
// Everything runs on the main thread: the service's callbacks come from its per-frame
// dispatch, which this component runs at the start of every frame of its scene.
class RealtimeManager : public engine::Component {
public:
    static constexpr std::string_view ClassName = "RealtimeManager";

    using Action = std::function<void()>;
    using WebRpcResponseCallback = std::function<void(const std::string& answerText)>;
    using RealtimeEventCallback =
        std::function<void(std::uint8_t code, const realtime::Json& content, std::int32_t sender)>;
    using RemoteCallCallback = std::function<void(const realtime::RemoteCallData& call)>;

    // The manager of the run; set on creation, empty once it is destroyed.
    static inline engine::Ref<RealtimeManager> Instance;

    // Raised on the main thread; subscribing or unsubscribing from inside a handler is safe.
    static inline engine::Event<InternetStatus> OnInternetEventer;
    static inline engine::Event<RealtimeCallbackType> OnConnectedToRealtimeEventer;
    static inline engine::Event<> OnRealtimeJoinRoomFailedEventer;
    static inline engine::Event<> OnRealtimeRandomJoinFailedEventer;
    static inline engine::Event<> OnRoomJoinEventer;

    // Reachability as OnInternetEventer last reported it.
    bool isInternet = true;
    // Web RPC sends and room-entry steps waiting for a ready connection, first in first out.
    std::deque<Action> webRpcCallMethod;
    // The second step of the room entry in progress, run when the service confirms a change of
    // player properties. At most one: a later entry replaces it.
    Action tableJoin;
    // The receiver of every web RPC answer text (the web RPC channel).
    WebRpcResponseCallback WebRpcResponse;
    // The receiver of every game event (the game event channel).
    RealtimeEventCallback RealtimeEventResponse;
    // The room being entered or last joined.
    NullableText RoomName;

    // Where connectToServer() connects; the app sets it before the first connection.
    RealtimeConnectionSettings connectionSettings;

    RealtimeManager();
    ~RealtimeManager() override;

    // Asks the service to connect with connectionSettings and the app's version as the game
    // version. The outcome arrives as OnConnectedToRealtimeEventer.
    void connectToServer();
    // The service is connected and ready: web RPCs and joins can be sent.
    bool isConnected() const;
    // The device reports some way to reach the network.
    bool isCheckInternetConnection() const;

    // Queues the action and runs the queue now when the connection is ready; otherwise asks
    // the service to reconnect, and the queue runs when the master server answers.
    void WebRpcCall(Action action);
    void AttachRpc(WebRpcResponseCallback callback);
    void DetachRpc();
    // Sets the game event receiver and starts taking the room's events from the service;
    // DetachEvent stops taking them (the receiver itself is kept).
    void AttachEvent(RealtimeEventCallback callback);
    void DetachEvent();
    // Networked views: the remote calls of the room addressed to a view id go to the one
    // receiver attached for it (a later attach replaces it); calls for other ids are logged.
    void AttachView(int viewId, RemoteCallCallback callback);
    void DetachView(int viewId);

    // Room entries: each publishes the profile first and enters the room once the service
    // confirms it. Create makes a new room named after the current time; rejoin enters the
    // table's named room; random join takes any open room of the table's lobby whose player
    // limit is exactly MaxPlayer.
    void CreateAndJoinGame(const TableInfo& tableInfo);
    void ReJoinGame(const TableInfo& tableInfo);
    void JoinRandomGame(const TableInfo& tableInfo);
    // A test entry: the room "Test" of the SQL lobby "test" with the plugin "CustomPlugin".
    void TestPlugin();

    // The realtime service client, for the channels that raise events, call web RPCs, make
    // remote calls and leave rooms.
    realtime::RealtimeClient& service() { return *service_; }
    const realtime::RealtimeClient& service() const { return *service_; }

    // The device whose reachability is watched and whose screen is kept awake; the
    // process-wide one unless a test gives another before the manager is created.
    void setDevice(engine::Device& device) { device_ = &device; }

    void onCreate() override;
    void onStart() override;
    void onFrame(double deltaTime) override;
    void onDestroy() override;

private:
    // The service's callbacks.
    void onConnectedToRealtime();
    void onConnectedToMaster();
    void onConnectionFail(realtime::DisconnectCause cause);
    void onDisconnected(realtime::DisconnectCause cause);
    void onLeftLobby();
    void onPlayerDisconnected(const realtime::Player& player);
    void onWebRpcResponse(const realtime::WebRpcAnswer& answer);
    void onPlayerPropertiesChanged(int actor, const realtime::Json& changes);
    void onJoinedRoom(const realtime::RoomInfo& room);
    void onCreatedRoom(const realtime::RoomInfo& room);
    void onJoinRoomFailed(realtime::ErrorCode code, const std::string& message);
    void onJoinRandomFailed(realtime::ErrorCode code, const std::string& message);
    void onLeftRoom();
    void onRealtimeEvent(const realtime::EventData& event);
    void onRemoteCall(const realtime::RemoteCallData& call);
    void onServiceError(realtime::ErrorCode code, const std::string& message);

    void dispatchService();
    void watchInternet();
    void runQueue();
    // The first step every room entry shares: remember the second step, publish the profile.
    void beginEntry(Action secondStep);
    void publishProfile();
    void enterNamedRoom(const TableInfo& tableInfo, const std::string& roomName, bool visibleAndOpen);
    engine::Device& device() const;

    std::unique_ptr<realtime::RealtimeClient> service_;
    engine::Device* device_ = nullptr;
    std::map<int, RemoteCallCallback> views_;
    engine::Scene* hookedScene_ = nullptr;
    engine::Event<>::Id dispatchHook_ = 0;
    bool runningQueue_ = false;
    // A connect that could not even start (an unusable address) is reported like any failed
    // connection, from the next dispatch, so that callers always hear of it the same way.
    bool connectFailurePending_ = false;
    // The server kind before the last report: the service already reports none by the time
    // it tells of a disconnection.
    realtime::ServerKind lastServerKind_ = realtime::ServerKind::None;
};

} // namespace punto
