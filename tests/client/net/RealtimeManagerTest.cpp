// RealtimeManager against the real realtime server on loopback, in a headless scene stepped
// frame by frame. The account web service behind web RPCs is a small HTTP server that echoes.
#include "tests/client/net/LogCapture.h"
#include "tests/support/WaitLimit.h"
#include "client/net/RealtimeManager.h"

#include "client/app/TableEventsWiring.h"
#include "client/foundation/App.h"
#include "client/foundation/RecordJson.h"
#include "client/table/TableView.h"
#include "engine/platform/Device.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "realtime/server/CustomPlugin.h"
#include "realtime/server/RealtimeServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace punto {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using realtime::Json;

using punto::testing::LogCapture;

// A loopback port that nothing listens on: bound without listening, then closed.
int unusedPort()
{
    // The zeroed address leaves the port at 0, so bind picks a free one, which getsockname then
    // reads back into the same structure.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // sin_port is in network byte order. Without ntohs a little-endian machine would swap the two
    // bytes: 5058 (0x13C2) would come back as 49683 (0xC213).
    int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The account web service as far as these tests need it: every web RPC is answered with
// "<name>:<body>".
class EchoAccountService {
public:
    EchoAccountService()
    {
        // The route takes one path segment of word characters: a POST of {} to /getuserprofile is
        // answered with "getuserprofile:{}". The answer therefore shows both which RPC arrived and
        // with what body.
        server_.Post(R"(/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.matches[1].str() + ":" + request.body, "application/json");
        });
        // Binding happens here and not in the thread, so the port is known and baseUrl() usable
        // once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the accept loop runs: a test that ends at once would hang in
        // the destructor without this wait.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~EchoAccountService()
    {
        // Stopping comes first because it makes listen_after_bind() return; join() would otherwise
        // wait for ever. The join is needed too, since destroying a thread that is still joinable
        // ends the process.
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Counts roomLeft() calls. Once added to a scene node it is what TableView::Instance points to, so
// a leave reported to the table screen ends up in this counter.
class RecordingTableView : public TableView {
public:
    void roomLeft() override { ++roomsLeft; }
    int roomsLeft = 0;
};

// The created-room test reads these values back from the room: PlayerTTL 4000 as playerTtl,
// RoomTTL 1000 as emptyRoomTtl. RoomName is left unset here; the rejoin tests fill it in
// themselves.
TableInfo tableInfo(std::string lobby, std::int32_t maxPlayer)
{
    TableInfo info;
    info.LobbyName = std::move(lobby);
    info.TableId = "T-1";
    info.Plugin = realtime::CustomPlugin::Name;
    info.PlayerTTL = 4000;
    info.RoomTTL = 1000;
    info.TableName = "Gold 1";
    info.MaxPlayer = maxPlayer;
    return info;
}

// Uses the system clock in milliseconds, the same scale as the digits CreateAndJoinGame() uses for
// a room name, so a test can check that the name lies between two readings.
std::int64_t nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Holds a manager in a scene that the tests step by hand. A test starts something, waits for it in
// runUntil(), and then reads the counters, the happenings list and the captured log. The usual
// order is startServer(), createManager(), connect(), because createManager() takes over the
// server's address only if the server already exists.
class RealtimeManagerTest : public ::testing::Test {
protected:
    // NotForwarded starts the server without a base URL for web RPCs, which makes it answer them
    // with an error and no data.
    enum class WebRpcs { Echoed, NotForwarded };

    void SetUp() override
    {
        capture_ = std::make_shared<LogCapture>();
        // The capture is added beside the existing sinks, so log lines still go to their usual
        // output as well.
        spdlog::default_logger()->sinks().push_back(capture_);
        // The profile is static and outlives a test, so it is reset first to keep values from an
        // earlier test out of this one.
        App::profile = Profile {};
        App::profile.UserId = "u-17";
        App::profile.NickName = "Lucky";
        App::profile.Chips = 2500;
        // These two bank details are filled in so that the created-room test can show that they
        // are left out of the published profile.
        App::profile.AHName = "Account Holder";
        App::profile.ACNo = "0001234";
        // Gives each test an online start, whatever the network state of the machine it runs on.
        device.overrideReachability(engine::Reachability::ReachableViaLocalArea);
        // The bare clients in these tests connect with the same text as their gameVersion.
        device.overrideAppVersion("1.4.2");
        wireTableEvents();
    }

    void TearDown() override
    {
        auto& sinks = spdlog::default_logger()->sinks();
        // The default logger outlives the fixture and shares ownership of the capture, so without
        // this the capture would stay alive and go on collecting lines from later tests.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), capture_), sinks.end());
        // The scene goes before the server, so the manager's connection closes first.
        manager = nullptr;
        scene.reset();
        other.reset();
        if (server)
            server->stop();
    }

    void startServer(WebRpcs webRpcs = WebRpcs::Echoed)
    {
        realtime::CustomPlugin::registerPlugin();
        realtime::RealtimeServerSettings settings;
        settings.transport.bindAddress = "127.0.0.1";
        // Port 0 lets the system choose a free port. The real one comes from server->port(), which
        // serverAddress() and the bare clients use.
        settings.transport.port = 0;
        settings.transport.threads = 2;
        if (webRpcs == WebRpcs::Echoed) {
            // The echo service has to be up before the server settings are complete, because its
            // base URL contains the port it was given.
            accountService = std::make_unique<EchoAccountService>();
            settings.webRpcBaseUrl = accountService->baseUrl();
        }
        server = std::make_unique<realtime::RealtimeServer>(settings);
        server->start();
    }

    // Needs startServer() to have run, as it reads the port from the server object.
    std::string serverAddress() const { return "ws://127.0.0.1:" + std::to_string(server->port()); }

    // The manager is set up before it joins the scene: its device and address are known by the
    // time it wakes up.
    RealtimeManager& createManager()
    {
        auto node = std::make_unique<engine::Node>("RealtimeManager");
        auto& created = node->addComponent<RealtimeManager>();
        created.setDevice(device);
        // Without a server the address is left as it is, so a test can set its own, or need none.
        if (server)
            created.connectionSettings.address = serverAddress();
        // Moving the unique_ptr hands over ownership but leaves the node where it is in memory, so
        // the reference and the manager pointer stay valid for as long as the scene keeps the
        // node.
        scene->root().addChild(std::move(node));
        manager = &created;
        // Connection events are stored by name, so a test can add entries of its own, such as
        // "send", and compare one list that shows the order of both.
        subscriptions.emplace_back(RealtimeManager::OnConnectedToRealtimeEventer,
            [this](RealtimeCallbackType type) { happenings.push_back(std::string(enumName(type))); });
        subscriptions.emplace_back(RealtimeManager::OnRoomJoinEventer, [this] { ++roomJoins; });
        subscriptions.emplace_back(RealtimeManager::OnRealtimeJoinRoomFailedEventer, [this] { ++joinFailures; });
        subscriptions.emplace_back(RealtimeManager::OnRealtimeRandomJoinFailedEventer,
            [this] { ++randomJoinFailures; });
        return created;
    }

    // Steps frames until the condition holds or the wait limit has passed.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = punto::testing::WaitLimit)
    {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The steady clock keeps the limit unaffected by changes to the system time.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            scene->advance(1.0 / 60.0);
            // The bare client is not part of the scene, so advancing the scene does nothing for
            // it; its messages are handled through this call.
            if (other)
                other->dispatch();
            // Leaves the server's threads time to work between frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Steps a few more frames, for the tests that check that nothing else happens.
    void settle(int frames = 30)
    {
        // With the default of 30 frames this is half a second of scene time (30 / 60) and at least
        // 30 ms of real time, in which a late message can still arrive.
        for (int i = 0; i < frames; ++i) {
            scene->advance(1.0 / 60.0);
            if (other)
                other->dispatch();
            std::this_thread::sleep_for(1ms);
        }
    }

    void connect()
    {
        manager->connectToServer();
        // ASSERT_TRUE returns from this helper alone, which is why it must return void. After a
        // failed connection the calling test goes on, with the failure recorded.
        ASSERT_TRUE(runUntil([&] { return manager->isConnected(); }));
    }

    bool joined() const { return manager->service().inRoom(); }
    // Dereferences the current room, so it may be called only while the manager is in one.
    const realtime::RoomInfo& room() const { return *manager->service().currentRoom(); }

    // A second player that is not a RealtimeManager: a bare service client.
    realtime::RealtimeClient& otherPlayer()
    {
        // A second call destroys the previous client, and references to it with it. The new one is
        // stored before the wait below, because runUntil() dispatches whatever this member holds.
        other = std::make_unique<realtime::RealtimeClient>();
        realtime::ClientSettings settings;
        settings.endpoint.port = server->port();
        settings.gameVersion = "1.4.2";
        other->connect(settings);
        // Expected, not asserted: ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] { return other->isConnectedAndReady(); }));
        return *other;
    }

    std::shared_ptr<LogCapture> capture_;
    engine::Device device;
    std::unique_ptr<EchoAccountService> accountService;
    std::unique_ptr<realtime::RealtimeServer> server;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::unique_ptr<realtime::RealtimeClient> other;
    // Points into the scene and owns nothing; TearDown clears it before the scene goes.
    RealtimeManager* manager = nullptr;
    std::vector<engine::Subscription> subscriptions;
    std::vector<std::string> happenings;
    int roomJoins = 0;
    int joinFailures = 0;
    int randomJoinFailures = 0;
};

// ---- Life cycle ------------------------------------------------------------------------------

TEST_F(RealtimeManagerTest, keepsItselfAsInstanceAndTheScreenAwakeWhileItLives)
{
    // This also shows that no manager is left over from a test that ran earlier in the same
    // process.
    EXPECT_FALSE(RealtimeManager::Instance);
    auto& created = createManager();
    EXPECT_EQ(RealtimeManager::Instance.get(), &created);
    EXPECT_EQ(device.screenSleep(), engine::ScreenSleep::NeverSleep);
    scene->advance(1.0 / 60.0);
    EXPECT_EQ(capture_->count("RealtimeManager........."), 1);

    created.node().destroy();
    // The effects of destroy() are looked at after one more frame, not straight after the call.
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(RealtimeManager::Instance);
    EXPECT_EQ(device.screenSleep(), engine::ScreenSleep::SystemSetting);
}

// ---- Internet watch --------------------------------------------------------------------------

TEST_F(RealtimeManagerTest, reportsEachChangeOfReachabilityOnce)
{
    createManager();
    std::vector<InternetStatus> reports;
    engine::Subscription watch(RealtimeManager::OnInternetEventer, [&](InternetStatus s) { reports.push_back(s); });

    scene->advanceFrames(3);
    EXPECT_TRUE(reports.empty()) << "online from the start is no change";

    device.overrideReachability(engine::Reachability::NotReachable);
    // The state stays the same for five frames, yet the list below holds a single DEACTIVE: only a
    // change is reported, not each look at the device.
    scene->advanceFrames(5);
    EXPECT_FALSE(manager->isInternet);
    EXPECT_FALSE(manager->isCheckInternetConnection());
    // Mobile data counts as reachable as well as a local network does.
    device.overrideReachability(engine::Reachability::ReachableViaCarrier);
    scene->advanceFrames(5);

    EXPECT_THAT(reports, ElementsAre(InternetStatus::DEACTIVE, InternetStatus::ACTIVE));
    EXPECT_TRUE(manager->isInternet);
    // One such line for all 13 frames: neither the online start nor the repeated frames after the
    // return add another.
    EXPECT_EQ(capture_->count("Connecting to server........."), 1);
}

// ---- Connection ------------------------------------------------------------------------------

TEST_F(RealtimeManagerTest, connectingLogsEachStepAndRaisesConnected)
{
    startServer();
    createManager();
    connect();
    EXPECT_THAT(happenings, ElementsAre("CONNECTED"));
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@:::OnConnectedToRealtime:::)"));
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@:::OnConnectedToMaster)"));
    // indexOf() gives -1 for a line it cannot find, and -1 would pass as the smaller index. The
    // pattern checks above make sure that both lines are there.
    EXPECT_LT(capture_->indexOf(":::OnConnectedToRealtime:::"), capture_->indexOf(":::OnConnectedToMaster"));
}

TEST_F(RealtimeManagerTest, anUnreachableOrUnusableAddressIsReportedAsAFailedConnection)
{
    struct Case {
        std::string address;
    };
    // The two cases fail at different points. The first address is well formed but nothing listens
    // there; the second is refused for its scheme, because only ws and wss addresses yield an
    // endpoint.
    for (const Case& c : { Case { "ws://127.0.0.1:" + std::to_string(unusedPort()) }, Case { "http://127.0.0.1:1" } }) {
        SCOPED_TRACE(c.address);
        // One manager serves both cases, so the second one also shows that a failed attempt does
        // not stand in the way of the next.
        if (!manager)
            createManager();
        // Emptied for each case, or the FAILED of the first would end the second wait at once.
        happenings.clear();
        manager->connectionSettings.address = c.address;
        manager->connectToServer();
        ASSERT_TRUE(runUntil([&] { return !happenings.empty(); }));
        EXPECT_THAT(happenings, ElementsAre("FAILED"));
        EXPECT_FALSE(manager->isConnected());
    }
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@:::OnConnectionFail:::::ConnectFailed)"));
}

// ---- Web RPC queue ---------------------------------------------------------------------------

TEST_F(RealtimeManagerTest, sendsQueuedOfflineRunInOrderOnceConnectedAfterConnectedIsRaised)
{
    startServer();
    createManager();
    std::vector<std::string> answers;
    manager->AttachRpc([&](const std::string& text) { answers.push_back(text); });
    auto send = [&](std::string name, std::string body) {
        // Name and body are captured by value because the closure waits in the queue after send()
        // has returned. The fixture outlives the queue, so reaching its members from the closure
        // is fine.
        return [&, name, body] {
            happenings.push_back("send " + name + " connected=" + (manager->isConnected() ? "yes" : "no"));
            manager->service().webRpc(name, body);
        };
    };

    manager->WebRpcCall(send("getuserprofile", R"({"UserId":"u-17"})"));
    manager->WebRpcCall(send("getlobbytables", R"({"League":1})"));
    scene->advanceFrames(2);
    EXPECT_TRUE(happenings.empty());
    // Advancing frames does not empty the queue while offline: both sends are still held, and each
    // of them logged its own request to connect.
    EXPECT_EQ(manager->webRpcCallMethod.size(), 2u);
    EXPECT_EQ(capture_->count("RealtimeManager Raise a request to Connect..."), 2);

    manager->connectToServer();
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    // The sends note the connection state at the moment they run, so this one list shows that
    // CONNECTED was raised first and that the queue ran first in, first out.
    EXPECT_THAT(happenings,
        ElementsAre("CONNECTED", "send getuserprofile connected=yes", "send getlobbytables connected=yes"));
    EXPECT_THAT(answers, ElementsAre(R"(getuserprofile:{"UserId":"u-17"})", R"(getlobbytables:{"League":1})"));
    EXPECT_TRUE(manager->webRpcCallMethod.empty());
    EXPECT_GE(capture_->count("RPC Called........"), 1);
}

TEST_F(RealtimeManagerTest, aSendWhileConnectedRunsBeforeTheCallReturnsAndSendsItQueuesRunInTheSamePass)
{
    startServer();
    createManager();
    connect();
    std::vector<std::string> order;
    manager->WebRpcCall([&] {
        order.push_back("outer");
        manager->WebRpcCall([&] { order.push_back("inner"); });
        order.push_back("outer done");
    });
    // "inner" is queued while "outer" is still running and has to wait for it; a nested run would
    // give outer, inner, outer done. It still runs before the first WebRpcCall() returns, since no
    // frame is advanced in this test after connecting.
    EXPECT_THAT(order, ElementsAre("outer", "outer done", "inner"));
    EXPECT_TRUE(manager->webRpcCallMethod.empty());
}

TEST_F(RealtimeManagerTest, aSendAfterTheConnectionDroppedAsksTheServiceToReconnect)
{
    startServer();
    createManager();
    connect();
    manager->service().abortConnection();
    // The two entries are the CONNECTED from connect() and the DISCONNECT that follows the abort.
    ASSERT_TRUE(runUntil([&] { return happenings.size() == 2; }));
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@:::OnDisconnectedFromRealtime)"));
    EXPECT_EQ(capture_->count("OnDisconnectedFromRealtime = connectToServer"), 1);

    // The test does not call connectToServer() again. The send is held until the connection is
    // back, so it comes after the second CONNECTED and is the fourth entry.
    manager->WebRpcCall([&] { happenings.push_back("send"); });
    ASSERT_TRUE(runUntil([&] { return happenings.size() == 4; }));
    EXPECT_THAT(happenings, ElementsAre("CONNECTED", "DISCONNECT", "CONNECTED", "send"));
}

