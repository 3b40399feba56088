// The realtime service end to end: a real server on loopback, real clients.
#include "tests/realtime/support/TestClient.h"

#include <gtest/gtest.h>

using namespace realtime;
using namespace realtime::testing;
using namespace std::chrono_literals;

namespace {

// Several clients talk to one server, started afresh for each test so that no room carries over. A
// request's return value tells only that it was sent off; its result shows up later in the
// TestClient's recorded fields, once pumpUntil has pumped that client. Tests therefore alternate a
// request, a wait on every outcome it may have, and checks of the records. To show that something
// did not arrive, they first wait for a later message that must have followed it.
class RealtimeServerTest : public ::testing::Test {
protected:
    void SetUp() override { server = startServer(); }
    void TearDown() override { server->stop(); }

    std::uint16_t port() const { return server->port(); }

    std::unique_ptr<RealtimeServer> server;
};

// Name and kind together pick the pool of rooms; the random-join test changes only the name and
// finds nothing.
const TypedLobby TableLobby{"Rooki", LobbyKind::Sql};

// The limit is narrowed to eight bits, so it must lie within 0 to 255: 256 would turn into 0.
RoomOptions limited(int maxPlayers)
{
    RoomOptions options;
    options.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
    return options;
}

TEST_F(RealtimeServerTest, RandomJoinMatchesOnlyRoomsOfTheExpectedPlayerLimit)
{
    TestClient creator59, creator9, seeker;
    connect(creator59, port());
    connect(creator9, port());
    connect(seeker, port());
    // This is the only room during the first search, so a match could only mean that the limit was
    // ignored.
    enter(creator59, "table-59", limited(59), TableLobby);

    JoinRandomRoomParams params;
    params.lobby = TableLobby;
    params.expectedMaxPlayers = 9;
    ASSERT_TRUE(seeker.client.joinRandomRoom(params));
    // Waiting for either outcome makes a wrong match fail at the next assertion at once instead of
    // running into the wait limit.
    ASSERT_TRUE(pumpUntil({&seeker}, [&] { return seeker.randomFailed || seeker.joined; }));
    ASSERT_TRUE(seeker.randomFailed) << "a room of limit 59 must not match an expected limit of 9";
    EXPECT_EQ(seeker.randomFailed->code, ErrorCode::NoMatchFound);

    enter(creator9, "table-9", limited(9), TableLobby);
    // Clears the first attempt's outcome; otherwise the old randomFailed would end the next wait
    // before the server has answered.
    seeker.resetEntry();
    ASSERT_TRUE(seeker.client.joinRandomRoom(params));
    ASSERT_TRUE(pumpUntil({&seeker}, [&] { return seeker.randomFailed || seeker.joined; }));
    ASSERT_TRUE(seeker.joined);
    EXPECT_EQ(seeker.joined->name, "table-9");
    // The creator of table-9 is actor 1, so the seeker becomes 2.
    EXPECT_EQ(seeker.client.localActor(), 2);
    // A successful join moves the client to the game server, whereas a failed one leaves it on the
    // master, as the next test checks.
    EXPECT_EQ(seeker.client.serverKind(), ServerKind::Game);

    // The same limit in another lobby is another pool of rooms.
    TestClient stranger;
    connect(stranger, port());
    params.lobby = TypedLobby{"Master", LobbyKind::Sql};
    // A room with the wanted limit of 9 now exists and has free places, so only the lobby's name
    // keeps the stranger out.
    ASSERT_TRUE(stranger.client.joinRandomRoom(params));
    ASSERT_TRUE(pumpUntil({&stranger}, [&] { return stranger.randomFailed || stranger.joined; }));
    EXPECT_TRUE(stranger.randomFailed);
}

TEST_F(RealtimeServerTest, FailedRandomJoinFollowedByCreateWorks)
{
    TestClient player;
    connect(player, port());
    JoinRandomRoomParams params;
    params.lobby = TableLobby;
    params.expectedMaxPlayers = 9;
    ASSERT_TRUE(player.client.joinRandomRoom(params));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.randomFailed.has_value(); }));
    // Still on the master after the failure, so the client can create a room straight away without
    // reconnecting.
    EXPECT_EQ(player.client.serverKind(), ServerKind::Master);

    RoomOptions options = limited(59);
    // The property is a string that happens to hold JSON. It is compared as text below, so it must
    // come back unparsed and unchanged.
    options.customProperties = Json{{"TableInfo", "{\"RoomName\":\"1700000000000\"}"}};
    enter(player, "1700000000000", options, TableLobby);
    // Entering joins or creates by name; this flag shows that the room was new and not found.
    EXPECT_TRUE(player.created);
    EXPECT_EQ(player.client.localActor(), 1);
    EXPECT_EQ(player.joined->maxPlayers, 59);
    EXPECT_EQ(player.joined->properties["TableInfo"], "{\"RoomName\":\"1700000000000\"}");
}

