// Bad input from a connection: garbage, mistyped fields, unknown operations, oversized
// frames and floods get an error or a closed connection, and the server goes on
// serving everyone else. A raw WebSocket sends the frames a well-behaved client never would.
#include "tests/realtime/support/RawConnection.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include "realtime/client/WebSocketConnection.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {


// One connection at a time is misused or abruptly dropped against a loopback server, while a
// second client, healthy, sits in a plugin room on that server. SetUp starts the server with
// lowered message limits and seats healthy before the test body runs. TearDown then sends healthy
// through a round trip with the plugin, so a test whose own checks pass still fails if its bad
// input disturbed the service.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RealtimeServerSettings settings = loopbackSettings();
        // These limits must stay above what the bad-message test sends (15 frames) and the garbage
        // test sends (20), so that those answers do not come from rate limiting. The flood test,
        // with 301 frames, is meant to pass them.
        settings.limits.messagesPerSecond = 50;
        settings.limits.messageBurst = 40;
        server = startServer(settings);
        connect(healthy, server->port());
        enter(healthy, "healthy-room", pluginRoom());
    }
    void TearDown() override
    {
        // Has to come before the stop, because the round trip needs a running server.
        expectStillServed();
        server->stop();
    }

    // The well-behaved client next door still gets its echo.
    void expectStillServed() { syncWithPlugin(healthy, {&healthy}, ++marker); }

    std::unique_ptr<RealtimeServer> server;
    TestClient healthy;
    // Raised before each round trip, so the first sync sends 1 and no value is used twice within a
    // test.
    int marker = 0;
};

struct BadMessage {
    const char* what;
    std::string text;
    ErrorCode expected;
};

TEST_F(PeerTest, EachBadMessageGetsAnErrorNamingTheProblem)
{
    RawConnection raw(server->port());
    raw.send(R"({"op":"joinRoom","room":"x"})");
    // The argument is the number of messages already received: 0 waits for the first answer, 1
    // below for the second. The refused join must leave the connection usable, or the hello could
    // not follow.
    auto beforeHello = raw.messageAfter(0);
    ASSERT_TRUE(beforeHello);
    EXPECT_EQ((*beforeHello)["code"], static_cast<int>(ErrorCode::NotReady));
    raw.send(R"({"op":"hello","gameVersion":"1.0","id":1})");
    auto welcome = raw.messageAfter(1);
    ASSERT_TRUE(welcome);
    EXPECT_EQ((*welcome)["op"], "welcome");
    EXPECT_EQ((*welcome)["id"], 1);

    // All rows run after the hello and outside any room. The NotInRoom row therefore uses a valid
    // code, 7, while 300 does not fit the eight bits of an event code. The nested row is balanced
    // JSON, so only its depth can be refused.
    const std::vector<BadMessage> cases{
        {"not JSON", "this is not json", ErrorCode::MalformedMessage},
        {"not an object", "[1,2,3]", ErrorCode::MalformedMessage},
        {"op of the wrong type", R"({"op":5})", ErrorCode::MalformedMessage},
        {"unknown operation", R"({"op":"teleport"})", ErrorCode::UnknownOperation},
        {"event code out of range", R"({"op":"raiseEvent","code":300})", ErrorCode::InvalidArgument},
        {"event code as text", R"({"op":"raiseEvent","code":"7"})", ErrorCode::InvalidArgument},
        {"player limit as text", R"({"op":"joinOrCreateRoom","room":"r","options":{"maxPlayers":"9"}})",
         ErrorCode::InvalidArgument},
        {"properties not an object", R"({"op":"setPlayerProperties","properties":[1]})", ErrorCode::InvalidArgument},
        {"missing room name", R"({"op":"joinRoom"})", ErrorCode::InvalidArgument},
        {"rpc name with a path", R"({"op":"webRpc","name":"../admin"})", ErrorCode::InvalidArgument},
        {"event outside a room", R"({"op":"raiseEvent","code":7})", ErrorCode::NotInRoom},
        {"nesting too deep", R"({"op":"raiseEvent","code":1,"content":)" + std::string(100, '[') +
                                 std::string(100, ']') + "}",
         ErrorCode::MalformedMessage},
    };
    for (const BadMessage& bad : cases) {
        // Counted before sending, so the answer is the message at exactly this index. Waiting for
        // it before the next send keeps answers and cases paired.
        std::size_t index = raw.messageCount();
        raw.send(bad.text);
        auto answer = raw.messageAfter(index);
        ASSERT_TRUE(answer) << bad.what << ": no answer";
        EXPECT_EQ((*answer)["op"], "error") << bad.what;
        EXPECT_EQ((*answer)["code"], static_cast<int>(bad.expected)) << bad.what << ": " << answer->dump();
        EXPECT_FALSE((*answer)["message"].get<std::string>().empty()) << bad.what;
    }
    EXPECT_FALSE(raw.closed()) << "a few bad messages do not cost the connection";

    // A SQL filter is refused as such, not parsed.
    std::size_t index = raw.messageCount();
    raw.send(R"({"op":"joinRandomRoom","sqlFilter":"C0 = 1"})");
    auto refused = raw.messageAfter(index);
    ASSERT_TRUE(refused);
    // The refusal arrives as a failed random join rather than a general error, so it ends the
    // request that asked for it.
    EXPECT_EQ((*refused)["op"], "joinRandomFailed");
    EXPECT_EQ((*refused)["code"], static_cast<int>(ErrorCode::UnsupportedFilter));
}