TEST_F(RealtimeManagerTest, anAnswerWithoutDataIsLoggedAndNotHandedOn)
{
    // A server that forwards no web RPCs answers with an error code and no parameters.
    startServer(WebRpcs::NotForwarded);
    createManager();
    connect();
    int handed = 0;
    manager->AttachRpc([&](const std::string&) { ++handed; });
    manager->WebRpcCall([&] { manager->service().webRpc("getuserprofile", "{}"); });
    // No receiver will be called, so the log line is what shows that the answer has arrived. Only
    // after that does a count of 0 mean anything.
    ASSERT_TRUE(runUntil([&] { return capture_->count("RealtimeManager_OnWebRpcResponse:::::No data found!") == 1; }));
    EXPECT_EQ(handed, 0);
}

// ---- Room entries ----------------------------------------------------------------------------

struct LimitCase {
    // The limit in the table's own record. A created room gets 50 more, so 9 leads to a
    // createdLimit of 59.
    std::int32_t maxPlayer;
    int createdLimit;
};

// Adds a test parameter to the fixture, so that TEST_P cases can use its helpers.
class CreatedRoomLimit : public RealtimeManagerTest, public ::testing::WithParamInterface<LimitCase> { };

TEST_P(CreatedRoomLimit, theProfileGoesFirstThenTheRoomNamedAfterItsCreationTime)
{
    startServer();
    createManager();
    connect();
    auto info = tableInfo("Gold", GetParam().maxPlayer);
    // This reading and the one after the join enclose the creation time that becomes the room's
    // name.
    auto before = nowMilliseconds();
    manager->CreateAndJoinGame(info);
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    auto after = nowMilliseconds();

    // The profile was published, without the bank details, before the room was asked for.
    int published = capture_->indexOf("OnRealtimePlayerPropertiesChanged::::");
    int named = capture_->indexOf(" Tableinfo.RoomName=");
    // Only the first index needs this check. If the second line were missing, its index of -1
    // would already fail the comparison below.
    ASSERT_GE(published, 0);
    EXPECT_LT(published, named);
    const auto& me = room().players.at(manager->service().localActor());
    ASSERT_TRUE(me.properties.contains("profile"));
    EXPECT_EQ(me.properties["profile"], toEngineJsonText(App::profile));
    // The profile travels as a JSON text inside the property, not as an object, so it has to be
    // parsed before its fields can be looked at.
    auto profile = Json::parse(me.properties["profile"].get<std::string>());
    EXPECT_EQ(profile["NickName"], "Lucky");
    EXPECT_FALSE(profile.contains("AHName"));
    EXPECT_FALSE(profile.contains("ACNo"));

    // The room: named after the creation time, with the larger limit and the table's options.
    const auto& entered = room();
    // Asserted because an empty name would pass the digit check below, as all_of holds for an
    // empty range, and would then make stoll throw.
    ASSERT_FALSE(entered.name.empty());
    EXPECT_TRUE(std::all_of(entered.name.begin(), entered.name.end(), [](char c) { return c >= '0' && c <= '9'; }));
    auto created = std::stoll(entered.name);
    EXPECT_GE(created, before);
    EXPECT_LE(created, after);
    EXPECT_EQ(entered.maxPlayers, GetParam().createdLimit);
    EXPECT_EQ(entered.lobby, (realtime::TypedLobby { "Gold", realtime::LobbyKind::Sql }));
    EXPECT_THAT(entered.plugins, ElementsAre("CustomPlugin"));
    EXPECT_EQ(entered.playerTtl, 4000);
    EXPECT_EQ(entered.emptyRoomTtl, 1000);
    EXPECT_EQ(manager->RoomName, entered.name);

    // The room property carries the table with the new name.
    ASSERT_TRUE(entered.properties.contains("TableInfo"));
    ASSERT_TRUE(entered.properties["TableInfo"].is_string());
    auto carried = fromJsonText<TableInfo>(entered.properties["TableInfo"].get<std::string>());
    // Asserted before value() is read; on failure the message shows why the text could not be
    // parsed.
    ASSERT_TRUE(carried) << carried.error();
    EXPECT_EQ(carried.value().RoomName, entered.name);
    EXPECT_EQ(carried.value().TableId, "T-1");
    // The carried table keeps its own limit, 9 or 210, although the room around it was created
    // with 59 or 4.
    EXPECT_EQ(carried.value().MaxPlayer, GetParam().maxPlayer);

    // A captured entry is one whole log message, even when it spans several lines, so the pattern
    // can contain a line break.
    EXPECT_TRUE(capture_->anyMatches("<color=green>RealtimeManager::::Creating Room With Table Info :::\n{*}</color>"));
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@:::OnCreatedRoom:::#)"));
    EXPECT_TRUE(capture_->anyMatches(R"(<color=green>RealtimeManager:::@@:@@:@@:::OnJoinedRoom:::#</color>)"));
    // The pending second step has been used up. Otherwise a later property change would start the
    // entry again.
    EXPECT_FALSE(manager->tableJoin);
}