TEST_F(RealtimeServerTest, DroppedClientRejoinsWithinThePlayerTtlAndKeepsItsActorNumber)
{
    TestClient stayer, dropper;
    connect(stayer, port());
    connect(dropper, port());
    RoomOptions options = limited(10);
    // In milliseconds. The reconnect and join below have to finish within 400 ms of the drop for
    // the slot still to be there.
    options.playerTtl = 400;
    enter(stayer, "ttl-room", options);
    enter(dropper, "ttl-room", options);
    ASSERT_EQ(dropper.client.localActor(), 2);

    dropper.client.abortConnection();
    // Both sides are awaited: the stayer must have been told of the drop, and the dropper must
    // have noticed its own disconnect before it connects again.
    ASSERT_TRUE(pumpUntil({&stayer, &dropper},
                          [&] { return !stayer.playersDisconnected.empty() && dropper.disconnects.size() == 1u; }));
    EXPECT_EQ(stayer.playersDisconnected.front(), 2);
    // An inactive player stays in the room's player list under the same number, with only the flag
    // changed.
    EXPECT_TRUE(stayer.client.currentRoom()->players.at(2).inactive);

    // Back within the time-to-live, the way the game rejoins: join-or-create by name.
    ASSERT_NO_FATAL_FAILURE(connect(dropper, port()));
    // A fatal failure inside a helper ends only the helper. The wrapper ends the test as well,
    // before the next line reads a join result that may not exist.
    ASSERT_NO_FATAL_FAILURE(enter(dropper, "ttl-room", options));
    EXPECT_TRUE(dropper.joined->players.count(2));
    EXPECT_EQ(dropper.client.localActor(), 2);
    // Join-or-create found the existing room, so getting number 2 back is a real return and not a
    // fresh start.
    EXPECT_FALSE(dropper.created);
    ASSERT_TRUE(pumpUntil({&stayer}, [&] { return !stayer.entered.empty(); }));
    // The others hear of a return as an entry under the old number.
    EXPECT_EQ(stayer.entered.back().actor, 2);

    // Dropped again and back too late: the slot is gone.
    dropper.client.abortConnection();
    // The departure for good is reported only when the 400 ms have run out, so this wait also lets
    // the slot expire. The disconnects add up over the test, hence 2.
    ASSERT_TRUE(pumpUntil({&stayer, &dropper},
                          [&] { return !stayer.playersLeft.empty() && dropper.disconnects.size() == 2u; }));
    EXPECT_EQ(stayer.playersLeft.front(), 2);
    ASSERT_NO_FATAL_FAILURE(connect(dropper, port()));
    dropper.resetEntry();
    // Unlike join-or-create, a rejoin never falls back to a new actor. The stayer keeps the room
    // alive, so the error concerns the slot and not the room.
    ASSERT_TRUE(dropper.client.rejoinRoom("ttl-room"));
    ASSERT_TRUE(pumpUntil({&dropper}, [&] { return dropper.joinFailed || dropper.joined; }));
    ASSERT_TRUE(dropper.joinFailed);
    EXPECT_EQ(dropper.joinFailed->code, ErrorCode::ActorNotFound);
}

TEST_F(RealtimeServerTest, LeavingAsInactiveKeepsTheSlotForRejoin)
{
    TestClient player;
    connect(player, port());
    RoomOptions options;
    // Long enough that the slot cannot run out during the test. The player is alone, so the kept
    // slot is also what keeps the room.
    options.playerTtl = 5000;
    enter(player, "inactive-room", options);
    ASSERT_TRUE(player.client.leaveRoom(LeaveMode::BecomeInactive));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.leftRoom == 1; }));
    // Leaving brings the client back to the master, from where the rejoin is sent.
    EXPECT_EQ(player.client.serverKind(), ServerKind::Master);

    player.resetEntry();
    ASSERT_TRUE(player.client.rejoinRoom("inactive-room"));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.joined || player.joinFailed; }));
    ASSERT_TRUE(player.joined);
    EXPECT_EQ(player.client.localActor(), 1);
}

