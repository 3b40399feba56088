// One room on a virtual clock: actor numbers, time-to-live rules, the event cache and
// the plugin host, without sockets.
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/Room.h"
#include "tests/realtime/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <map>

using namespace realtime;
using namespace std::chrono_literals;

namespace {

using realtime::testing::ManualScheduler;

// Members, plugin and clock are replaced so that a Room can be driven by direct calls. Frames
// delivered to a FakeMember are parsed and kept in order, RecordingPlugin writes its callbacks to
// the current PluginLog, and ManualScheduler moves timers and posted tasks on only when a test
// advances or drains it. The fixture must set the current log before a room with the plugin opens,
// because the plugin's constructor already writes to it. Tests can therefore check both sides of a
// time limit to the millisecond.
struct FakeMember : RoomMember {
    void deliver(const SharedFrame& frame, protocol::Delivery) override
    {
        received.push_back(Json::parse(frame->payload()));
    }
    // Copies in order of arrival, so front() is the first such message and back() the latest. The
    // result may be empty, and callers that take an element rely on the message having come.
    std::vector<Json> ofOp(const std::string& op) const
    {
        std::vector<Json> found;
        for (const auto& message : received)
            if (message["op"] == op)
                found.push_back(message);
        return found;
    }
    std::vector<Json> received;
};

// The plugin's constructor fills in host, which lets tests call the host from outside the plugin.
// It belongs to the room, so it must not be used once the room object is gone.
struct PluginLog {
    std::vector<std::string> entries;
    PluginHost* host = nullptr;
};

// The plugin is built by a factory that receives only the host, so the log reaches it through this
// global. SetUp sets it for one test and TearDown clears it.
PluginLog* currentLog = nullptr;

class RecordingPlugin : public Plugin {
public:
    explicit RecordingPlugin(PluginHost& host) : host_(host) { currentLog->host = &host; }
    void onCreate(const RoomOptions&) override { log("create"); }
    void onClose() override { log("close"); }
    void onJoin(const ActorInfo& actor, JoinKind kind) override
    {
        log((kind == JoinKind::Joined ? "join " : "rejoin ") + std::to_string(actor.actor));
    }
    void onLeave(const ActorInfo& actor, LeaveKind kind) override
    {
        log((kind == LeaveKind::ForGood ? "leave " : "inactive ") + std::to_string(actor.actor));
    }
    // Code 1 starts a repeating timer that logs and sends an event to all every 100 ms;
    // ReleaseHold gives up the server's hold from inside the plugin. Other codes are only logged.
    void onEvent(int sender, std::uint8_t code, const Json&) override
    {
        log("event " + std::to_string(code) + " from " + std::to_string(sender));
        if (code == 1)
            host_.startTimer(100ms, [this] { log("tick"); host_.sendEvent(2, "tick", EventTargets::all()); },
                             TimerRepeat::Every);
        if (code == ReleaseHold)
            host_.releaseHold();
    }

    static constexpr std::uint8_t ReleaseHold = 3;

private:
    void log(std::string entry) { currentLog->entries.push_back(std::move(entry)); }
    PluginHost& host_;
};

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLog = &log;
        // The factory captures nothing, so the registry keeps no reference to a fixture that is
        // destroyed after its test.
        PluginRegistry::add("RecordingPlugin", [](PluginHost& host) { return std::make_unique<RecordingPlugin>(host); });
    }
    void TearDown() override { currentLog = nullptr; }

    enum class Opener { Client, Server };

    std::shared_ptr<Room> makeRoom(RoomOptions options, Opener opener = Opener::Client)
    {
        // The callback counts closings, so a test can tell one from two. It refers to the fixture,
        // which outlives the rooms because they are local to the test bodies.
        auto room = std::make_shared<Room>("room", TypedLobby{}, std::move(options), 1, scheduler, ServerLimits{},
                                           [this](const Room&) { ++closed; });
        // The hold is taken before opening, so there is no moment at which the room is open
        // without it.
        if (opener == Opener::Server)
            room->holdOpen();
        std::string problem;
        // Has to be EXPECT: a fatal assertion returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(room->open(problem), ErrorCode::Ok) << problem;
        return room;
    }

    // Sets no user id, so a slot is taken back here only by its token. The test for returning by
    // user builds its own request.
    JoinOutcome join(Room& room, const std::shared_ptr<FakeMember>& member, std::string token = {},
                     EntryKind kind = EntryKind::Join)
    {
        JoinRequest request;
        request.kind = kind;
        request.member = member;
        request.rejoinToken = std::move(token);
        return room.join(request);
    }

    // Reads the latest joinedRoom message, so the member must have joined already.
    static std::string tokenOf(const FakeMember& member)
    {
        return member.ofOp("joinedRoom").back()["rejoinToken"];
    }

    ManualScheduler scheduler;
    PluginLog log;
    int closed = 0;
};