// The limit travels as one byte: 210 + 50 = 260 keeps only 4.
INSTANTIATE_TEST_SUITE_P(Limits, CreatedRoomLimit, ::testing::Values(LimitCase { 9, 59 }, LimitCase { 210, 4 }));

TEST_F(RealtimeManagerTest, aRandomJoinAsksForExactlyTheTablesPlayerLimit)
{
    startServer();
    auto& table = otherPlayer();
    realtime::TypedLobby gold { "Gold", realtime::LobbyKind::Sql };
    // A room this client would have created (limit 59) and one of the table's own limit.
    realtime::RoomOptions created;
    created.maxPlayers = 59;
    ASSERT_TRUE(table.createRoom("created-59", created, gold));
    ASSERT_TRUE(runUntil([&] { return table.inRoom(); }));
    // otherPlayer() holds just one client and would replace the first, so the second room needs a
    // client of its own.
    auto peer = std::make_unique<realtime::RealtimeClient>();
    realtime::ClientSettings settings;
    settings.endpoint.port = server->port();
    settings.gameVersion = "1.4.2";
    peer->connect(settings);
    // runUntil() dispatches only the client stored in the fixture, so the condition itself has to
    // do it for this one.
    ASSERT_TRUE(runUntil([&] { peer->dispatch(); return peer->isConnectedAndReady(); }));
    realtime::RoomOptions own;
    own.maxPlayers = 9;
    ASSERT_TRUE(peer->createRoom("own-9", own, gold));
    ASSERT_TRUE(runUntil([&] { peer->dispatch(); return peer->inRoom(); }));

    createManager();
    connect();
    // Both rooms are in the Gold lobby. Asking for 9 finds own-9; if the 50 extra seats were added
    // here as they are on creation, the join would end up in created-59.
    manager->JoinRandomGame(tableInfo("Gold", 9));
    ASSERT_TRUE(runUntil([&] { peer->dispatch(); return roomJoins == 1; }));
    EXPECT_EQ(room().name, "own-9");
    EXPECT_EQ(room().maxPlayers, 9);
    EXPECT_EQ(manager->RoomName, "own-9");
    EXPECT_TRUE(capture_->anyMatches(R"(RealtimeManager:::@@:@@:@@::::Join Random Room With Lobby:::Gold)"));
    EXPECT_LT(capture_->indexOf("OnRealtimePlayerPropertiesChanged::::"), capture_->indexOf("Goto JoinRandomRoom"));
}

