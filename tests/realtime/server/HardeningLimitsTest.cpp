// What one connection or one address may hold: rooms per connection and overall, the
// hello deadline, connections per address, and the refusal of binary frames. Each runs
// a real server with small limits; a raw Beast WebSocket does what the client library
// never would (stay silent, send binary frames).
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

// A WebSocket client with nothing of the client library in the way. Pings from the
// server are answered while it waits for a frame, as any WebSocket stack does.
class RawSocket {
public:
    // Before open(): a small receive window, so that a client that reads nothing backs the
    // server's queue up soon.
    void useSmallReceiveBuffer()
    {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        socket.open(net::ip::tcp::v4());
        socket.set_option(net::socket_base::receive_buffer_size(4096));
    }

    // Connects and upgrades; false when the server refused the connection.
    bool open(std::uint16_t port)
    {
        std::optional<beast::error_code> result;
        beast::get_lowest_layer(ws_).async_connect(
            net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port), [&](const beast::error_code& error) {
                if (error)
                    result = error;
                else
                    ws_.async_handshake("127.0.0.1", "/", [&](const beast::error_code& handshake) { result = handshake; });
            });
        io_.restart();
        io_.run_for(punto::testing::WaitLimit);
        if (!result) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            io_.restart();
            io_.run();
        }
        return result && !*result;
    }

    void sendText(const std::string& text)
    {
        ws_.text(true);
        ws_.write(net::buffer(text));
    }

    void sendBinary(const std::string& bytes)
    {
        ws_.binary(true);
        ws_.write(net::buffer(bytes));
    }

    // Reads until the server closes the connection (its close frame, if one came) or the
    // wait limit passes; every text frame read on the way is kept.
    std::optional<websocket::close_reason> waitForClose()
    {
        std::optional<websocket::close_reason> reason;
        bool ended = false;
        std::function<void()> readNext = [&] {
            ws_.async_read(buffer_, [&](const beast::error_code& error, std::size_t) {
                if (error) {
                    if (error == websocket::error::closed)
                        reason = ws_.reason();
                    ended = true;
                    return;
                }
                texts_.push_back(beast::buffers_to_string(buffer_.data()));
                buffer_.consume(buffer_.size());
                readNext();
            });
        };
        readNext();
        io_.restart();
        io_.run_for(punto::testing::WaitLimit);
        if (!ended) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            io_.restart();
            io_.run();
        }
        return reason;
    }

    // The next text frame, if one comes within the wait limit.
    std::optional<std::string> nextText()
    {
        std::optional<std::string> text;
        ws_.async_read(buffer_, [&](const beast::error_code& error, std::size_t) {
            if (!error)
                text = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
        });
        io_.restart();
        io_.run_for(punto::testing::WaitLimit);
        if (!text) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            io_.restart();
            io_.run();
        }
        return text;
    }

    void close()
    {
        beast::error_code ignored;
        ws_.close(websocket::close_code::normal, ignored);
    }

    const std::vector<std::string>& texts() const { return texts_; }

private:
    net::io_context io_;
    websocket::stream<beast::tcp_stream> ws_{io_};
    beast::flat_buffer buffer_;
    std::vector<std::string> texts_;
};

const std::string Hello = R"({"op":"hello","gameVersion":"1.0"})";

