// The client library against a real server: callbacks only from dispatch(), the
// connection state and server kind it reports, and TLS.
#include "tests/realtime/support/TestClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

// Records the thread the callback runs on and compares it with the test's own thread. The sleep in
// the middle gives the welcome time to arrive without being dispatched.
TEST(RealtimeClient, CallbacksRunOnlyInsideDispatchOnTheCallingThread)
{
    auto server = startServer();
    TestClient player;
    std::thread::id callbackThread;
    // The handler raises the counter itself, because the checks and the wait below depend on it.
    player.client.onConnectedToMaster = [&] {
        ++player.connectedToMaster;
        callbackThread = std::this_thread::get_id();
    };
    ASSERT_TRUE(player.client.connect(clientSettings(server->port())));
    // A true result from connect() means only that the attempt has begun; the outcome comes later
    // through a callback.
    EXPECT_EQ(player.client.state(), ConnectionState::Connecting);

    // The welcome arrives on the I/O thread long before this sleep ends, but nothing
    // of it shows until the game's frame dispatches.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(player.connectedToMaster, 0);
    EXPECT_FALSE(player.client.isConnectedAndReady());

    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.connectedToMaster == 1; }));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(player.client.isConnectedAndReady());
    EXPECT_EQ(player.client.serverKind(), ServerKind::Master);
    EXPECT_FALSE(player.client.connectionId().empty());
    server->stop();
}

// Operations report a refusal by returning false at once. Before connecting all of them are
// refused; once connected, a web call is accepted, while raising an event or leaving still needs a
// room.
TEST(RealtimeClient, OperationsAreRefusedUntilTheyCanBeSent)
{
    TestClient player;
    EXPECT_FALSE(player.client.webRpc("getuserdata", "{}"));
    EXPECT_FALSE(player.client.joinOrCreateRoom("r", {}, {}));
    EXPECT_FALSE(player.client.setLocalPlayerProperties(Json{{"a", 1}}));

    auto server = startServer();
    connect(player, server->port());
    EXPECT_FALSE(player.client.raiseEvent(1, Json())) << "events need a room";
    EXPECT_FALSE(player.client.leaveRoom());
    EXPECT_TRUE(player.client.webRpc("getuserdata", "{}"));
    server->stop();
}

TEST(RealtimeClient, AnUnreachableServerIsReportedAsAFailedConnection)
{
    std::uint16_t port = 0;
    {
        // A port that was free a moment ago and has nobody listening now.
        auto server = startServer();
        // The port has to be read while the server is running; after stop() it serves as an
        // address where nobody answers.
        port = server->port();
        server->stop();
    }
    TestClient player;
    ASSERT_TRUE(player.client.connect(clientSettings(port)));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return !player.connectFailures.empty(); }));
    EXPECT_EQ(player.connectFailures.front(), DisconnectCause::ConnectFailed);
    // An attempt that never got through counts as a failed connection only, and must not be
    // reported a second time as a disconnect.
    EXPECT_TRUE(player.disconnects.empty());
    EXPECT_EQ(player.client.state(), ConnectionState::Disconnected);
}

TEST(RealtimeClient, ServerKindFollowsTheRoom)
{
    auto server = startServer();
    TestClient player;
    connect(player, server->port());
    EXPECT_EQ(player.client.serverKind(), ServerKind::Master);
    enter(player, "kinds");
    EXPECT_EQ(player.client.serverKind(), ServerKind::Game);
    ASSERT_TRUE(player.client.leaveRoom());
    // leaveRoom() only sends the request. The room is left, and the server kind goes back to
    // Master, when the callback arrives.
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.leftRoom == 1; }));
    EXPECT_EQ(player.client.serverKind(), ServerKind::Master);
    EXPECT_FALSE(player.client.inRoom());
    server->stop();
}