TEST_F(RealtimeManagerTest, aFailedRandomJoinIsPublishedAndCreatingTheRoomThenWorks)
{
    startServer();
    createManager();
    connect();
    auto info = tableInfo("Silver", 9);
    // What the table list does with a failed random join.
    engine::Subscription fallBack(RealtimeManager::OnRealtimeRandomJoinFailedEventer,
        [&] { manager->CreateAndJoinGame(info); });
    // The Silver lobby has no room on this new server, so the join fails. The subscription above
    // then asks for a room to be created, and that leads to the single join, with a limit of 9 +
    // 50 = 59.
    manager->JoinRandomGame(info);
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    // Random joins and joins by name report failure through separate events, so only the first
    // counter moves.
    EXPECT_EQ(randomJoinFailures, 1);
    EXPECT_EQ(joinFailures, 0);
    EXPECT_EQ(room().maxPlayers, 59);
    EXPECT_EQ(room().lobby.name, "Silver");
    EXPECT_TRUE(capture_->anyMatches(
        R"(<color=red>RealtimeManager:::@@:@@:@@:::OnRealtimeRandomJoinFailed:::{"code":16,"message":"*"}</color>)"));
}

TEST_F(RealtimeManagerTest, aSecondEntryBeforeTheProfileIsConfirmedReplacesTheFirstsSecondStep)
{
    startServer();
    createManager();
    connect();
    // A random join in a lobby with no room would fail; it must never be asked for.
    manager->JoinRandomGame(tableInfo("Empty", 9));
    ASSERT_TRUE(manager->tableJoin) << "the first step ran at once and waits for the confirmation";
    // tableJoin holds one pending step, so this call overwrites the random join that was waiting
    // there. The first confirmation then runs the creation, and the second finds nothing.
    manager->CreateAndJoinGame(tableInfo("Gold", 9));
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    // Leaves time for the second confirmation to arrive, so that the counts below include it.
    settle();

    EXPECT_EQ(room().lobby.name, "Gold");
    EXPECT_EQ(room().maxPlayers, 59);
    EXPECT_EQ(randomJoinFailures, 0);
    EXPECT_EQ(capture_->count("Goto JoinRandomRoom"), 0);
    // Both profile confirmations came; only the first found a step to run.
    EXPECT_EQ(capture_->count("OnRealtimePlayerPropertiesChanged::::"), 2);
    EXPECT_EQ(capture_->count(" Tableinfo.RoomName="), 1);
    EXPECT_EQ(roomJoins, 1);
}