TEST_F(RealtimeServerTest, EmptyRoomDisappearsAfterItsTtl)
{
    TestClient player, latecomer;
    connect(player, port());
    connect(latecomer, port());
    RoomOptions options;
    options.emptyRoomTtl = 300;
    enter(player, "short-lived", options);
    ASSERT_TRUE(player.client.leaveRoom());
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.leftRoom == 1; }));
    // Read directly from the server right after the leave is confirmed, which has to be within the
    // 300 ms.
    EXPECT_EQ(server->roomCount(), 1u) << "the room must outlive its last player for its time-to-live";

    // The player is pumped only to let time pass; the condition looks at the server alone.
    ASSERT_TRUE(pumpUntil({&player}, [&] { return server->roomCount() == 0; }));
    ASSERT_TRUE(latecomer.client.joinRoom("short-lived"));
    ASSERT_TRUE(pumpUntil({&latecomer}, [&] { return latecomer.joinFailed || latecomer.joined; }));
    ASSERT_TRUE(latecomer.joinFailed);
    // The room is gone altogether, which differs from the ActorNotFound of a living room whose
    // slot has expired.
    EXPECT_EQ(latecomer.joinFailed->code, ErrorCode::RoomNotFound);
}

TEST_F(RealtimeServerTest, EventsToActorZeroReachOnlyThePlugin)
{
    TestClient sender, other;
    connect(sender, port());
    connect(other, port());
    enter(sender, "plugin-room", pluginRoom());
    enter(other, "plugin-room", pluginRoom());

    // Both events come from one sender and are handled in order, so the report counts 17 and the
    // report request itself: 2.
    ASSERT_TRUE(sender.client.raiseEvent(17, Json("{\"UserId\":\"u1\"}"), toActors({0})));
    ASSERT_TRUE(sender.client.raiseEvent(CustomPlugin::Report, Json(), toActors({0})));
    ASSERT_TRUE(pumpUntil({&sender, &other}, [&] { return !sender.eventsWithCode(CustomPlugin::Report).empty(); }));
    EventData report = sender.eventsWithCode(CustomPlugin::Report).front();
    // Sender 0 marks an event from the plugin, the same number that addresses it as a target.
    EXPECT_EQ(report.sender, 0);
    EXPECT_EQ(report.content["events"], 2) << "the plugin saw both events";
    EXPECT_EQ(report.content["joins"], Json::parse(R"([[1,"joined"],[2,"joined"]])"));

    // The round trip started here ends after anything the earlier events could have caused, so an
    // empty list now means never sent and not merely late.
    syncWithPlugin(other, {&sender, &other}, 1);
    EXPECT_TRUE(other.eventsWithCode(17).empty()) << "no client may receive an event raised to actor 0";
    EXPECT_TRUE(other.eventsWithCode(CustomPlugin::Report).empty());
    EXPECT_TRUE(sender.eventsWithCode(17).empty());
}

