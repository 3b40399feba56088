// Rooms against hostile clients: in a room with a plugin only the plugin speaks to the
// actors, the event cache cannot grow past what a joiner's send queue takes, a new
// room's properties obey the key limit, and a plugin that throws costs one call.
#include "tests/realtime/support/RawConnection.h"
#include "tests/realtime/support/TestClient.h"
#include "tests/support/WaitLimit.h"

#include "realtime/client/WebSocketConnection.h"
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/ServerPlugins.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {


// Keeps the server's log lines while it lives.
class LogCapture {
public:
    // The ring buffer holds the last 4096 lines, so older ones fall out and a later search cannot
    // find them. The _mt variant takes a lock, which matters because server threads write to it
    // while the test thread reads.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096))
    {
        // The list of sinks is a plain vector that spdlog does not lock, so the capture has to be
        // created before the server whose threads log through it.
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogCapture()
    {
        auto& sinks = spdlog::default_logger()->sinks();
        // Removes this sink by comparing pointers and leaves the logger's other sinks in place.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }

    bool contains(const std::string& text) const
    {
        // This is a copy of the lines after formatting, with whatever prefix the pattern adds, so
        // the text is looked for inside each line, not compared with the whole of it.
        auto lines = sink_->last_formatted();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

class HardeningRoomTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early. A test that stops the server itself also
        // resets the pointer, so the server is not stopped a second time here.
        if (server)
            server->stop();
    }

    // Needs a server in the pointer; there is none until the test body creates it.
    std::uint16_t port() const { return server->port(); }

    std::unique_ptr<RealtimeServer> server;
};

// Looks only at what the client has received so far. A true result is therefore proof, while a
// false one means something only after a later event is known to have arrived.
bool hasEventCode(const TestClient& client, int code)
{
    return !client.eventsWithCode(code).empty();
}

TEST_F(HardeningRoomTest, InAPluginRoomClientsReachThePluginAloneAndOnlyThePluginSetsRoomProperties)
{
    server = startServer();
    TestClient player, victim;
    connect(player, port());
    connect(victim, port());
    // The order of entry fixes the actor numbers used below: the player becomes actor 1 and the
    // victim actor 2. Target 0 stands for the plugin.
    enter(player, "table", pluginRoom());
    enter(victim, "table", pluginRoom());

    struct Forgery {
        const char* what;
        RaiseEventOptions options;
    };
    RaiseEventOptions toOthers;
    RaiseEventOptions toAll;
    toAll.receivers = Receivers::All;
    // The target alone would be allowed, as the requests further down show. It is the caching that
    // has to get this one refused.
    RaiseEventOptions cachedForThePlugin = toActors({0});
    cachedForThePlugin.caching = EventCaching::AddToRoomCache;
    const std::vector<Forgery> forgeries{
        {"to another actor", toActors({2})},
        {"to the plugin and another actor", toActors({0, 2})},
        {"to the others", toOthers},
        {"to all", toAll},
        {"to the plugin, cached for later joiners", cachedForThePlugin},
    };
    // Each forgery gets its own code, 40 to 44, so that an event that slips through can be traced
    // to its entry in the list.
    const int firstCode = 40;
    for (std::size_t i = 0; i < forgeries.size(); ++i) {
        // Errors pile up in one list, so the count is taken before sending. The wait then ends on
        // the refusal of this event and not on one left from an earlier round.
        std::size_t errorsBefore = player.errors.size();
        ASSERT_TRUE(player.client.raiseEvent(static_cast<std::uint8_t>(firstCode + i), Json("leave the table"),
                                             forgeries[i].options));
        ASSERT_TRUE(pumpUntil({&player, &victim}, [&] { return player.errors.size() > errorsBefore; }))
            << forgeries[i].what << ": not refused";
        EXPECT_EQ(player.errors.back(), ErrorCode::InvalidArgument) << forgeries[i].what;
    }

    // The test plugin relays under its own code and names who asked.
    Json sendTo{{"targets", {2}}, {"code", 120}, {"content", "leave the table"}};
    ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::SendTo, sendTo, toActors({0})));

    std::size_t errorsBefore = player.errors.size();
    ASSERT_TRUE(player.client.setRoomProperties(Json{{"TableInfo", "forged"}}));
    ASSERT_TRUE(pumpUntil({&player, &victim}, [&] { return player.errors.size() > errorsBefore; }));
    EXPECT_EQ(player.errors.back(), ErrorCode::InvalidArgument);

    // The plugin's own changes still go through, within the key limit.
    Json tooMany = Json::object();
    // The 200 keys are meant to break the limit. No error is awaited here; the refusal shows at
    // the end, where the victim has seen a single property change, the one requested next.
    for (int key = 0; key < 200; ++key)
        tooMany["k" + std::to_string(key)] = key;
    ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::SetRoom, tooMany, toActors({0})));
    ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::SetRoom, Json{{"TableInfo", "real"}}, toActors({0})));
    // Room deliveries keep their order: once the broadcast is in, anything raised before has arrived.
    ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::Broadcast, Json("marker"), toActors({0})));
    ASSERT_TRUE(pumpUntil({&player, &victim}, [&] { return hasEventCode(victim, CustomPlugin::Broadcast); }));

    for (std::size_t i = 0; i < forgeries.size(); ++i)
        EXPECT_FALSE(hasEventCode(victim, firstCode + static_cast<int>(i))) << forgeries[i].what;
    EXPECT_FALSE(hasEventCode(victim, 120));
    // The exact count is asserted before front() is called, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(victim.eventsWithCode(CustomPlugin::SendTo).size(), 1u);
    EventData relayed = victim.eventsWithCode(CustomPlugin::SendTo).front();
    EXPECT_EQ(relayed.content["sender"], 1);
    // Comparing the whole list proves two things at once: the one valid change arrived, and
    // neither the forged value nor the 200 keys were ever announced.
    EXPECT_EQ(victim.roomPropertyChanges, std::vector<Json>{Json({{"TableInfo", "real"}})});

    // Nothing was cached for the next player either.
    TestClient latecomer;
    connect(latecomer, port());
    enter(latecomer, "table", pluginRoom());
    // The sync has to come before the checks below, since the absence of an event proves nothing
    // until the room has had its chance to deliver.
    syncWithPlugin(latecomer, {&latecomer}, 1);
    for (std::size_t i = 0; i < forgeries.size(); ++i)
        EXPECT_FALSE(hasEventCode(latecomer, firstCode + static_cast<int>(i))) << forgeries[i].what;
    EXPECT_EQ(latecomer.joined->properties, Json({{"TableInfo", "real"}}));
}