TEST_F(PeerTest, AnOversizedMessageClosesTheConnection)
{
    RawConnection raw(server->port());
    raw.send(R"({"op":"hello","gameVersion":"1.0"})");
    ASSERT_TRUE(raw.messageAfter(0));
    // The padding alone is 102400 bytes inside otherwise valid JSON, which leaves size as the
    // reason for closing.
    raw.send(R"({"op":"ping","pad":")" + std::string(100 * 1024, 'x') + "\"}");
    ASSERT_TRUE(raw.waitClosed());
    EXPECT_EQ(raw.closed()->stage, TransportClose::Stage::Open);
}

TEST_F(PeerTest, AConnectionThatKeepsSendingGarbageIsClosed)
{
    RawConnection raw(server->port());
    for (int i = 0; i < 20; ++i)
        raw.send("garbage");
    ASSERT_TRUE(raw.waitClosed());
    // An upper bound only: the server may close before it has answered all twenty frames.
    EXPECT_LE(raw.messages().size(), 20u);
}

TEST_F(PeerTest, AFloodIsRateLimitedAndThenCutOff)
{
    RawConnection raw(server->port());
    raw.send(R"({"op":"hello","gameVersion":"1.0"})");
    ASSERT_TRUE(raw.messageAfter(0));
    // Sent without waiting for answers. At 50 messages a second, the 260 pings beyond a burst of
    // 40 would need over five seconds to be allowed.
    for (int i = 0; i < 300; ++i)
        raw.send(R"({"op":"ping","time":1})");
    ASSERT_TRUE(raw.waitClosed());
    // One RateLimited error anywhere among the answers is enough, since pings within the limit are
    // answered normally before it.
    bool rateLimited = false;
    for (const Json& message : raw.messages())
        rateLimited |= message["op"] == "error" && message["code"] == static_cast<int>(ErrorCode::RateLimited);
    EXPECT_TRUE(rateLimited);
}

TEST_F(PeerTest, AClientDroppingMidRoomLeavesTheOthersServed)
{
    TestClient leaver;
    connect(leaver, server->port());
    enter(leaver, "healthy-room", pluginRoom());
    leaver.client.abortConnection();
    ASSERT_TRUE(pumpUntil({&healthy, &leaver}, [&] { return !healthy.playersLeft.empty(); }));
    // Actor numbers grow with each join, so the highest key in the leaver's own join snapshot is
    // the leaver.
    EXPECT_EQ(healthy.playersLeft.front(), leaver.joined->players.rbegin()->first);
}

} // namespace
