/*
 * Checks that messages from the server come back unchanged after being serialized and parsed. Each
 * test builds a message, sends it through roundTrip() and reads the fields back from the variant,
 * where std::get throws if the type is wrong. One test also looks at the JSON itself, because a
 * client depends on its exact keys.
 */
#include "realtime/protocol/ServerMessages.h"

#include <gtest/gtest.h>

using namespace realtime;
using namespace realtime::protocol;

namespace {

// The id is optional and compared as such: a message sent without one must come back without one,
// not with 0.
ServerMessage roundTrip(const ServerMessage& message, std::optional<std::uint32_t> id = std::nullopt)
{
    ServerEnvelope envelope = parseServerMessage(serialize(message, id));
    EXPECT_EQ(envelope.id, id);
    return envelope.message;
}

TEST(ServerMessages, JoinedRoomCarriesTheRoomAndItsActors)
{
    JoinedRoom joined;
    joined.room = "Test";
    joined.actor = 2;
    joined.created = false;
    joined.rejoined = true;
    joined.rejoinToken = "t";
    // The two actors differ in properties and in the inactive flag, so a mix-up of their order or
    // fields would show below.
    joined.actors = {{1, Json{{"profile", "a"}}, false}, {2, Json::object(), true}};
    joined.roomProperties = Json{{"TableInfo", "{}"}};
    joined.maxPlayers = 59;
    // A negative value has to pass through as it is, without being clamped to 0.
    joined.playerTtl = -1;
    joined.lobby = TypedLobby{"test", LobbyKind::Sql};
    joined.plugins = {"CustomPlugin"};

    auto parsed = std::get<JoinedRoom>(roundTrip(joined, 3));
    EXPECT_EQ(parsed.room, "Test");
    EXPECT_EQ(parsed.actor, 2);
    EXPECT_TRUE(parsed.rejoined);
    // Guards the indexing that follows.
    ASSERT_EQ(parsed.actors.size(), 2u);
    EXPECT_EQ(parsed.actors[0].properties["profile"], "a");
    EXPECT_TRUE(parsed.actors[1].inactive);
    EXPECT_EQ(parsed.maxPlayers, 59);
    EXPECT_EQ(parsed.playerTtl, -1);
    EXPECT_EQ(parsed.lobby.kind, LobbyKind::Sql);
    // The test never sets the kind, so Game has to come from the defaults.
    EXPECT_EQ(parsed.serverKind, ServerKind::Game);
}

TEST(ServerMessages, WebRpcAnswerTextSitsUnderKeyZero)
{
    WebRpcResponse response;
    response.name = "n_logout";
    response.parameters = Json{{"0", "{\"Method\":\"n_logout\"}"}};
    // Looks at the JSON directly, since a round trip would also pass if writer and parser shared
    // the same wrong key. The key is the string "0" in an object, not an array index, and its
    // value stays text.
    Json wire = toJson(response);
    EXPECT_EQ(wire["op"], "webRpcResponse");
    EXPECT_EQ(wire["parameters"]["0"], "{\"Method\":\"n_logout\"}");
    auto parsed = std::get<WebRpcResponse>(roundTrip(response));
    EXPECT_EQ(parsed.parameters, response.parameters);
    EXPECT_EQ(parsed.returnCode, ErrorCode::Ok);
}

TEST(ServerMessages, FailuresKeepTheirKindAndCode)
{
    // Both kinds of failure travel as one message type, so the kind is what tells a failed random
    // join from a failed join by name.
    auto random = std::get<JoinFailed>(roundTrip(JoinFailed{JoinFailureKind::Random, ErrorCode::NoMatchFound, "none"}));
    EXPECT_EQ(random.kind, JoinFailureKind::Random);
    EXPECT_EQ(random.code, ErrorCode::NoMatchFound);
    auto named = std::get<JoinFailed>(roundTrip(JoinFailed{JoinFailureKind::Room, ErrorCode::RoomFull, "full"}));
    EXPECT_EQ(named.kind, JoinFailureKind::Room);
    auto error = std::get<ErrorNotice>(roundTrip(ErrorNotice{ErrorCode::NotInRoom, "no room", "raiseEvent"}, 9));
    EXPECT_EQ(error.requestOp, "raiseEvent");
}

// These are sent without an id, so each round trip also checks that the id stays absent.
TEST(ServerMessages, NoticesSurviveTheWire)
{
    auto event = std::get<EventNotice>(roundTrip(EventNotice{117, "{\"BetOn\":\"Banker\"}", 0}));
    EXPECT_EQ(event.code, 117);
    EXPECT_EQ(event.content, "{\"BetOn\":\"Banker\"}");
    auto left = std::get<ActorLeft>(roundTrip(ActorLeft{4, true}));
    EXPECT_TRUE(left.inactive);
    auto changed = std::get<PlayerPropertiesChanged>(roundTrip(PlayerPropertiesChanged{0, Json{{"profile", "p"}}}));
    EXPECT_EQ(changed.actor, 0);
    auto call = std::get<RemoteCallNotice>(roundTrip(RemoteCallNotice{1, 3, "ChatReceive", Json::array({"x"})}));
    EXPECT_EQ(call.method, "ChatReceive");
}

} // namespace