TEST_F(RealtimeServerTest, PluginEventsReachTheirTargets)
{
    TestClient first, second, third;
    connect(first, port());
    connect(second, port());
    connect(third, port());
    // The order of entry fixes the actor numbers the checks rely on: first is 1, second 2, third
    // 3.
    for (TestClient* client : {&first, &second, &third})
        enter(*client, "targets", pluginRoom());

    // The whole object is content for the plugin. The targets and code 50 in it are data for the
    // plugin to act on, not the addressing of this event.
    Json sendTo{{"targets", {2, 3}}, {"code", 50}, {"content", "for two and three"}};
    ASSERT_TRUE(first.client.raiseEvent(CustomPlugin::SendTo, sendTo, toActors({0})));
    ASSERT_TRUE(pumpUntil({&first, &second, &third}, [&] {
        return !second.eventsWithCode(CustomPlugin::SendTo).empty() &&
               !third.eventsWithCode(CustomPlugin::SendTo).empty();
    }));
    // Relayed under the request's own code, naming the actor who asked.
    EXPECT_EQ(second.eventsWithCode(CustomPlugin::SendTo).front().content,
              Json::parse(R"({"sender":1,"code":50,"content":"for two and three"})"));
    EXPECT_EQ(second.eventsWithCode(CustomPlugin::SendTo).front().sender, 0);
    // Lets every client catch up before the two checks for absence.
    syncWithPlugin(first, {&first, &second, &third}, 2);
    EXPECT_TRUE(first.eventsWithCode(CustomPlugin::SendTo).empty());
    EXPECT_TRUE(second.eventsWithCode(50).empty());

    ASSERT_TRUE(second.client.raiseEvent(CustomPlugin::Broadcast, Json("hello"), toActors({0})));
    ASSERT_TRUE(pumpUntil({&first, &second, &third}, [&] {
        return !first.eventsWithCode(CustomPlugin::Broadcast).empty() &&
               !second.eventsWithCode(CustomPlugin::Broadcast).empty() &&
               !third.eventsWithCode(CustomPlugin::Broadcast).empty();
    }));
    EXPECT_EQ(third.eventsWithCode(CustomPlugin::Broadcast).front().content,
              Json::parse(R"({"sender":2,"content":"hello"})"));

    // A plugin timer sends to everyone later.
    ASSERT_TRUE(third.client.raiseEvent(CustomPlugin::Later, Json{{"delayMs", 50}, {"code", 60}, {"content", 1}},
                                        toActors({0})));
    // The plugin answers after 50 ms and reaches the requester too; the content still names actor
    // 3, who asked before the delay.
    EXPECT_TRUE(pumpUntil({&first, &second, &third}, [&] {
        return !first.eventsWithCode(CustomPlugin::Later).empty() &&
               !second.eventsWithCode(CustomPlugin::Later).empty() && !third.eventsWithCode(CustomPlugin::Later).empty();
    }));
    EXPECT_EQ(first.eventsWithCode(CustomPlugin::Later).front().content,
              Json::parse(R"({"sender":3,"code":60,"content":1})"));
}

TEST_F(RealtimeServerTest, EventsBetweenClientsFollowTheirTargets)
{
    TestClient first, second, third;
    connect(first, port());
    connect(second, port());
    connect(third, port());
    // A room without a plugin: its clients speak to each other directly.
    for (TestClient* client : {&first, &second, &third})
        enter(*client, "peers", {});

    // Without options an event goes to the others in the room and not back to its sender.
    ASSERT_TRUE(first.client.raiseEvent(7, Json("to others")));
    RaiseEventOptions toThird = toActors({3});
    ASSERT_TRUE(first.client.raiseEvent(8, Json("to three"), toThird));
    ASSERT_TRUE(pumpUntil({&first, &second, &third}, [&] {
        return !second.eventsWithCode(7).empty() && !third.eventsWithCode(7).empty() &&
               !third.eventsWithCode(8).empty();
    }));
    EXPECT_EQ(third.eventsWithCode(8).front().sender, 1);
    // Sent to all after the others: once everyone has it, the earlier ones have arrived.
    RaiseEventOptions toAll;
    toAll.receivers = Receivers::All;
    ASSERT_TRUE(first.client.raiseEvent(9, Json("marker"), toAll));
    // The third client is left out because nothing is expected to be missing there; the checks for
    // absence concern only the first two.
    ASSERT_TRUE(pumpUntil({&first, &second, &third}, [&] {
        return !first.eventsWithCode(9).empty() && !second.eventsWithCode(9).empty();
    }));
    EXPECT_TRUE(first.eventsWithCode(7).empty()) << "\"others\" leaves the sender out";
    EXPECT_TRUE(second.eventsWithCode(8).empty());
}

TEST_F(RealtimeServerTest, RemoteCallReachesEveryClientSenderIncluded)
{
    TestClient sender, other;
    connect(sender, port());
    connect(other, port());
    enter(sender, "chat", {});
    enter(other, "chat", {});

    // The chat line is JSON text passed as a single string argument, so it must arrive as that
    // string and not as an object.
    std::string chat = R"({"FromUserId":"u1","FromName":"Kim","ToUserId":"","Message":"hi"})";
    ASSERT_TRUE(sender.client.remoteCall(3, "ChatReceive", Json::array({chat})));
    ASSERT_TRUE(pumpUntil({&sender, &other}, [&] { return !sender.calls.empty() && !other.calls.empty(); }));
    // The sender gets the same call as everyone else, with its own number, 1, as the sender.
    for (TestClient* client : {&sender, &other}) {
        const RemoteCallData& call = client->calls.front();
        EXPECT_EQ(call.method, "ChatReceive");
        EXPECT_EQ(call.viewId, 3);
        EXPECT_EQ(call.sender, 1);
        EXPECT_EQ(call.args, Json::array({chat}));
    }
}