TEST_F(HardeningRoomTest, RemoteCallsReachEveryClientStampedWithTheRealSender)
{
    server = startServer();
    TestClient listener;
    connect(listener, port());
    enter(listener, "chat-table", pluginRoom());

    // A raw connection lets the test write the JSON itself, including a sender field with a false
    // number. The listener entered first and so holds number 1, the one claimed below.
    RawConnection speaker(port());
    speaker.send(R"({"op":"hello","gameVersion":"1.0"})");
    ASSERT_TRUE(speaker.awaitOp("welcome"));
    speaker.send(R"({"op":"joinRoom","room":"chat-table"})");
    auto joined = speaker.awaitOp("joinedRoom");
    ASSERT_TRUE(joined);
    // The expected number comes from the server's own answer to the join, not from anything the
    // speaker says about itself.
    int speakerActor = (*joined)["actor"];
    // A client that claims to be actor 1 (the listener) is still stamped as itself.
    speaker.send(R"({"op":"rpc","viewId":3,"method":"ChatReceive","args":["hi"],"sender":1})");

    ASSERT_TRUE(pumpUntil({&listener}, [&] { return !listener.calls.empty(); }));
    EXPECT_EQ(listener.calls.front().sender, speakerActor);
    EXPECT_EQ(listener.calls.front().method, "ChatReceive");
    auto echoed = speaker.awaitOp("rpcCall");
    ASSERT_TRUE(echoed) << "a remote call goes to every client, the sender included";
    EXPECT_EQ((*echoed)["sender"], speakerActor);
}