template <class Condition> bool waitUntil(Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Sends a room request and waits for its answer; the failure, if it failed.
std::optional<TestClient::JoinFailure> tryEnter(TestClient& client, const std::string& room,
                                                const RoomOptions& options = {}, const TypedLobby& lobby = {})
{
    client.resetEntry();
    EXPECT_TRUE(client.client.joinOrCreateRoom(room, options, lobby));
    EXPECT_TRUE(pumpUntil({&client}, [&] { return client.joined || client.joinFailed; }));
    return client.joinFailed;
}

void leave(TestClient& client)
{
    int before = client.leftRoom;
    ASSERT_TRUE(client.client.leaveRoom());
    ASSERT_TRUE(pumpUntil({&client}, [&] { return client.leftRoom > before; }));
}

std::optional<TestClient::JoinFailure> tryJoinRandom(TestClient& client, const TypedLobby& lobby)
{
    client.resetEntry();
    JoinRandomRoomParams params;
    params.lobby = lobby;
    EXPECT_TRUE(client.client.joinRandomRoom(params));
    EXPECT_TRUE(pumpUntil({&client}, [&] { return client.joined || client.randomFailed; }));
    return client.randomFailed;
}

RoomOptions keptWhileEmpty()
{
    RoomOptions options;
    options.emptyRoomTtl = 60000;
    return options;
}

class HardeningLimitsTest : public ::testing::Test {
protected:
    void start(RealtimeServerSettings settings) { server = startServer(std::move(settings)); }
    void TearDown() override
    {
        if (server)
            server->stop();
    }

    std::unique_ptr<RealtimeServer> server;
};

TEST_F(HardeningLimitsTest, AConnectionCreatesItsShareOfRoomsAndAnotherOnceOneCloses)
{
    RealtimeServerSettings settings = loopbackSettings();
    settings.limits.maxRoomsPerConnection = 2;
    start(settings);
    TestClient creator, keeperA, keeperB;
    for (TestClient* client : {&creator, &keeperA, &keeperB})
        connect(*client, server->port());

    // Each room stays open after its creator leaves, because someone is still in it.
    enter(creator, "a1");
    enter(keeperA, "a1");
    leave(creator);
    enter(creator, "a2");
    enter(keeperB, "a2");
    leave(creator);

    auto refused = tryEnter(creator, "a3");
    ASSERT_TRUE(refused) << "a third open room of one connection was created";
    EXPECT_EQ(refused->code, ErrorCode::TooManyRooms);
    EXPECT_NE(refused->message.find("connection"), std::string::npos) << refused->message;
    // Joining a room is no creation: it still works at the limit.
    EXPECT_FALSE(tryEnter(creator, "a2"));
    leave(creator);

    // Once a1 has no one left it closes, and its creator may open another.
    leave(keeperA);
    EXPECT_FALSE(tryEnter(creator, "a3"));
    EXPECT_EQ(server->roomCount(), 2u) << "a2 and a3";
}

TEST_F(HardeningLimitsTest, TheServerRefusesRoomsPastItsOverallLimitHeldRoomsIncluded)
{
    RealtimeServerSettings settings = loopbackSettings();
    settings.limits.maxRooms = 3;
    settings.limits.maxRoomsPerConnection = 2;
    start(settings);
    HeldRoomRequest held{"1.0", "held", TypedLobby{"tables", LobbyKind::Default}, {}};
    ASSERT_EQ(server->openHeldRoom(held).code, ErrorCode::Ok);

    TestClient first, second, third;
    for (TestClient* client : {&first, &second, &third})
        connect(*client, server->port());
    enter(first, "x1", keptWhileEmpty());
    leave(first);
    enter(second, "x2");
    ASSERT_EQ(server->roomCount(), 3u);

    auto refused = tryEnter(third, "x3");
    ASSERT_TRUE(refused) << "a fourth room was created on a server limited to three";
    EXPECT_EQ(refused->code, ErrorCode::TooManyRooms);
    EXPECT_NE(refused->message.find("server"), std::string::npos) << refused->message;
    held.name = "held-2";
    EXPECT_EQ(server->openHeldRoom(held).code, ErrorCode::TooManyRooms);
    // The rooms that exist still take players.
    EXPECT_FALSE(tryEnter(third, "x1"));
    EXPECT_EQ(server->roomCount(), 3u);
}

TEST_F(HardeningLimitsTest, ARandomJoinFindsTheRoomsOfItsOwnLobbyAmongManyOthers)
{
    start(loopbackSettings());
    const TypedLobby mine{"mine", LobbyKind::Default};
    struct Decoy {
        const char* what;
        std::string gameVersion;
        TypedLobby lobby;
    };
    std::vector<Decoy> decoys{
        {"same name, other kind", "1.0", TypedLobby{"mine", LobbyKind::Sql}},
        {"same lobby, other game version", "2.0", mine},
        {"the default lobby", "1.0", TypedLobby{}},
    };
    for (int i = 0; i < 200; ++i)
        decoys.push_back({"another lobby", "1.0", TypedLobby{"other-" + std::to_string(i % 20), LobbyKind::Default}});
    for (std::size_t i = 0; i < decoys.size(); ++i) {
        HeldRoomRequest request{decoys[i].gameVersion, "decoy-" + std::to_string(i), decoys[i].lobby, {}};
        ASSERT_EQ(server->openHeldRoom(request).code, ErrorCode::Ok) << decoys[i].what;
    }

    TestClient seeker, host;
    connect(seeker, server->port());
    connect(host, server->port());
    auto none = tryJoinRandom(seeker, mine);
    ASSERT_TRUE(none) << "joined " << seeker.joined->name << " from another lobby";
    EXPECT_EQ(none->code, ErrorCode::NoMatchFound);

    enter(host, "target", {}, mine);
    ASSERT_FALSE(tryJoinRandom(seeker, mine));
    EXPECT_EQ(seeker.joined->name, "target");
    leave(seeker);
    leave(host); // target closes

    // The name comes back in another lobby: the random join follows the room there.
    enter(host, "target", {}, TypedLobby{"elsewhere", LobbyKind::Default});
    EXPECT_TRUE(tryJoinRandom(seeker, mine)) << "found a room that left the lobby";
    ASSERT_FALSE(tryJoinRandom(seeker, TypedLobby{"elsewhere", LobbyKind::Default}));
    EXPECT_EQ(seeker.joined->name, "target");
}

TEST_F(HardeningLimitsTest, AConnectionThatNeverSaysHelloIsClosedAtTheDeadlineThoughItAnswersPings)
{
    RealtimeServerSettings settings = loopbackSettings();
    // Pings go out every 1.5 s: without its pongs the silent connection would be cut off by
    // the idle timeout long before the hello deadline. The idle timeout leaves a loaded
    // machine time to answer a ping.
    settings.transport.idleTimeout = 3s;
    settings.limits.helloTimeout = 7000ms;
    start(settings);
    TestClient player;
    connect(player, server->port());

    RawSocket silent;
    ASSERT_TRUE(silent.open(server->port()));
    auto reason = silent.waitForClose();
    ASSERT_TRUE(reason) << "the silent connection was not closed with a reason";
    EXPECT_EQ(reason->code, websocket::close_code::policy_error);
    EXPECT_EQ(std::string(reason->reason.c_str()), "no hello within 7000 ms");
    EXPECT_TRUE(silent.texts().empty());

    // The player said hello long before: he is still served.
    enter(player, "after-the-deadline");
}

TEST_F(HardeningLimitsTest, OneAddressHoldsItsShareOfConnectionsAndGetsOneBackWhenOneCloses)
{
    RealtimeServerSettings settings = loopbackSettings();
    settings.limits.maxConnectionsPerAddress = 3;
    start(settings);
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawSocket>());
        ASSERT_TRUE(held.back()->open(server->port())) << "connection " << i;
        held.back()->sendText(Hello);
        auto welcome = held.back()->nextText();
        ASSERT_TRUE(welcome) << "connection " << i;
        EXPECT_NE(welcome->find("welcome"), std::string::npos) << *welcome;
    }
    RawSocket extra;
    EXPECT_FALSE(extra.open(server->port())) << "a fourth connection from 127.0.0.1 was accepted";

    held.front()->close();
    ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 2; }));
    RawSocket again;
    ASSERT_TRUE(again.open(server->port())) << "the freed share was not given back";
    again.sendText(Hello);
    ASSERT_TRUE(again.nextText());
    EXPECT_EQ(server->connectionCount(), 3u);
}