TEST_F(RoomTest, ActorNumbersStartAtOneAndAreNeverReused)
{
    auto room = makeRoom({});
    auto a = std::make_shared<FakeMember>(), b = std::make_shared<FakeMember>(), c = std::make_shared<FakeMember>();
    EXPECT_EQ(join(*room, a).actor, 1);
    EXPECT_EQ(join(*room, b).actor, 2);
    room->leave(2, protocol::LeaveMode::ForGood, std::nullopt);
    // Number 2 is free again, yet the newcomer gets 3.
    EXPECT_EQ(join(*room, c).actor, 3);
    EXPECT_EQ(a->ofOp("actorLeft").front()["inactive"], false);
}

TEST_F(RoomTest, AnInactiveSlotIsKeptForThePlayerTtlAndNoLonger)
{
    RoomOptions options;
    options.playerTtl = 1000;
    auto room = makeRoom(options);
    auto stayer = std::make_shared<FakeMember>(), dropper = std::make_shared<FakeMember>();
    join(*room, stayer);
    join(*room, dropper);
    std::string token = tokenOf(*dropper);

    room->drop(2);
    // One millisecond short of the limit, so the slot must still be there; the second drop below
    // waits the full 1000 ms and must find it gone.
    scheduler.advance(999ms);
    auto back = std::make_shared<FakeMember>();
    JoinOutcome rejoined = join(*room, back, token, EntryKind::Rejoin);
    ASSERT_EQ(rejoined.code, ErrorCode::Ok);
    EXPECT_EQ(rejoined.actor, 2);
    EXPECT_EQ(back->ofOp("joinedRoom").front()["rejoined"], true);

    room->drop(2);
    // The time starts anew with each drop: 1999 ms have passed since the first one, but only 1000
    // count.
    scheduler.advance(1000ms);
    auto late = std::make_shared<FakeMember>();
    EXPECT_EQ(join(*room, late, token, EntryKind::Rejoin).code, ErrorCode::ActorNotFound);
    auto left = stayer->ofOp("actorLeft");
    // Two drops and one expiry. The first two messages report an inactive player and the third a
    // final departure.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2]["inactive"], false) << "the expiry is told as a leave for good";
}

TEST_F(RoomTest, TheSameUserTakesHisSlotBackWithoutAToken)
{
    RoomOptions options;
    // Minus one keeps a slot without a time limit.
    options.playerTtl = -1;
    options.emptyRoomTtl = 1000; // slots kept without a limit live as long as the room
    auto room = makeRoom(options);
    JoinRequest request;
    request.userId = "alice";
    auto first = std::make_shared<FakeMember>();
    request.member = first;
    ASSERT_EQ(room->join(request).actor, 1);
    auto second = std::make_shared<FakeMember>();
    request.member = second;
    // The user id alone does not push out a connection that is still active; only after the drop
    // does the same request get the slot and its number 1.
    EXPECT_EQ(room->join(request).code, ErrorCode::ActorStillActive);
    room->drop(1);
    EXPECT_EQ(room->join(request).actor, 1);
}