TEST_F(HardeningRoomTest, TheTestPluginBoundsItsDelayedSends)
{
    server = startServer();
    TestClient player;
    connect(player, port());
    enter(player, "delays", pluginRoom());

    // With a delay of 60 seconds, no accepted send is expected to fire while the test runs, so an
    // event under the Later code can only be a refusal.
    Json later{{"delayMs", 60000}, {"code", 7}, {"content", "much later"}};
    // The <= is deliberate: the loop sends one request more than the bound, so the last one has to
    // be refused.
    for (int i = 0; i <= CustomPlugin::MaxPendingLater; ++i)
        ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::Later, later, toActors({0})));
    // The report is requested last and therefore also serves as a marker: once it is back, the
    // plugin has dealt with all the delayed sends before it.
    ASSERT_TRUE(player.client.raiseEvent(CustomPlugin::Report, Json(), toActors({0})));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return hasEventCode(player, CustomPlugin::Report); }));

    auto refusals = player.eventsWithCode(CustomPlugin::Later);
    ASSERT_EQ(refusals.size(), 1u) << "only the one past the bound is answered at once";
    EXPECT_TRUE(refusals.front().content.contains("refused"));
    EXPECT_EQ(player.eventsWithCode(CustomPlugin::Report).front().content["pending"], CustomPlugin::MaxPendingLater);
}

TEST_F(HardeningRoomTest, TheProductionServerOffersTheTestPluginOnlyWhenAskedTo)
{
    // The registry is reached through static calls and so is shared by the whole process. The
    // check that follows holds only if Off leaves the plugin unregistered, whatever ran earlier.
    registerServerPlugins(TestPluginUse::Off);
    EXPECT_FALSE(PluginRegistry::contains(CustomPlugin::Name));
    server = std::make_unique<RealtimeServer>(loopbackSettings());
    server->start();

    TestClient player;
    connect(player, port());
    ASSERT_TRUE(player.client.joinOrCreateRoom("relay", pluginRoom(), {}));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.joined || player.joinFailed; }));
    ASSERT_TRUE(player.joinFailed);
    EXPECT_EQ(player.joinFailed->code, ErrorCode::PluginNotFound);

    // The server is already running at this point. The entry below succeeds only if the plugin's
    // name is looked up when a room is made, not once at start.
    registerServerPlugins(TestPluginUse::On);
    EXPECT_TRUE(PluginRegistry::contains(CustomPlugin::Name));
    enter(player, "relay", pluginRoom());
}

TEST_F(HardeningRoomTest, ANewRoomsPropertiesObeyTheKeyLimit)
{
    server = startServer();
    const std::size_t limit = ServerLimits{}.maxPropertyKeys;
    enum class Entry { Create, JoinOrCreate };
    struct Case {
        Entry entry;
        std::size_t keys;
        bool accepted;
    };
    // The last two cases pin the boundary: exactly the limit is accepted and one key more is
    // refused. The 3000 keys go through both ways of making a room, so neither can skip the check.
    const std::vector<Case> cases{
        {Entry::JoinOrCreate, 3000, false},
        {Entry::Create, 3000, false},
        {Entry::Create, limit + 1, false},
        {Entry::JoinOrCreate, limit, true},
    };
    int roomNumber = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.keys) + " keys");
        RoomOptions options;
        for (std::size_t key = 0; key < each.keys; ++key)
            options.customProperties["k" + std::to_string(key)] = 0;
        std::string room = "crowded-" + std::to_string(++roomNumber);
        TestClient creator;
        connect(creator, port());
        creator.resetEntry();
        ASSERT_TRUE(each.entry == Entry::Create ? creator.client.createRoom(room, options, {})
                                                : creator.client.joinOrCreateRoom(room, options, {}));
        ASSERT_TRUE(pumpUntil({&creator}, [&] { return creator.joined || creator.joinFailed; }));
        if (each.accepted) {
            ASSERT_TRUE(creator.joined);
            EXPECT_EQ(creator.joined->properties.size(), each.keys);
            continue;
        }
        ASSERT_TRUE(creator.joinFailed);
        EXPECT_EQ(creator.joinFailed->code, ErrorCode::InvalidArgument);
        EXPECT_NE(creator.joinFailed->message.find(std::to_string(limit)), std::string::npos)
            << creator.joinFailed->message;
        // No half-made room stays behind under that name.
        TestClient other;
        connect(other, port());
        // A plain join never creates the room, so RoomNotFound shows that the name is really free.
        // joinOrCreateRoom would hide a leftover.
        ASSERT_TRUE(other.client.joinRoom(room));
        ASSERT_TRUE(pumpUntil({&other}, [&] { return other.joined || other.joinFailed; }));
        ASSERT_TRUE(other.joinFailed);
        EXPECT_EQ(other.joinFailed->code, ErrorCode::RoomNotFound);
    }
}

