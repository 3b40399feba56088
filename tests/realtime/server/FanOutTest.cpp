// Rooms and their members' connections spread over several I/O threads: members accepted
// on any thread hear every event of their room in the order it was raised, and a member
// that falls behind loses unreliable events, never reliable ones.
// Asio under C++20 on g++ 12 needs <utility> before any Asio header.
#include <utility>

// g++ 12 takes an optional in Beast's HTTP parser for uninitialized once the client's
// handshake is inlined here (a false alarm in Boost 1.74).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "tests/realtime/support/TestClient.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <map>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;

class FanOutTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (server)
            server->stop();
    }

    std::unique_ptr<RealtimeServer> server;
};

TEST_F(FanOutTest, MembersFromEveryThreadHearTheirRoomInOrder)
{
    auto settings = loopbackSettings();
    settings.transport.threads = 4;
    server = startServer(settings);

    // Three rooms of four: connections are accepted on the threads in turn, so each room
    // gathers members from several of them.
    constexpr int Rooms = 3;
    constexpr int Members = 4;
    constexpr int Events = 20;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < Rooms * Members; ++i) {
        clients.push_back(std::make_unique<TestClient>());
        connect(*clients.back(), server->port());
        enter(*clients.back(), "room-" + std::to_string(i % Rooms));
    }
    RaiseEventOptions toAll;
    toAll.receivers = Receivers::All;
    for (int n = 0; n < Events; ++n)
        for (auto& client : clients)
            ASSERT_TRUE(client->client.raiseEvent(1, Json{{"n", n}}, toAll));

    std::vector<TestClient*> all;
    for (auto& client : clients)
        all.push_back(client.get());
    auto pumpAll = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + punto::testing::WaitLimit;
        while (!done()) {
            for (TestClient* client : all)
                client->dispatch();
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    };
    ASSERT_TRUE(pumpAll([&] {
        for (TestClient* client : all)
            if (client->events.size() < static_cast<std::size_t>(Members * Events))
                return false;
        return true;
    }));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        EXPECT_EQ(all[i]->events.size(), static_cast<std::size_t>(Members * Events)) << "nothing from another room";
        std::map<int, int> nextFrom; // sender -> the number expected next
        for (const EventData& event : all[i]->events) {
            int& expected = nextFrom[event.sender];
            EXPECT_EQ(event.content["n"], expected) << "from actor " << event.sender;
            expected = event.content["n"].get<int>() + 1;
        }
        EXPECT_EQ(nextFrom.size(), static_cast<std::size_t>(Members));
    }
}

// A client that stops reading: its kernel buffers fill, then its send queue.
class StalledReader {
public:
    explicit StalledReader(std::uint16_t port) : ws_(io_)
    {
        auto& socket = beast::get_lowest_layer(ws_).socket();
        socket.open(net::ip::tcp::v4());
        socket.set_option(net::socket_base::receive_buffer_size(4096));
        beast::get_lowest_layer(ws_).expires_after(punto::testing::WaitLimit);
        beast::get_lowest_layer(ws_).connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        ws_.handshake("127.0.0.1", "/");
        ws_.text(true);
    }

    void send(const std::string& text) { ws_.write(net::buffer(text)); }

    // Reads messages until one contains `marker` (that one included), or the time is up.
    std::vector<Json> readThrough(const std::string& marker)
    {
        std::vector<Json> read;
        beast::get_lowest_layer(ws_).expires_after(punto::testing::WaitLimit);
        while (true) {
            beast::flat_buffer buffer;
            beast::error_code error;
            ws_.read(buffer, error);
            if (error)
                return read;
            std::string text = beast::buffers_to_string(buffer.data());
            read.push_back(Json::parse(text));
            if (text.find(marker) != std::string::npos)
                return read;
        }
    }

private:
    net::io_context io_;
    websocket::stream<beast::tcp_stream> ws_;
};

TEST_F(FanOutTest, AReceiverThatFallsBehindLosesUnreliableEventsAndKeepsReliableOnesInOrder)
{
    auto settings = loopbackSettings();
    settings.limits.sendQueueSoftBytes = 64 * 1024;
    settings.limits.sendQueueHardBytes = 8 << 20;
    settings.limits.messagesPerSecond = 100000;
    settings.limits.messageBurst = 100000;
    settings.transport.idleTimeout = 600s;
    server = startServer(settings);

    TestClient sender;
    connect(sender, server->port());
    enter(sender, "backed-up");
    StalledReader reader(server->port());
    reader.send(R"({"op":"hello","gameVersion":"1.0"})");
    reader.readThrough("welcome");
    reader.send(R"({"op":"joinRoom","room":"backed-up"})");
    ASSERT_TRUE(pumpUntil({&sender}, [&] { return !sender.entered.empty(); }));

    // Far more unreliable bytes than the kernel's buffers and the soft bound hold, with a
    // small numbered reliable event after each.
    constexpr int Rounds = 300;
    RaiseEventOptions unreliable;
    unreliable.delivery = Delivery::Unreliable;
    const std::string bulk(50000, 'u');
    for (int i = 0; i < Rounds; ++i) {
        ASSERT_TRUE(sender.client.raiseEvent(2, Json(bulk), unreliable));
        ASSERT_TRUE(sender.client.raiseEvent(3, Json{{"seq", i}}));
    }
    // Raised to all, the sender's own copy says the room has handed everything before it
    // to the stalled reader's queue.
    RaiseEventOptions toAll;
    toAll.receivers = Receivers::All;
    ASSERT_TRUE(sender.client.raiseEvent(4, Json("the-end"), toAll));
    ASSERT_TRUE(pumpUntil({&sender}, [&] { return !sender.eventsWithCode(4).empty(); }));

    std::vector<Json> read = reader.readThrough("the-end");
    ASSERT_FALSE(read.empty());
    ASSERT_EQ(read.back().value("code", 0), 4) << "the reader was cut off or timed out";
    int unreliableRead = 0;
    int nextSeq = 0;
    for (const Json& message : read) {
        if (message.value("op", "") != "event")
            continue;
        if (message["code"] == 2)
            ++unreliableRead;
        if (message["code"] == 3) {
            EXPECT_EQ(message["content"]["seq"], nextSeq);
            nextSeq = message["content"]["seq"].get<int>() + 1;
        }
    }
    EXPECT_EQ(nextSeq, Rounds) << "every reliable event arrives";
    EXPECT_LT(unreliableRead, Rounds) << "nothing was shed";
    EXPECT_GT(unreliableRead, 0) << "what fit was delivered";
}

} // namespace