TEST_F(RealtimeServerTest, PlayerPropertiesAreConfirmedOutsideARoomAndCarriedIntoIt)
{
    TestClient player, other;
    connect(player, port());
    connect(other, port());
    enter(other, "profiles", {});

    Json profile{{"profile", "{\"UserId\":\"u1\",\"NickName\":\"Kim\"}"}};
    ASSERT_TRUE(player.client.setLocalPlayerProperties(profile));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return !player.propertyChanges.empty(); }));
    // Each change is recorded with an actor number, which is 0 while the player is in no room.
    EXPECT_EQ(player.propertyChanges.front().first, 0);
    EXPECT_EQ(player.propertyChanges.front().second, profile);

    enter(player, "profiles", {});
    ASSERT_TRUE(pumpUntil({&other}, [&] { return !other.entered.empty(); }));
    // The properties set before entering are already in the entry notice, so the others need no
    // second message to learn them.
    EXPECT_EQ(other.entered.front().properties, profile);

    // Inside the room, everyone hears of a change.
    ASSERT_TRUE(player.client.setLocalPlayerProperties(Json{{"seat", 4}}));
    // The player has two changes by now, one from outside the room and one from inside, while the
    // other client has heard only the second.
    ASSERT_TRUE(pumpUntil({&player, &other}, [&] { return other.propertyChanges.size() == 1u && player.propertyChanges.size() == 2u; }));
    EXPECT_EQ(other.propertyChanges.front().first, 2);
    // The other client's own copy of the room is updated as well, not only its list of changes.
    EXPECT_EQ(other.client.currentRoom()->players.at(2).properties["seat"], 4);
}

TEST_F(RealtimeServerTest, LobbiesAreLeftWhenARoomIsEntered)
{
    TestClient player;
    connect(player, port());
    ASSERT_TRUE(player.client.joinLobby(TableLobby));
    ASSERT_TRUE(pumpUntil({&player}, [&] { return player.joinedLobby == 1; }));
    enter(player, "after-lobby", {}, TableLobby);
    // Nothing asked to leave the lobby: entering the room did it, exactly once, and it has been
    // reported by the time the entry is complete.
    EXPECT_EQ(player.leftLobby, 1);
}

TEST_F(RealtimeServerTest, GameVersionsNeverMeet)
{
    TestClient older, newer;
    connect(older, port(), "1.0");
    connect(newer, port(), "2.0");
    enter(older, "versioned", {});
    ASSERT_TRUE(newer.client.joinRoom("versioned"));
    ASSERT_TRUE(pumpUntil({&newer}, [&] { return newer.joinFailed || newer.joined; }));
    ASSERT_TRUE(newer.joinFailed);
    // The newer client is told that the room does not exist, not that its version is wrong, so
    // rooms of another version stay invisible.
    EXPECT_EQ(newer.joinFailed->code, ErrorCode::RoomNotFound);
}

TEST_F(RealtimeServerTest, FullRoomsAndUnknownPluginsAreRefused)
{
    TestClient first, second, third;
    connect(first, port());
    connect(second, port());
    connect(third, port());
    // The creator takes the only place, so the room is full from the start.
    enter(first, "pair", limited(1));
    ASSERT_TRUE(second.client.joinRoom("pair"));
    ASSERT_TRUE(pumpUntil({&second}, [&] { return second.joinFailed || second.joined; }));
    ASSERT_TRUE(second.joinFailed);
    EXPECT_EQ(second.joinFailed->code, ErrorCode::RoomFull);

    RoomOptions options;
    options.plugins = {"NoSuchPlugin"};
    ASSERT_TRUE(third.client.createRoom("ghost", options, {}));
    ASSERT_TRUE(pumpUntil({&third}, [&] { return third.joinFailed || third.joined; }));
    ASSERT_TRUE(third.joinFailed);
    // A creation that fails is reported through the same joinFailed record as a join that fails.
    EXPECT_EQ(third.joinFailed->code, ErrorCode::PluginNotFound);
}

} // namespace