// Cached events of about 16 KB each, far more than the joiner's send queue takes.
TEST_F(HardeningRoomTest, AFullEventCacheKeepsTheNewestEventsAndLetsEveryJoinerIn)
{
    struct Case {
        const char* what;
        std::size_t sendQueueHardBytes;
        std::size_t maxCachedEventBytes;
        std::size_t keptBytes; // the cache bound that applies
    };
    // The smaller of the setting and a quarter of the hard limit applies. In the first case a
    // quarter of 4 MiB is 1 MiB, so the 64 KiB setting wins; in the second a quarter of 1 MiB is
    // 256 KiB, which is below the default setting.
    const std::vector<Case> cases{
        {"bound by the setting", 4 << 20, 64 << 10, 64 << 10},
        {"bound by a quarter of the send queue", 1 << 20, ServerLimits{}.maxCachedEventBytes, 256 << 10},
    };
    // 400 events of 16,000 bytes of padding make about 6.4 MB, more than the hard limit of either
    // case, so an unbounded cache could not be replayed.
    const int eventCount = 400;
    const std::string pad(16000, 'x');
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        RealtimeServerSettings settings = loopbackSettings();
        // The owner sends its events in one burst, so the rate limits are raised out of the way;
        // otherwise they, and not the cache bound, would decide what is kept.
        settings.limits.messagesPerSecond = 1e6;
        settings.limits.messageBurst = 1e6;
        settings.limits.sendQueueSoftBytes = each.sendQueueHardBytes / 4;
        settings.limits.sendQueueHardBytes = each.sendQueueHardBytes;
        settings.limits.maxCachedEventBytes = each.maxCachedEventBytes;
        server = startServer(settings);

        TestClient owner;
        connect(owner, port());
        RoomOptions options;
        options.cleanupCacheOnLeave = false;
        enter(owner, "cached", options);
        RaiseEventOptions cached;
        cached.caching = EventCaching::AddToRoomCache;
        for (int index = 0; index < eventCount; ++index)
            ASSERT_TRUE(owner.client.raiseEvent(1, Json{{"index", index}, {"pad", pad}}, cached));
        RaiseEventOptions toAll;
        toAll.receivers = Receivers::All;
        // This marker is sent last and also comes back to the owner. Its arrival shows that the
        // server has handled every cached event before the first joiner enters.
        ASSERT_TRUE(owner.client.raiseEvent(2, Json("all cached"), toAll));
        ASSERT_TRUE(pumpUntil({&owner}, [&] { return hasEventCode(owner, 2); }));

        // Several joiners enter in turn, because a replay must not use up the cache or change it
        // for the next one.
        for (int joinerNumber = 0; joinerNumber < 3; ++joinerNumber) {
            SCOPED_TRACE("joiner " + std::to_string(joinerNumber));
            TestClient joiner;
            connect(joiner, port());
            enter(joiner, "cached", options);
            // A disconnect also ends the wait, so a dropped joiner is reported by the check below
            // instead of running into the time limit.
            ASSERT_TRUE(pumpUntil({&joiner}, [&] {
                return !joiner.disconnects.empty() || (hasEventCode(joiner, 1) &&
                                                       joiner.eventsWithCode(1).back().content["index"] == eventCount - 1);
            })) << "the newest cached event never came";
            EXPECT_TRUE(joiner.disconnects.empty()) << "the replay cost the joiner his connection";
            auto replayed = joiner.eventsWithCode(1);
            ASSERT_FALSE(replayed.empty());
            std::size_t replayedBytes = 0;
            for (std::size_t i = 0; i < replayed.size(); ++i) {
                // The kept events must be an unbroken run ending at index 399. If four are
                // replayed, the first must have index 400 - 4 = 396 and the last 400 - 1 = 399.
                EXPECT_EQ(replayed[i].content["index"], eventCount - static_cast<int>(replayed.size() - i))
                    << "the newest events, in order";
                replayedBytes += replayed[i].content.dump().size();
            }
            EXPECT_LE(replayedBytes, each.keptBytes);
            // Allows a shortfall of about two events, for what the server may count besides the
            // content. An event's content is about 16,022 bytes, so under 64 KiB four fit
            // (64,088), three still pass (48,066 + 32,200 is above 65,536) and two fail.
            EXPECT_GT(replayedBytes + 2 * (pad.size() + 100), each.keptBytes) << "the bound is used, not undercut";
        }
        server->stop();
        server.reset();
    }
}