TEST_F(RoomTest, AnEmptyRoomClosesAfterItsTtlButNotWhileASlotIsKept)
{
    RoomOptions options;
    options.plugins = {"RecordingPlugin"};
    options.emptyRoomTtl = 100;
    options.playerTtl = 500;
    auto room = makeRoom(options);
    auto member = std::make_shared<FakeMember>();
    join(*room, member);
    room->drop(1);

    scheduler.advance(100ms);
    EXPECT_EQ(closed, 0) << "the dropped player may still come back";
    // The slot expires 500 ms after the drop and the room closes in the same step. The 100 ms for
    // an empty room have long passed and are not counted again from the expiry.
    scheduler.advance(400ms);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(room->isClosed());
    // The expired slot is reported to the plugin as a leave before the room closes, so a plugin
    // sees every actor go before onClose.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"create", "join 1", "inactive 1", "leave 1", "close"}));
    EXPECT_EQ(join(*room, std::make_shared<FakeMember>()).code, ErrorCode::RoomClosed);
}

TEST_F(RoomTest, ThePluginSeesEventsToActorZeroAndItsTimersStopWithTheRoom)
{
    RoomOptions options;
    options.plugins = {"RecordingPlugin"};
    auto room = makeRoom(options);
    auto a = std::make_shared<FakeMember>(), b = std::make_shared<FakeMember>();
    join(*room, a);
    join(*room, b);

    protocol::RaiseEvent toPlugin;
    toPlugin.code = 1;
    toPlugin.targetActors = std::vector<int>{0};
    room->raiseEvent(1, toPlugin);
    // In a room with a plugin, clients speak to the plugin alone.
    protocol::RaiseEvent toOthers;
    toOthers.code = 9;
    // Refused by an exception and not by a return value, and nothing has been delivered to the
    // other member by then.
    EXPECT_THROW(room->raiseEvent(1, toOthers), ProtocolError);
    EXPECT_TRUE(b->ofOp("event").empty());

    // The timer fires at 100, 200 and 300 ms, so the limit itself counts and there are three
    // ticks.
    scheduler.advance(300ms);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "tick"), 3);
    EXPECT_EQ(a->ofOp("event").size(), 3u);
    EXPECT_EQ(a->ofOp("event")[0]["sender"], 0);

    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    room->leave(2, protocol::LeaveMode::ForGood, std::nullopt);
    // Without a time-to-live the room closes inside the last leave, with no need to advance the
    // clock.
    EXPECT_EQ(closed, 1);
    // Enough time for ten more ticks if the timer had survived the closing.
    scheduler.advance(1000ms);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "tick"), 3);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "event 9 from 1"), 0)
        << "events to other actors never reach the plugin";
}

TEST_F(RoomTest, CachedEventsReachLaterJoinersUntilTheirSenderLeaves)
{
    auto room = makeRoom({});
    auto sender = std::make_shared<FakeMember>();
    join(*room, sender);
    protocol::RaiseEvent cached;
    cached.code = 5;
    cached.content = "kept";
    cached.caching = protocol::EventCaching::AddToRoomCache;
    room->raiseEvent(1, cached);

    auto later = std::make_shared<FakeMember>();
    join(*room, later);
    // Exactly two messages in this order: a joiner learns about the room first and then gets the
    // cached events.
    ASSERT_EQ(later->received.size(), 2u);
    EXPECT_EQ(later->received[0]["op"], "joinedRoom");
    EXPECT_EQ(later->received[1]["content"], "kept");

    // The second member stays behind, so the room remains open and only the cache can have
    // changed.
    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    auto last = std::make_shared<FakeMember>();
    join(*room, last);
    EXPECT_TRUE(last->ofOp("event").empty()) << "the leaver's cached events are cleaned up";
}

RoomOptions recordedRoom(int emptyRoomTtl)
{
    RoomOptions options;
    options.plugins = {"RecordingPlugin"};
    options.emptyRoomTtl = emptyRoomTtl;
    return options;
}

// Addressed to actor 0 alone, since a room with a plugin refuses events for other actors.
protocol::RaiseEvent toPlugin(std::uint8_t code)
{
    protocol::RaiseEvent event;
    event.code = code;
    event.targetActors = std::vector<int>{0};
    return event;
}