TEST(RealtimeClient, ALostConnectionInsideARoomReportsLeftRoomAndDisconnectInOneDispatch)
{
    auto server = startServer();
    TestClient player;
    connect(player, server->port());
    enter(player, "doomed");
    server->stop();
    ASSERT_TRUE(pumpUntil({&player}, [&] { return !player.disconnects.empty(); }));
    EXPECT_EQ(player.leftRoom, 1);
    // Both callbacks note the dispatch they ran in. Equal numbers mean that the game gets both
    // reports within one call, with no frame in between where it has left the room but does not
    // yet know that the connection is gone.
    EXPECT_EQ(player.leftRoomDispatch, player.disconnectDispatch);
    // The cause must tell a lost connection from one the client closed itself.
    EXPECT_NE(player.disconnects.front(), DisconnectCause::ClientRequest);
    EXPECT_FALSE(player.client.inRoom());
    // Leaving a room normally leads back to Master, but here no connection remains, so the kind is
    // None.
    EXPECT_EQ(player.client.serverKind(), ServerKind::None);
}

TEST(RealtimeClient, DisconnectAndReconnect)
{
    auto server = startServer();
    TestClient player;
    connect(player, server->port());
    player.client.disconnect();
    // Readiness ends as soon as disconnect() returns, while the callback with the cause still
    // waits for a later dispatch.
    EXPECT_FALSE(player.client.isConnectedAndReady());
    ASSERT_TRUE(pumpUntil({&player}, [&] { return !player.disconnects.empty(); }));
    EXPECT_EQ(player.disconnects.front(), DisconnectCause::ClientRequest);

    // reconnect() takes no settings, so the client must keep those of the earlier connect().
    ASSERT_TRUE(player.client.reconnect());
    // The counter runs on over both connections, so 2 stands for the second welcome.
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.connectedToMaster == 2; }));
    EXPECT_TRUE(player.client.isConnectedAndReady());
    server->stop();
}

// Gives a test its own directory with a fresh private key and a self-signed certificate. The
// process id in the directory name keeps test processes running side by side from overwriting each
// other's files.
class TlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory = std::filesystem::temp_directory_path() / ("realtime-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                              " -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                              " -keyout " + (directory / "key.pem").string() + " -out " +
                              (directory / "cert.pem").string() + " > /dev/null 2>&1";
        // A nonzero result skips the test body instead of failing it. TearDown still runs and
        // removes the directory.
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "the openssl command is not available to make a test certificate";
    }
    void TearDown() override { std::filesystem::remove_all(directory); }

    std::filesystem::path directory;
};

TEST_F(TlsTest, AClientThatTrustsTheCertificateTalksOverTls)
{
    RealtimeServerSettings settings = loopbackSettings();
    settings.transport.certificateFile = (directory / "cert.pem").string();
    settings.transport.privateKeyFile = (directory / "key.pem").string();
    auto server = startServer(settings);

    TestClient trusting;
    ClientSettings secure = clientSettings(server->port());
    secure.endpoint.security = TransportSecurity::Tls;
    // A self-signed certificate is its own authority, so the server's certificate file also serves
    // as the client's list of authorities.
    secure.endpoint.caFile = settings.transport.certificateFile;
    ASSERT_TRUE(trusting.client.connect(secure));
    ASSERT_TRUE(pumpUntil({&trusting}, [&] { return trusting.connectedToMaster == 1; }));
    // Goes beyond the welcome, so that room traffic is also carried over the encrypted connection.
    enter(trusting, "secure", pluginRoom());
    syncWithPlugin(trusting, {&trusting}, 1);

    // Without the certificate among its authorities a client refuses the server.
    TestClient doubting;
    // Copied from the settings that worked, so the missing authority is the only difference and
    // must be the cause of the failure.
    ClientSettings verifying = secure;
    verifying.endpoint.caFile.clear();
    ASSERT_TRUE(doubting.client.connect(verifying));
    ASSERT_TRUE(pumpUntil({&doubting}, [&] { return !doubting.connectFailures.empty(); }));

    // A plain client gets nowhere on a TLS port.
    TestClient plain;
    ASSERT_TRUE(plain.client.connect(clientSettings(server->port())));
    // Either report is accepted, since the plain connection may open before the TLS side gives up
    // on it. What matters is that no welcome ever comes.
    ASSERT_TRUE(pumpUntil({&plain}, [&] { return !plain.connectFailures.empty() || !plain.disconnects.empty(); }));
    EXPECT_EQ(plain.connectedToMaster, 0);
    server->stop();
}

} // namespace
