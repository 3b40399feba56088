// One room on a virtual clock: actor numbers, time-to-live rules, the event cache and
// the plugin host, without sockets.
#include "realtime/server/PluginRegistry.h"
#include "realtime/server/Room.h"

#include <gtest/gtest.h>

#include <map>

using namespace realtime;
using namespace std::chrono_literals;

namespace {

class ManualScheduler : public Scheduler {
public:
    Clock::time_point now() const override { return now_; }

    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        TimerId id = next_++;
        timers_[id] = {now_ + delay, std::move(task)};
        return id;
    }

    void cancel(TimerId id) override { timers_.erase(id); }
    void post(std::function<void()> task) override { schedule(0ms, std::move(task)); }

    // Moves the clock forward, running every timer that falls due on the way.
    void advance(std::chrono::milliseconds duration)
    {
        auto target = now_ + duration;
        while (true) {
            auto due = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= target && (due == timers_.end() || it->second.due < due->second.due))
                    due = it;
            if (due == timers_.end())
                break;
            now_ = due->second.due;
            auto task = std::move(due->second.task);
            timers_.erase(due);
            task();
        }
        now_ = target;
    }

private:
    struct Timer {
        Clock::time_point due;
        std::function<void()> task;
    };
    Clock::time_point now_{};
    TimerId next_ = 1;
    std::map<TimerId, Timer> timers_;
};

struct FakeMember : RoomMember {
    void deliver(std::shared_ptr<const std::string> text, protocol::Delivery) override
    {
        received.push_back(Json::parse(*text));
    }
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

struct PluginLog {
    std::vector<std::string> entries;
    PluginHost* host = nullptr;
};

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
    void onEvent(int sender, std::uint8_t code, const Json&) override
    {
        log("event " + std::to_string(code) + " from " + std::to_string(sender));
        if (code == 1)
            host_.startTimer(100ms, [this] { log("tick"); host_.sendEvent(2, "tick", EventTargets::all()); },
                             TimerRepeat::Every);
    }

private:
    void log(std::string entry) { currentLog->entries.push_back(std::move(entry)); }
    PluginHost& host_;
};

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentLog = &log;
        PluginRegistry::add("RecordingPlugin", [](PluginHost& host) { return std::make_unique<RecordingPlugin>(host); });
    }
    void TearDown() override { currentLog = nullptr; }

    std::shared_ptr<Room> makeRoom(RoomOptions options)
    {
        auto room = std::make_shared<Room>("room", TypedLobby{}, std::move(options), 1, scheduler, ServerLimits{},
                                           [this](const Room&) { ++closed; });
        std::string problem;
        EXPECT_EQ(room->open(problem), ErrorCode::Ok) << problem;
        return room;
    }

    JoinOutcome join(Room& room, const std::shared_ptr<FakeMember>& member, std::string token = {},
                     EntryKind kind = EntryKind::Join)
    {
        JoinRequest request;
        request.kind = kind;
        request.member = member;
        request.rejoinToken = std::move(token);
        return room.join(request);
    }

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
    scheduler.advance(999ms);
    auto back = std::make_shared<FakeMember>();
    JoinOutcome rejoined = join(*room, back, token, EntryKind::Rejoin);
    ASSERT_EQ(rejoined.code, ErrorCode::Ok);
    EXPECT_EQ(rejoined.actor, 2);
    EXPECT_EQ(back->ofOp("joinedRoom").front()["rejoined"], true);

    room->drop(2);
    scheduler.advance(1000ms);
    auto late = std::make_shared<FakeMember>();
    EXPECT_EQ(join(*room, late, token, EntryKind::Rejoin).code, ErrorCode::ActorNotFound);
    auto left = stayer->ofOp("actorLeft");
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2]["inactive"], false) << "the expiry is told as a leave for good";
}

TEST_F(RoomTest, TheSameUserTakesHisSlotBackWithoutAToken)
{
    RoomOptions options;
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
    scheduler.advance(400ms);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(room->isClosed());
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
    protocol::RaiseEvent toOthers;
    toOthers.code = 9;
    room->raiseEvent(1, toOthers);
    EXPECT_TRUE(b->ofOp("event").size() == 1 && b->ofOp("event")[0]["code"] == 9);

    scheduler.advance(300ms);
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "tick"), 3);
    EXPECT_EQ(a->ofOp("event").size(), 3u);
    EXPECT_EQ(a->ofOp("event")[0]["sender"], 0);

    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    room->leave(2, protocol::LeaveMode::ForGood, std::nullopt);
    EXPECT_EQ(closed, 1);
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
    ASSERT_EQ(later->received.size(), 2u);
    EXPECT_EQ(later->received[0]["op"], "joinedRoom");
    EXPECT_EQ(later->received[1]["content"], "kept");

    room->leave(1, protocol::LeaveMode::ForGood, std::nullopt);
    auto last = std::make_shared<FakeMember>();
    join(*room, last);
    EXPECT_TRUE(last->ofOp("event").empty()) << "the leaver's cached events are cleaned up";
}

} // namespace