TEST_F(RoomTest, AHeldRoomStaysOpenWhileEmptyUntilItsPluginReleasesIt)
{
    auto room = makeRoom(recordedRoom(100), Opener::Server);
    EXPECT_TRUE(log.host->isHeldByServer());
    // On a room a client opened, this call closes it at once when nobody has joined; the hold
    // prevents that.
    room->closeIfUnused();
    EXPECT_FALSE(room->isClosed()) << "nobody has joined it yet, but nobody was meant to";
    scheduler.advance(1000ms);
    EXPECT_FALSE(room->isClosed());

    // An actor comes and goes: the empty-room time passes again without closing it.
    join(*room, std::make_shared<FakeMember>());
    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    scheduler.advance(1000ms);
    EXPECT_FALSE(room->isClosed());

    // Released while empty: the empty-room time starts at the release, not at the last leave.
    log.host->post([host = log.host] { host->releaseHold(); });
    // The posted release runs at the start of this advance, so 99 ms later one is still missing
    // from the 100.
    scheduler.advance(99ms);
    EXPECT_FALSE(room->isClosed());
    scheduler.advance(1ms);
    EXPECT_TRUE(room->isClosed());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(log.entries.back(), "close");
    EXPECT_TRUE(log.host->isHeldByServer()) << "the room still tells that the server opened it";
}

TEST_F(RoomTest, AHeldRoomReleasedWhileOccupiedClosesLikeAnyOtherOnceEmpty)
{
    auto room = makeRoom(recordedRoom(100), Opener::Server);
    join(*room, std::make_shared<FakeMember>());
    // This time the plugin releases the hold itself, while handling the event.
    room->raiseEvent(1, toPlugin(RecordingPlugin::ReleaseHold));
    EXPECT_FALSE(room->isClosed()) << "an actor is still in it";

    // These 50 ms with an actor inside do not count: the room closes 100 ms after the leave, which
    // is 150 ms after the release.
    scheduler.advance(50ms);
    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    scheduler.advance(99ms);
    EXPECT_FALSE(room->isClosed());
    scheduler.advance(1ms);
    EXPECT_TRUE(room->isClosed());
}

TEST_F(RoomTest, OnlyRoomsTheServerOpenedAreHeld)
{
    auto room = makeRoom(recordedRoom(100));
    EXPECT_FALSE(log.host->isHeldByServer());
    log.host->post([host = log.host] { host->releaseHold(); }); // no hold to release: nothing happens
    // Runs the posted task without moving the clock, so no time limit can play a part in the
    // result.
    scheduler.runDue();
    EXPECT_FALSE(room->isClosed());
    room->closeIfUnused();
    EXPECT_TRUE(room->isClosed()) << "a client's room that never got an actor is closed at once";
}

TEST_F(RoomTest, APosterDropsTasksOnceItsRoomHasClosedOrIsGone)
{
    // With no empty-room time, the leave below closes the room immediately while a task is still
    // queued.
    auto room = makeRoom(recordedRoom(0));
    // Fetched while the host exists. The poster is a separate object and may be called after the
    // room is gone, unlike the host pointer.
    auto poster = log.host->poster();
    int ran = 0;
    poster([&] { ++ran; });
    scheduler.runDue();
    EXPECT_EQ(ran, 1);

    join(*room, std::make_shared<FakeMember>());
    poster([&] { ++ran; }); // queued while the room is open, due after it has closed
    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    ASSERT_TRUE(room->isClosed());
    poster([&] { ++ran; });
    scheduler.runDue();
    EXPECT_EQ(ran, 1);

    poster([&] { ++ran; }); // queued while the room object lives, due after it is destroyed
    // Destroys the room while a task is queued. When that task comes due it has to notice this and
    // do nothing, without touching the room.
    room.reset();
    poster([&] { ++ran; }); // the room object is gone already
    scheduler.runDue();
    EXPECT_EQ(ran, 1);
}

} // namespace