TEST_F(RealtimeManagerTest, entriesQueuedOfflineRunOnceConnected)
{
    startServer();
    createManager();
    manager->JoinRandomGame(tableInfo("Empty", 9));
    manager->CreateAndJoinGame(tableInfo("Gold", 9));
    EXPECT_EQ(manager->webRpcCallMethod.size(), 2u);
    // Offline, the whole entry is queued, its first step included, so no second step is waiting
    // yet.
    EXPECT_FALSE(manager->tableJoin);
    // Once connected, the queue runs both entries in order. The second overwrites the step left by
    // the first, as in the test above, so the Gold room is created and the Empty lobby is not
    // asked.
    manager->connectToServer();
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    settle();
    EXPECT_EQ(room().lobby.name, "Gold");
    EXPECT_EQ(randomJoinFailures, 0);
    EXPECT_THAT(happenings, ElementsAre("CONNECTED"));
}

TEST_F(RealtimeManagerTest, aRejoinEntersTheTablesNamedRoom)
{
    startServer();
    createManager();
    connect();
    auto info = tableInfo("Gold", 9);
    info.RoomName = "1700000000123";
    // No room of this name exists on the new server, so entering it creates it, again with the
    // raised limit of 9 + 50 = 59.
    manager->ReJoinGame(info);
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    EXPECT_EQ(room().name, "1700000000123");
    EXPECT_EQ(room().maxPlayers, 59);
    EXPECT_TRUE(room().isVisible);
    EXPECT_TRUE(room().isOpen);
    EXPECT_EQ(manager->RoomName, "1700000000123");
    EXPECT_EQ(capture_->count("Roomm Jon   =1700000000123"), 1);
    EXPECT_TRUE(capture_->anyMatches("<color=green>RealtimeManager::::Join Room With Table Info :::\n{*}</color>"));
}

