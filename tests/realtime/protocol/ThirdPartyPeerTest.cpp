// A peer written in another language from realtime/protocol/README.md alone (Node with
// the npm package "ws", tests/peers/realtime-peer.mjs) meets a C++ client in a room.
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <sys/wait.h>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

// Lets a Node process and a C++ client meet in one room on a live server and checks what each saw
// of the other. The peer runs on a second thread through runPeer, which gathers the JSON lines it
// prints, while the test thread keeps pumping the C++ client so that it can receive and answer.
// Once the peer has exited, step looks up its reports by name, and the test compares them with
// what the C++ side sent.
struct ProcessResult {
    int exitCode = -1;
    std::vector<Json> lines;
};

ProcessResult runPeer(const std::string& command)
{
    ProcessResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        // With exceptions turned off, a line that is not JSON comes back as a discarded value and
        // is skipped, so stray output from node does no harm.
        Json line = Json::parse(buffer, nullptr, false);
        if (!line.is_discarded())
            result.lines.push_back(std::move(line));
    }
    int status = ::pclose(pipe);
    // Only a normal exit has an exit code. A peer killed by a signal gives -1, the same as a pipe
    // that never opened.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Returns the first line with that step name, or null. The pointer leads into result.lines, so it
// holds only as long as the result does.
const Json* step(const ProcessResult& result, const std::string& name)
{
    for (const Json& line : result.lines)
        if (line.value("step", "") == name)
            return &line;
    return nullptr;
}

TEST(ThirdPartyPeer, ANodeWsPeerExchangesEventsWithACppClient)
{
    std::filesystem::path peers = std::filesystem::path(PUNTO_SOURCE_DIR) / "tests" / "peers";
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    if (!std::filesystem::exists(peers / "node_modules" / "ws"))
        GTEST_SKIP() << "run npm ci in tests/peers first (scripts/test does)";

    auto server = startServer();
    TestClient cpp;
    connect(cpp, server->port());
    enter(cpp, "peer-room", pluginRoom());

    std::string command = "node " + (peers / "realtime-peer.mjs").string() + " " + std::to_string(server->port()) +
                          " peer-room";
    // The peer needs its own thread because runPeer blocks until node exits, and node waits for an
    // answer that this thread has yet to send.
    auto peer = std::async(std::launch::async, runPeer, command);

    // The peer greets everyone through the plugin's broadcast; the C++ side answers through
    // the plugin's send-to, addressed to the peer alone.
    ASSERT_TRUE(pumpUntil({&cpp}, [&] { return !cpp.eventsWithCode(201).empty(); }))
        << "the node peer's event did not arrive";
    EventData greeting = cpp.eventsWithCode(201).front();
    // Sender 0 marks an event that comes from the plugin and not from a player; the peer's own
    // number travels inside the content. It is 2 because the C++ client entered first.
    EXPECT_EQ(greeting.sender, 0);
    EXPECT_EQ(greeting.content["content"], "hello from node");
    int peerActor = greeting.content["sender"].get<int>();
    EXPECT_EQ(peerActor, 2);
    ASSERT_FALSE(cpp.entered.empty());
    EXPECT_EQ(cpp.entered.front().properties["profile"], "{\"UserId\":\"node-peer\"}");
    Json reply{{"targets", {peerActor}}, {"code", 8}, {"content", "hello from C++"}};
    ASSERT_TRUE(cpp.client.raiseEvent(202, reply, toActors({0})));

    // The wait is bounded here, since get() alone would wait for a hanging peer without limit.
    ASSERT_EQ(peer.wait_for(punto::testing::WaitLimit), std::future_status::ready);
    ProcessResult result = peer.get();
    EXPECT_EQ(result.exitCode, 0);
    const Json* joined = step(result, "joined");
    ASSERT_TRUE(joined);
    EXPECT_EQ((*joined)["actor"], 2);
    EXPECT_EQ((*joined)["serverKind"], "game");
    const Json* got = step(result, "got");
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["sender"], 1);
    EXPECT_EQ((*got)["content"], "hello from C++");
    const Json* echo = step(result, "echo");
    ASSERT_TRUE(echo);
    EXPECT_EQ((*echo)["content"], Json::parse(R"({"peer":"node"})"));
    ASSERT_TRUE(step(result, "left"));

    ASSERT_TRUE(pumpUntil({&cpp}, [&] { return !cpp.playersLeft.empty(); }));
    EXPECT_EQ(cpp.playersLeft.front(), 2);
    server->stop();
}

} // namespace