// Throws from every callback; code 9 is answered (code 9, to the sender) to show the
// room still works, codes 2 and 3 answer from a timer and a posted task before throwing.
class ThrowingPlugin : public Plugin {
public:
    static constexpr const char* Name = "ThrowingPlugin";

    explicit ThrowingPlugin(PluginHost& host) : host_(host) {}

    void onCreate(const RoomOptions&) override { throw std::runtime_error("boom in onCreate"); }
    void onJoin(const ActorInfo&, JoinKind) override { throw std::runtime_error("boom in onJoin"); }
    void onLeave(const ActorInfo&, LeaveKind) override { throw std::runtime_error("boom in onLeave"); }
    void onClose() override { throw std::runtime_error("boom in onClose"); }
    void onEvent(int sender, std::uint8_t code, const Json&) override
    {
        switch (code) {
        case 2:
            // The answer is sent before the throw, so the client can tell that the callback ran.
            // The sender is captured by value because the callback outlives this call of onEvent.
            host_.startTimer(0ms, [this, sender] {
                host_.sendEvent(2, Json("from the timer"), EventTargets::actors({sender}));
                throw std::runtime_error("boom in a timer");
            });
            break;
        case 3:
            host_.post([this, sender] {
                host_.sendEvent(3, Json("from a posted task"), EventTargets::actors({sender}));
                throw std::runtime_error("boom in a posted task");
            });
            break;
        case 9:
            host_.sendEvent(9, Json("alive"), EventTargets::actors({sender}));
            break;
        default:
            throw std::runtime_error("boom in onEvent");
        }
    }

private:
    // Only a reference: the host has to outlive the plugin and the callbacks that use it.
    PluginHost& host_;
};

TEST_F(HardeningRoomTest, AThrowingPluginCostsOnlyTheCallThatThrew)
{
    // Created before the server, so that it already listens when onCreate and the first onJoin
    // fail.
    LogCapture log;
    PluginRegistry::add(ThrowingPlugin::Name, [](PluginHost& host) { return std::make_unique<ThrowingPlugin>(host); });
    server = startServer();
    RoomOptions options;
    options.plugins = {ThrowingPlugin::Name};

    TestClient first, second;
    connect(first, port());
    connect(second, port());
    enter(first, "fragile", options);
    // Code 1 falls to the default branch and throws without an answer. The answer to code 9, sent
    // after it, shows that events still reach the plugin.
    for (int code : {1, 2, 3, 9})
        ASSERT_TRUE(first.client.raiseEvent(static_cast<std::uint8_t>(code), Json(), toActors({0})));
    // The timer, the posted task and the direct answer may come in any order, so the wait asks for
    // all three together.
    ASSERT_TRUE(pumpUntil({&first}, [&] {
        return hasEventCode(first, 2) && hasEventCode(first, 3) && hasEventCode(first, 9);
    }));

    // The second player comes and goes so that onLeave is called while the first keeps the room
    // open. Its entry also shows that a throwing onJoin does not keep a player out.
    enter(second, "fragile", options);
    ASSERT_TRUE(second.client.leaveRoom());
    ASSERT_TRUE(pumpUntil({&first, &second}, [&] { return !first.playersLeft.empty(); }));
    ASSERT_TRUE(first.client.raiseEvent(9, Json(), toActors({0})));
    // One answer to code 9 is left from before, so the second proves that the room still works
    // after onLeave threw.
    ASSERT_TRUE(pumpUntil({&first}, [&] { return first.eventsWithCode(9).size() == 2; }));
    EXPECT_TRUE(first.disconnects.empty());

    // onClose is not in the list, because the first player is still inside and the room has not
    // closed yet.
    for (const char* call : {"onCreate", "onJoin", "onEvent", "timer", "posted task", "onLeave"})
        EXPECT_TRUE(log.contains(std::string("the plugin's ") + call + " failed")) << call;
    // Stopped while the capture still listens: the server's threads log into it.
    server->stop();
    server.reset();
    // The registry outlives this test, so the entry is taken out again, after the server that
    // could make rooms with it is gone.
    PluginRegistry::remove(ThrowingPlugin::Name);
}

} // namespace