TEST_F(RealtimeManagerTest, aFailedNamedJoinIsPublished)
{
    startServer();
    auto& table = otherPlayer();
    realtime::RoomOptions full;
    // With a limit of 1 the room is full as soon as its creator is in it, so the manager's join by
    // name has to fail.
    full.maxPlayers = 1;
    ASSERT_TRUE(table.createRoom("1700000000999", full, { "Gold", realtime::LobbyKind::Sql }));
    ASSERT_TRUE(runUntil([&] { return table.inRoom(); }));
    createManager();
    connect();
    auto info = tableInfo("Gold", 9);
    info.RoomName = "1700000000999";
    manager->ReJoinGame(info);
    // The wait ends on the event for named joins, which is a different one from the event for
    // random joins.
    ASSERT_TRUE(runUntil([&] { return joinFailures == 1; }));
    EXPECT_EQ(roomJoins, 0);
    EXPECT_TRUE(capture_->anyMatches(
        R"(<color=red>RealtimeManager:::@@:@@:@@:::OnRealtimeJoinRoomFailed:::{"code":#,"message":"*"}</color>)"));
}

TEST_F(RealtimeManagerTest, anotherPlayersPropertyChangeWithNoEntryPendingDoesNothing)
{
    startServer();
    createManager();
    connect();
    // Enters a room with a fixed name, so that the neighbour can reach the same room by that name.
    manager->TestPlugin();
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    EXPECT_EQ(room().name, "Test");
    EXPECT_EQ(room().maxPlayers, 9);
    EXPECT_EQ(room().lobby, (realtime::TypedLobby { "test", realtime::LobbyKind::Sql }));
    EXPECT_THAT(room().plugins, ElementsAre("CustomPlugin"));

    auto& neighbour = otherPlayer();
    realtime::RoomOptions same;
    same.plugins = { "CustomPlugin" };
    ASSERT_TRUE(neighbour.joinOrCreateRoom("Test", same, { "test", realtime::LobbyKind::Sql }));
    ASSERT_TRUE(runUntil([&] { return neighbour.inRoom() && room().players.size() == 2; }));
    // The actor number picks the neighbour's change out of the log, where changes of other players
    // carry the same prefix.
    int theirActor = neighbour.localActor();

    ASSERT_TRUE(neighbour.setLocalPlayerProperties(Json { { "profile", R"({"NickName":"Other"})" } }));
    ASSERT_TRUE(runUntil([&] {
        return capture_->count("OnRealtimePlayerPropertiesChanged::::{\"actor\":" + std::to_string(theirActor)) == 1;
    }));
    // The checks below expect that nothing happened, so an unwanted entry first gets time to show
    // itself.
    settle();
    EXPECT_EQ(roomJoins, 1);
    EXPECT_EQ(joinFailures + randomJoinFailures, 0);
    EXPECT_EQ(room().name, "Test");
    EXPECT_EQ(manager->RoomName, "Test");
    EXPECT_EQ(capture_->count(" Tableinfo.RoomName="), 0);
    EXPECT_EQ(capture_->count("Goto JoinRandomRoom"), 0);
}