TEST_F(HardeningLimitsTest, ABinaryFrameClosesTheConnectionWithTheReason)
{
    start(loopbackSettings());
    TestClient player;
    connect(player, server->port());

    RawSocket raw;
    ASSERT_TRUE(raw.open(server->port()));
    // A valid hello, but as binary: it must not be taken as text.
    raw.sendBinary(Hello);
    auto reason = raw.waitForClose();
    ASSERT_TRUE(reason) << "no close frame after a binary frame";
    EXPECT_EQ(reason->code, websocket::close_code::unknown_data);
    EXPECT_EQ(std::string(reason->reason.c_str()), "binary frames are not accepted");
    EXPECT_TRUE(raw.texts().empty()) << "the binary frame was answered: " << raw.texts().front();
    EXPECT_TRUE(waitUntil([&] { return server->connectionCount() == 1; })) << "the connection was not let go";

    enter(player, "after-the-binary-frame");
}

} // namespace

namespace {

TEST_F(HardeningLimitsTest, AClientThatReadsNothingIsCutOffOnceItsQueueIsFull)
{
    auto settings = loopbackSettings();
    settings.limits.sendQueueSoftBytes = 64 * 1024;
    settings.limits.sendQueueHardBytes = 256 * 1024;
    // Not the idle timeout: that would let a silent client go too, only much later.
    settings.transport.idleTimeout = 600s;
    start(settings);
    TestClient sender;
    connect(sender, server->port());
    enter(sender, "slow-room", pluginRoom());

    RawSocket slow;
    slow.useSmallReceiveBuffer();
    ASSERT_TRUE(slow.open(server->port()));
    slow.sendText(Hello);
    ASSERT_TRUE(slow.nextText());
    slow.sendText(R"({"op":"joinRoom","room":"slow-room"})");
    ASSERT_TRUE(pumpUntil({&sender}, [&] { return !sender.entered.empty(); }));
    int slowActor = sender.entered.front().actor;

    // From here on the slow client reads nothing while the room fans 60 KB events out to
    // it: reliable frames are never dropped, so its queue passes the hard bound.
    std::string big(60000, 'x');
    for (int i = 0; i < 150; ++i)
        ASSERT_TRUE(sender.client.raiseEvent(CustomPlugin::Broadcast, Json(big), toActors({0})));
    ASSERT_TRUE(pumpUntil({&sender}, [&] { return !sender.playersLeft.empty(); }))
        << "the client that reads nothing was never let go";
    EXPECT_EQ(sender.playersLeft.front(), slowActor);
    EXPECT_TRUE(sender.client.inRoom()) << "the reader that keeps up stays";
}

} // namespace
