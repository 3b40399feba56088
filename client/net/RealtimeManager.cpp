/*
 * Owns the client of the realtime service and turns its callbacks into log lines, events and calls
 * to attached receivers. A frame hook dispatches the service, while onFrame watches the device's
 * reachability. Sends go through webRpcCallMethod, which runs at once on a ready connection and
 * otherwise waits for onConnectedToMaster. Entering a room takes two steps: beginEntry queues the
 * publishing of the profile and keeps the actual room request in tableJoin, and
 * onPlayerPropertiesChanged then runs it. lastServerKind_ remembers where the client was, so that
 * a disconnection can tell a lost room from a lost master server.
 */
#include "client/net/RealtimeManager.h"

#include "client/foundation/App.h"
#include "client/foundation/LibExtensions.h"
#include "client/foundation/Profile.h"
#include "client/foundation/RecordJson.h"
#include "client/net/TableEventsReceiver.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"

#include <spdlog/fmt/fmt.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

namespace punto {

namespace {

constexpr std::string_view TestRoomName = "Test";
constexpr std::string_view TestLobbyName = "test";
constexpr std::string_view TestPluginName = "CustomPlugin";
constexpr std::uint8_t TestPlayerLimit = 9;
// Rooms this client creates carry a player limit above the table's own, so that a random
// join, which asks for exactly the table's limit, never lands in one of them.
constexpr std::int32_t CreatedRoomExtraPlayers = 50;

// The local time as long time text, "14:05:09".
std::string longTimeText()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local {};
    // localtime_r fills a local variable, unlike localtime, whose shared result another thread
    // could overwrite. The eight characters and the terminator fit well within the buffer.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// "RealtimeManager:::14:05:09:::OnJoinedRoom:::" and the rest of a callback's line.
std::string callbackLine(std::string_view what)
{
    std::string line(RealtimeManager::ClassName);
    line += ":::";
    line += longTimeText();
    line += ":::";
    line += what;
    return line;
}

std::string codeAndMessage(realtime::ErrorCode code, const std::string& message)
{
    realtime::Json json { { "code", static_cast<std::int32_t>(code) }, { "message", message } };
    // The replace handler matters because the message comes from the server: with the default one,
    // dump would throw on text that is not valid UTF-8.
    return json.dump(-1, ' ', false, realtime::Json::error_handler_t::replace);
}

realtime::TypedLobby sqlLobby(const NullableText& name)
{
    return realtime::TypedLobby { name.value_or(""), realtime::LobbyKind::Sql };
}

// One byte on the wire: only the low 8 bits of the limit travel.
std::uint8_t lowByte(std::int32_t value)
{
    // Going through the unsigned type keeps the low bits well defined for any input: 56 stays 56,
    // while 260 becomes 4.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
}

// A player's name for the log: the nick name of the profile he published, else his actor
// number. The property comes from another client, so anything unreadable falls back.
std::string playerName(const realtime::Player& player)
{
    auto fallback = "actor " + std::to_string(player.actor);
    auto profile = player.properties.find("profile");
    // The type is tested before get, which would throw on a property that is not a string.
    if (profile == player.properties.end() || !profile->is_string())
        return fallback;
    auto record = fromJsonText<Profile>(profile->get<std::string>());
    if (!record)
        return fallback;
    // The nick name comes first, then the user name, then the actor number; an empty name counts
    // as missing.
    if (record.value().NickName && !record.value().NickName->empty())
        return *record.value().NickName;
    if (record.value().UserName && !record.value().UserName->empty())
        return *record.value().UserName;
    return fallback;
}

} // namespace

// Binds the service's callbacks to this object before any connection can be opened, so no outcome
// goes unheard. The lambdas hold a bare `this`, which is why the destructor has to end the service
// first.
RealtimeManager::RealtimeManager() : service_(std::make_unique<realtime::RealtimeClient>())
{
    auto& s = *service_;
    s.onConnected = [this] { onConnectedToRealtime(); };
    s.onConnectedToMaster = [this] { onConnectedToMaster(); };
    s.onConnectionFailed = [this](realtime::DisconnectCause cause) { onConnectionFail(cause); };
    s.onDisconnected = [this](realtime::DisconnectCause cause) { onDisconnected(cause); };
    s.onLeftLobby = [this](const realtime::TypedLobby&) { onLeftLobby(); };
    s.onPlayerDisconnected = [this](const realtime::Player& player) { onPlayerDisconnected(player); };
    s.onWebRpcResponse = [this](const realtime::WebRpcAnswer& answer) { onWebRpcResponse(answer); };
    s.onPlayerPropertiesChanged = [this](int actor, const realtime::Json& changes) {
        onPlayerPropertiesChanged(actor, changes);
    };
    s.onCreatedRoom = [this](const realtime::RoomInfo& room) { onCreatedRoom(room); };
    s.onJoinedRoom = [this](const realtime::RoomInfo& room) { onJoinedRoom(room); };
    s.onJoinRoomFailed = [this](realtime::ErrorCode code, const std::string& message) {
        onJoinRoomFailed(code, message);
    };
    s.onJoinRandomFailed = [this](realtime::ErrorCode code, const std::string& message) {
        onJoinRandomFailed(code, message);
    };
    s.onLeftRoom = [this] { onLeftRoom(); };
    s.onError = [this](realtime::ErrorCode code, const std::string& message) { onServiceError(code, message); };
    s.onRemoteCall = [this](const realtime::RemoteCallData& call) { onRemoteCall(call); };
    // Game events are taken only once a channel attaches (AttachEvent).
}

RealtimeManager::~RealtimeManager()
{
    // The service's callbacks point at this object; the client and its I/O thread go first.
    service_.reset();
    if (Instance.get() == this)
        Instance.reset();
}

engine::Device& RealtimeManager::device() const
{
    // A device set on this object takes precedence over the platform's own instance.
    return device_ ? *device_ : engine::Device::instance();
}

// ---- Life cycle ----------------------------------------------------------------------------

void RealtimeManager::onCreate()
{
    Instance = this;
    // Remembered so that onDestroy removes the hook from the very scene it was added to.
    hookedScene_ = &scene();
    dispatchHook_ = hookedScene_->addFrameHook(engine::Scene::Phase::Early, [this] { dispatchService(); });
    // What the connection queues starts the next frame early instead of waiting for its tick.
    service_->setWakeUp([queue = &hookedScene_->mainThread()] { queue->wake(); });
    device().setScreenSleep(engine::ScreenSleep::NeverSleep);
}

void RealtimeManager::onStart()
{
    spdlog::info("{}.........", ClassName);
}

void RealtimeManager::onFrame(double)
{
    // Reachability is polled once per frame; the elapsed time is not needed.
    watchInternet();
}

void RealtimeManager::onDestroy()
{
    // The hook captures `this`, so it must be gone before the object is. Setting the pointer to
    // null makes a second call, or one without onCreate, skip the removal.
    if (hookedScene_) {
        hookedScene_->removeFrameHook(engine::Scene::Phase::Early, dispatchHook_);
        hookedScene_ = nullptr;
    }
    device().setScreenSleep(engine::ScreenSleep::SystemSetting);
    if (Instance.get() == this)
        Instance.reset();
}

void RealtimeManager::dispatchService()
{
    // The flag is cleared before the handler runs. A listener that answers the failure with
    // another connectToServer can therefore set it again, and that new failure is reported on the
    // next dispatch.
    if (std::exchange(connectFailurePending_, false))
        onConnectionFail(realtime::DisconnectCause::ConnectFailed);
    service_->dispatch();
}

// ---- Internet watch --------------------------------------------------------------------------

void RealtimeManager::watchInternet()
{
    bool reachable = isCheckInternetConnection();
    // Only a change raises an event, not the state itself. isInternet is updated before the event
    // goes out, so a listener reading it sees the new value.
    if (reachable && !isInternet) {
        isInternet = true;
        OnInternetEventer(InternetStatus::ACTIVE);
    } else if (!reachable && isInternet) {
        isInternet = false;
        OnInternetEventer(InternetStatus::DEACTIVE);
        spdlog::info("Connecting to server.........");
    }
}

bool RealtimeManager::isCheckInternetConnection() const
{
    // Whatever kind of network the device reports counts as internet, as long as it is not
    // NotReachable.
    return device().reachability() != engine::Reachability::NotReachable;
}

// ---- Connection ------------------------------------------------------------------------------

void RealtimeManager::connectToServer()
{
    std::string problem;
    auto endpoint = connectionSettings.endpoint(&problem);
    if (!endpoint) {
        spdlog::error("{}: cannot connect to the realtime address \"{}\": {}", ClassName, connectionSettings.address,
                      problem);
        // The failure is reported from the next dispatchService instead of from inside this call.
        // The caller thus gets it after connectToServer has returned, through the same
        // OnConnectedToRealtimeEventer as a failure the service reports.
        connectFailurePending_ = true;
        return;
    }
    realtime::ClientSettings settings;
    settings.endpoint = std::move(*endpoint);
    settings.gameVersion = device().appVersion();
    if (!service_->connect(settings))
        spdlog::info("{}: a connection is already open or opening; its outcome will be reported", ClassName);
}

bool RealtimeManager::isConnected() const
{
    return service_->isConnectedAndReady();
}

void RealtimeManager::onConnectedToRealtime()
{
    spdlog::info("{}", callbackLine("OnConnectedToRealtime:::"));
}

void RealtimeManager::onConnectedToMaster()
{
    // Recorded now because the service may no longer know its server kind by the time
    // onDisconnected asks for it.
    lastServerKind_ = service_->serverKind();
    spdlog::info("{}", callbackLine("OnConnectedToMaster"));
    // Listeners hear of the connection before the waiting sends go out. If one of them calls
    // WebRpcCall on the ready connection, the older sends run first and then its own, and runQueue
    // below may find nothing left.
    OnConnectedToRealtimeEventer(RealtimeCallbackType::CONNECTED);
    spdlog::info("RPC Called........");
    runQueue();
}

void RealtimeManager::onConnectionFail(realtime::DisconnectCause cause)
{
    // Also reached from dispatchService for an address that could not be read. Queued sends are
    // kept and go out with the next successful connection.
    lastServerKind_ = realtime::ServerKind::None;
    spdlog::info("{}", callbackLine(std::string("OnConnectionFail:::::") + realtime::disconnectCauseName(cause)));
    OnConnectedToRealtimeEventer(RealtimeCallbackType::FAILED);
}

void RealtimeManager::onDisconnected(realtime::DisconnectCause cause)
{
    // Must be read before the next line resets it. The result only selects the closing log line;
    // no reconnection starts here.
    bool wasOnGameServer = lastServerKind_ == realtime::ServerKind::Game;
    lastServerKind_ = realtime::ServerKind::None;
    OnConnectedToRealtimeEventer(RealtimeCallbackType::DISCONNECT);
    spdlog::info("{}", callbackLine("OnDisconnectedFromRealtime"));
    spdlog::debug("{}: disconnected because of {}", ClassName, realtime::disconnectCauseName(cause));
    spdlog::info("{}", wasOnGameServer ? "OnDisconnectedectAndReJoin" : "OnDisconnectedFromRealtime = connectToServer");
}

void RealtimeManager::onLeftLobby()
{
    spdlog::info("OnLeftLobby ......");
}

void RealtimeManager::onPlayerDisconnected(const realtime::Player& player)
{
    spdlog::info("Player Disconnected {}", playerName(player));
}

void RealtimeManager::onServiceError(realtime::ErrorCode code, const std::string& message)
{
    spdlog::warn("{}: the realtime service refused a request: {} ({})", ClassName, message,
                 realtime::errorCodeName(code));
}

// ---- Web RPC queue ---------------------------------------------------------------------------

void RealtimeManager::WebRpcCall(Action action)
{
    // Queued even when the connection is ready, so that sends keep the order in which they were
    // asked for. Without a connection the action stays in the queue until onConnectedToMaster runs
    // it.
    webRpcCallMethod.push_back(std::move(action));
    if (!service_->isConnectedAndReady()) {
        spdlog::info("{} Raise a request to Connect...", ClassName);
        // reconnect may also decline for a reason other than a missing earlier connection, so the
        // state is checked too, and the hint is logged only when the service is really
        // disconnected.
        if (!service_->reconnect() && service_->state() == realtime::ConnectionState::Disconnected)
            spdlog::info("{}: the service has no earlier connection to reconnect; the send waits for connectToServer",
                         ClassName);
        return;
    }
    spdlog::info("RPC Called........");
    runQueue();
}

void RealtimeManager::runQueue()
{
    // An action may queue another (a room entry's first step does not, a web RPC answer
    // handler may): it is picked up by this same loop rather than by a nested one, which
    // would run the action that is still running a second time.
    if (runningQueue_)
        return;
    runningQueue_ = true;
    while (!webRpcCallMethod.empty()) {
        // Taken out of the queue before it runs: the action may append to the queue, and one that
        // throws must not still be at the front for the next turn.
        Action action = std::move(webRpcCallMethod.front());
        webRpcCallMethod.pop_front();
        if (!action)
            continue;
        try {
            // A failure is logged and the loop goes on, so one bad send neither holds up the ones
            // behind it nor leaves runningQueue_ set, which would block later runs.
            action();
        } catch (const std::exception& error) {
            spdlog::error("{}: a queued send failed: {}", ClassName, error.what());
        }
    }
    runningQueue_ = false;
}

void RealtimeManager::AttachRpc(WebRpcResponseCallback callback)
{
    // There is one receiver for web RPC answers; attaching another replaces the first.
    WebRpcResponse = std::move(callback);
}

void RealtimeManager::DetachRpc()
{
    WebRpcResponse = nullptr;
}

void RealtimeManager::onWebRpcResponse(const realtime::WebRpcAnswer& answer)
{
    // An answer with no parameters ends here, with a warning first if its return code reports a
    // failure. The code is not consulted for an answer that does carry parameters; that one goes
    // on by its text.
    if (answer.parameters.empty() || !answer.parameters.is_object()) {
        if (answer.returnCode != realtime::ErrorCode::Ok)
            spdlog::warn("{}: web RPC \"{}\" failed: {} ({})", ClassName, answer.name, answer.message,
                         realtime::errorCodeName(answer.returnCode));
        spdlog::info("{}_OnWebRpcResponse:::::No data found!", ClassName);
        return;
    }
    auto text = answer.answerText();
    if (!text) {
        spdlog::warn("{}: web RPC \"{}\" answered without a text under the key 0; dropped", ClassName, answer.name);
        return;
    }
    // Answers are not kept for later: one that arrives between DetachRpc and the next AttachRpc is
    // lost.
    if (!WebRpcResponse) {
        spdlog::warn("{}: web RPC \"{}\" answered while no channel is attached; dropped", ClassName, answer.name);
        return;
    }
    WebRpcResponse(*text);
}

// ---- Game events -----------------------------------------------------------------------------

void RealtimeManager::AttachEvent(RealtimeEventCallback callback)
{
    RealtimeEventResponse = std::move(callback);
    // The service gets a handler only while a channel is attached. It goes through
    // onRealtimeEvent, which reads the stored callback for each event, so attaching again simply
    // changes the receiver.
    service_->onEvent = [this](const realtime::EventData& event) { onRealtimeEvent(event); };
}

void RealtimeManager::DetachEvent()
{
    // Taking the handler off the service is what stops the events; the stored callback stays until
    // the next AttachEvent replaces it.
    service_->onEvent = nullptr;
}

void RealtimeManager::onRealtimeEvent(const realtime::EventData& event)
{
    if (RealtimeEventResponse)
        RealtimeEventResponse(event.code, event.content, event.sender);
}

void RealtimeManager::AttachView(int viewId, RemoteCallCallback callback)
{
    // One receiver per view id: attaching a second under the same id replaces the first.
    views_[viewId] = std::move(callback);
}

void RealtimeManager::DetachView(int viewId)
{
    // Detaching an id that was never attached does nothing.
    views_.erase(viewId);
}

void RealtimeManager::onRemoteCall(const realtime::RemoteCallData& call)
{
    auto view = views_.find(call.viewId);
    // A view may be gone by the time a call for it arrives, so a missing or empty receiver is
    // logged and the call dropped.
    if (view == views_.end() || !view->second) {
        spdlog::warn("{}: remote call {} from actor {} for view {}, which no view here takes", ClassName, call.method, call.sender, call.viewId);
        return;
    }
    // Copied first: the receiver may detach its own view while it runs.
    RemoteCallCallback receiver = view->second;
    receiver(call);
}

// ---- Room entries ----------------------------------------------------------------------------

void RealtimeManager::publishProfile()
{
    // The engine's writer keeps the plain fields only: the bank details stay out of the room.
    realtime::Json properties { { "profile", toEngineJsonText(App::profile) } };
    // After a refusal the second step remains in tableJoin. It runs with the next reported
    // property change, unless another entry replaces it first.
    if (!service_->setLocalPlayerProperties(properties))
        spdlog::error("{}: the profile could not be published: the connection is not ready", ClassName);
}

// Runs a room entry in two steps, so that the profile is published before the room is asked for.
// The first step goes through the queue and thus waits for a connection if need be; `secondStep`
// then waits in tableJoin until onPlayerPropertiesChanged picks it up.
void RealtimeManager::beginEntry(Action secondStep)
{
    WebRpcCall([this, secondStep = std::move(secondStep)] {
        // Only the latest entry's second step is kept: an earlier one still waiting for its
        // property confirmation is dropped here.
        tableJoin = secondStep;
        publishProfile();
    });
}

void RealtimeManager::onPlayerPropertiesChanged(int actor, const realtime::Json& changes)
{
    realtime::Json reported { { "actor", actor }, { "properties", changes } };
    spdlog::info("OnRealtimePlayerPropertiesChanged::::{}",
                 reported.dump(-1, ' ', false, realtime::Json::error_handler_t::replace));
    if (tableJoin) {
        // Moved out and cleared before it runs, so later property changes do not repeat it. The
        // step may also begin a new entry, whose own second step would be wiped if the clearing
        // came afterwards.
        Action step = std::move(tableJoin);
        tableJoin = nullptr;
        step();
    }
}

void RealtimeManager::enterNamedRoom(const TableInfo& tableInfo, const std::string& roomName, bool visibleAndOpen)
{
    realtime::RoomOptions options;
    // Without a plugin name the options keep their default list, instead of asking for a plugin
    // with an empty name.
    if (tableInfo.Plugin && !tableInfo.Plugin->empty())
        options.plugins = { *tableInfo.Plugin };
    options.playerTtl = tableInfo.PlayerTTL;
    options.emptyRoomTtl = tableInfo.RoomTTL;
    options.cleanupCacheOnLeave = false;
    // A table for 6 creates a room for 56, which a random join asking for 6 does not match. The
    // sum has to fit in one byte, so this distance holds for table limits up to 205, where it
    // reaches 255.
    options.maxPlayers = lowByte(tableInfo.MaxPlayer + CreatedRoomExtraPlayers);
    // False does not hide or close the room; it leaves both options at their defaults.
    if (visibleAndOpen) {
        options.isVisible = true;
        options.isOpen = true;
    }
    options.customProperties = realtime::Json { { "TableInfo", toEngineJsonText(tableInfo) } };
    // Set as soon as the room is asked for, before the outcome is known; onJoinedRoom replaces it
    // with the name the service confirms.
    RoomName = roomName;
    if (!service_->joinOrCreateRoom(roomName, options, sqlLobby(tableInfo.LobbyName)))
        spdlog::error("{}: the room \"{}\" could not be asked for: the connection is not ready", ClassName, roomName);
}

void RealtimeManager::CreateAndJoinGame(const TableInfo& tableInfo)
{
    spdlog::info("{}", LibExtensions::Colored(fmt::format("{}::::Creating Room With Table Info :::\n{}", ClassName,
                                                           toEngineJsonText(tableInfo)),
                                               Colors::green));
    // The step works on its own copy of the table info, since it runs after this call has
    // returned. The copy is mutable because the step writes the new room name into it; the
    // caller's record stays unchanged.
    beginEntry([this, info = tableInfo]() mutable {
        // The room is named after the milliseconds since the epoch at the moment the step runs,
        // not when the game was requested, so time spent waiting for a connection does not age the
        // name.
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        info.RoomName = std::to_string(now.count());
        spdlog::info(" Tableinfo.RoomName={}", *info.RoomName);
        // The room property is written after the new name, so it carries it.
        enterNamedRoom(info, *info.RoomName, false);
    });
}

void RealtimeManager::ReJoinGame(const TableInfo& tableInfo)
{
    spdlog::info("{}", LibExtensions::Colored(fmt::format("{}::::Join Room With Table Info :::\n{}", ClassName,
                                                           toEngineJsonText(tableInfo)),
                                               Colors::green));
    beginEntry([this, tableInfo] {
        // An unset room name is sent as an empty one. Unlike CreateAndJoinGame, the name comes
        // from the table info, and the room is explicitly marked visible and open.
        std::string name = tableInfo.RoomName.value_or("");
        spdlog::info("Roomm Jon   ={}", name);
        enterNamedRoom(tableInfo, name, true);
    });
}

void RealtimeManager::JoinRandomGame(const TableInfo& tableInfo)
{
    spdlog::info("{}:::{}::::Join Random Room With Lobby:::{}", ClassName, longTimeText(),
                 tableInfo.LobbyName.value_or(""));
    realtime::JoinRandomRoomParams params;
    params.lobby = sqlLobby(tableInfo.LobbyName);
    // Exactly the table's limit, never the created rooms' larger one.
    params.expectedMaxPlayers = lowByte(tableInfo.MaxPlayer);
    params.matchmaking = realtime::MatchmakingMode::FillRoom;
    beginEntry([this, tableInfo, params] {
        // Provisional, as the service picks the room: the name from the table info stands until
        // onJoinedRoom stores the real one.
        RoomName = tableInfo.RoomName;
        spdlog::info("Goto JoinRandomRoom");
        if (!service_->joinRandomRoom(params))
            spdlog::error("{}: the random join could not be asked for: the connection is not ready", ClassName);
    });
}

void RealtimeManager::TestPlugin()
{
    realtime::RoomOptions options;
    options.plugins = { std::string(TestPluginName) };
    options.maxPlayers = TestPlayerLimit;
    options.cleanupCacheOnLeave = false;
    realtime::TypedLobby lobby { std::string(TestLobbyName), realtime::LobbyKind::Sql };
    // Goes straight to the service, without the queue or the profile step, so it needs a ready
    // connection at the time of the call and is not repeated later.
    if (!service_->joinOrCreateRoom(std::string(TestRoomName), options, lobby))
        spdlog::error("{}: TestPlugin needs a ready connection", ClassName);
}

// ---- Room callbacks --------------------------------------------------------------------------

void RealtimeManager::onCreatedRoom(const realtime::RoomInfo& room)
{
    spdlog::info("{}", callbackLine("OnCreatedRoom:::" + room.name));
}

void RealtimeManager::onJoinedRoom(const realtime::RoomInfo& room)
{
    // From here on a disconnection counts as one from the game server, if that is the kind the
    // service reports now.
    lastServerKind_ = service_->serverKind();
    RoomName = room.name;
    spdlog::info("{}", LibExtensions::Colored(callbackLine("OnJoinedRoom:::" + room.name), Colors::green));
    // Raised last, so that listeners already find the confirmed name in RoomName.
    OnRoomJoinEventer();
}

void RealtimeManager::onJoinRoomFailed(realtime::ErrorCode code, const std::string& message)
{
    auto line = callbackLine("OnRealtimeJoinRoomFailed:::" + codeAndMessage(code, message));
    spdlog::info("{}", LibExtensions::Colored(line, Colors::red));
    // Listeners get no code or message, which go to the log alone. No other room is tried from
    // here.
    OnRealtimeJoinRoomFailedEventer();
}

void RealtimeManager::onJoinRandomFailed(realtime::ErrorCode code, const std::string& message)
{
    auto line = callbackLine("OnRealtimeRandomJoinFailed:::" + codeAndMessage(code, message));
    spdlog::info("{}", LibExtensions::Colored(line, Colors::red));
    // A separate event from a failed named join, so a listener can answer the lack of a matching
    // room differently, for example with CreateAndJoinGame.
    OnRealtimeRandomJoinFailedEventer();
}

void RealtimeManager::onLeftRoom()
{
    // After a leave the service is back on its master server; after a drop it reports none
    // already, and the disconnection that follows must still see that it was in a room.
    if (service_->serverKind() != realtime::ServerKind::None)
        lastServerKind_ = service_->serverKind();
    spdlog::info("{}", LibExtensions::Colored(callbackLine("OnLeftRoom"), Colors::lime));
    // With no table screen open there is nobody to tell, and the leave ends with the log line.
    if (TableEvents* table = TableEventsReceiver::open())
        table->roomLeft();
}

} // namespace punto