// ---- Game events and leaving -----------------------------------------------------------------

TEST_F(RealtimeManagerTest, gameEventsReachTheAttachedReceiverWithTheSendersActorNumber)
{
    startServer();
    createManager();
    connect();
    manager->TestPlugin();
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));
    auto& neighbour = otherPlayer();
    ASSERT_TRUE(neighbour.joinRoom("Test"));
    ASSERT_TRUE(runUntil([&] { return neighbour.inRoom() && room().players.size() == 2; }));

    struct Received {
        int code;
        Json content;
        int sender;
    };
    std::vector<Received> received;
    manager->AttachEvent([&](std::uint8_t code, const Json& content, std::int32_t sender) {
        received.push_back({ code, content, sender });
    });

    // In a plugin room clients speak to the plugin alone, and only the plugin (sender 0) speaks to
    // them: the neighbour's words reach the manager through the plugin's broadcast.
    realtime::RaiseEventOptions toPlugin;
    toPlugin.targetActors = std::vector<int> { 0 };
    // The plugin wraps this text before sending it on: the receiver gets an object with the
    // neighbour's actor number under "sender" and the text under "content".
    ASSERT_TRUE(neighbour.raiseEvent(realtime::CustomPlugin::Broadcast, R"({"BetOn":"BANKER"})", toPlugin));
    // Raised to actor 0, the room's plugin answers the sender alone with sender 0.
    ASSERT_TRUE(manager->service().raiseEvent(realtime::CustomPlugin::Echo, R"({"UserId":"u-17"})", toPlugin));
    ASSERT_TRUE(runUntil([&] { return received.size() == 2; }));

    // The two events are looked up by code, so the test does not depend on which one arrives
    // first.
    auto broadcast = std::find_if(received.begin(), received.end(),
                                  [](auto& r) { return r.code == realtime::CustomPlugin::Broadcast; });
    ASSERT_NE(broadcast, received.end());
    EXPECT_EQ(broadcast->sender, 0);
    // The event itself comes from actor 0, so the player who spoke can be known only from the
    // content.
    EXPECT_EQ(broadcast->content["sender"], neighbour.localActor());
    EXPECT_EQ(broadcast->content["content"], R"({"BetOn":"BANKER"})") << "the body is handed on as the text it came as";
    // The reply to Echo arrives under code 200, with the body unchanged.
    auto fromPlugin = std::find_if(received.begin(), received.end(), [](auto& r) { return r.code == 200; });
    ASSERT_NE(fromPlugin, received.end());
    EXPECT_EQ(fromPlugin->sender, 0);
    EXPECT_EQ(fromPlugin->content, R"({"UserId":"u-17"})");

    // Detached: events are no longer taken, while the receiver stays set.
    manager->DetachEvent();
    // The plugin's broadcast reaches the neighbour too: once it has, the manager has had both.
    bool neighbourHeard = false;
    neighbour.onEvent = [&](const realtime::EventData& event) {
        // The |= keeps the flag set once the broadcast has been heard, even if other events
        // follow.
        neighbourHeard |= event.code == realtime::CustomPlugin::Broadcast;
    };
    ASSERT_TRUE(neighbour.raiseEvent(realtime::CustomPlugin::Broadcast, "marker", toPlugin));
    ASSERT_TRUE(runUntil([&] { return neighbourHeard; }));
    settle(10);
    // Still the two events from before: the marker did not reach the receiver.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_TRUE(manager->RealtimeEventResponse);
}

TEST_F(RealtimeManagerTest, leavingTheRoomReachesTheTableScreen)
{
    startServer();
    createManager();
    auto& table = scene->root().createChild("TableView").addComponent<RecordingTableView>();
    ASSERT_EQ(TableView::Instance.get(), &table);
    connect();
    manager->TestPlugin();
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));

    // This leave uses BecomeInactive and the one further down the default mode; both lead to the
    // OnLeftRoom line.
    ASSERT_TRUE(manager->service().leaveRoom(realtime::LeaveMode::BecomeInactive));
    ASSERT_TRUE(runUntil([&] { return table.roomsLeft == 1; }));
    EXPECT_TRUE(capture_->anyMatches(R"(<color=lime>RealtimeManager:::@@:@@:@@:::OnLeftRoom</color>)"));

    // With no table screen open the report is only logged.
    table.node().destroy();
    // Lets the destruction take effect, after which the table reference must not be used again.
    scene->advance(1.0 / 60.0);
    EXPECT_FALSE(TableView::Instance);
    manager->TestPlugin();
    // The counter runs through the whole test, so the second entry brings it to 2.
    ASSERT_TRUE(runUntil([&] { return roomJoins == 2; }));
    ASSERT_TRUE(manager->service().leaveRoom());
    // There is no screen left to count the leave, so the second log line is what the test waits
    // for.
    ASSERT_TRUE(runUntil([&] { return capture_->count(":::OnLeftRoom") == 2; }));
}

TEST_F(RealtimeManagerTest, aDropInsideARoomReportsTheLeaveAndTheDisconnectionInOneFrame)
{
    startServer();
    createManager();
    auto& table = scene->root().createChild("TableView").addComponent<RecordingTableView>();
    connect();
    manager->TestPlugin();
    ASSERT_TRUE(runUntil([&] { return roomJoins == 1; }));

    // -1 means not seen yet, which the wait below relies on: frame numbers start at 0.
    int leftAtFrame = -1;
    int disconnectAtFrame = -1;
    int frame = 0;
    auto counter = scene->addFrameHook(engine::Scene::Phase::Late, [&] { ++frame; });
    engine::Subscription watch(RealtimeManager::OnConnectedToRealtimeEventer, [&](RealtimeCallbackType type) {
        if (type == RealtimeCallbackType::DISCONNECT) {
            disconnectAtFrame = frame;
            // Set from inside the disconnection handler. If the leave has been counted by then,
            // both variables get the same frame number; if not, this one is -1 and the comparison
            // below fails.
            leftAtFrame = table.roomsLeft == 1 ? frame : -1;
        }
    });
    manager->service().abortConnection();
    ASSERT_TRUE(runUntil([&] { return disconnectAtFrame >= 0; }));
    // The hook refers to the local variable frame, so it has to be gone before this function
    // returns.
    scene->removeFrameHook(engine::Scene::Phase::Late, counter);
    EXPECT_EQ(table.roomsLeft, 1);
    EXPECT_EQ(leftAtFrame, disconnectAtFrame) << "the leave came before the disconnection, in the same frame";
    EXPECT_EQ(capture_->count("OnDisconnectedectAndReJoin"), 1);
    // A drop inside a room writes a different line from a drop outside one, where the earlier
    // reconnect test finds this text once.
    EXPECT_EQ(capture_->count("OnDisconnectedFromRealtime = connectToServer"), 0);
}

} // namespace
} // namespace punto
