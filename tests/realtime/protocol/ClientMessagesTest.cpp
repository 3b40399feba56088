/*
 * Checks the messages a client sends: what is serialized must parse back the same, absent fields
 * must get their defaults, and bad input must be refused with a ProtocolError. The first group
 * goes through roundTrip(), which writes a message and reads it back; the others feed JSON text
 * straight to parseClientMessage(). The parsed message is a variant, so std::get also checks its
 * type: a wrong one throws and fails the test.
 */
#include "realtime/protocol/ClientMessages.h"
#include "realtime/protocol/ErrorCode.h"

#include <gtest/gtest.h>

using namespace realtime;
using namespace realtime::protocol;

namespace {

// Sends the message through text and back under the fixed id 42. The id travels in the envelope,
// not in the message, so it is checked here and only the message is returned.
ClientMessage roundTrip(const ClientMessage& message)
{
    ClientEnvelope envelope = parseClientMessage(serialize(message, 42));
    EXPECT_EQ(envelope.id, 42u);
    return envelope.message;
}

// Every field set here is compared again below. A new option needs both a value and a check, or
// its loss on the wire would go unnoticed.
TEST(ClientMessages, RoomEntryKeepsEveryOptionAcrossTheWire)
{
    EnterRoom entry;
    entry.mode = JoinMode::JoinOrCreate;
    entry.room = "1700000000000";
    entry.options.plugins = {"TablePlugin"};
    entry.options.playerTtl = 60000;
    entry.options.emptyRoomTtl = 1000;
    entry.options.cleanupCacheOnLeave = false;
    entry.options.maxPlayers = 59;
    entry.options.isVisible = false;
    entry.options.isOpen = false;
    // The value is itself JSON text held in a string. It must come back as the same string with
    // its inner quotes intact, not as a parsed object.
    entry.options.customProperties = Json{{"TableInfo", "{\"MaxPlayer\":9}"}};
    entry.lobby = TypedLobby{"Rooki", LobbyKind::Sql};
    entry.rejoinToken = "abc";

    auto parsed = std::get<EnterRoom>(roundTrip(entry));
    EXPECT_EQ(parsed.mode, JoinMode::JoinOrCreate);
    EXPECT_EQ(parsed.room, entry.room);
    EXPECT_EQ(parsed.options.plugins, entry.options.plugins);
    EXPECT_EQ(parsed.options.playerTtl, 60000);
    EXPECT_EQ(parsed.options.emptyRoomTtl, 1000);
    EXPECT_FALSE(parsed.options.cleanupCacheOnLeave);
    EXPECT_EQ(parsed.options.maxPlayers, 59);
    EXPECT_FALSE(parsed.options.isVisible);
    EXPECT_FALSE(parsed.options.isOpen);
    EXPECT_EQ(parsed.options.customProperties, entry.options.customProperties);
    EXPECT_EQ(parsed.lobby, entry.lobby);
    EXPECT_EQ(parsed.rejoinToken, "abc");
}

TEST(ClientMessages, RaisedEventKeepsCodeContentAndRouting)
{
    RaiseEvent event;
    // The highest code accepted; 256 is refused.
    event.code = 255;
    event.content = "{\"UserId\":\"u1\"}";
    event.delivery = Delivery::Unreliable;
    event.caching = EventCaching::AddToRoomCache;
    event.encrypt = true;
    event.targetActors = std::vector<int>{0};

    auto parsed = std::get<RaiseEvent>(roundTrip(event));
    EXPECT_EQ(parsed.code, 255);
    EXPECT_EQ(parsed.content, event.content);
    EXPECT_EQ(parsed.delivery, Delivery::Unreliable);
    EXPECT_EQ(parsed.caching, EventCaching::AddToRoomCache);
    EXPECT_TRUE(parsed.encrypt);
    // Stops the test if the list was lost, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.targetActors);
    EXPECT_EQ(*parsed.targetActors, std::vector<int>{0});
}

// Parses handwritten JSON, since serialize() might write the defaults out and hide what the parser
// does when a field is absent.
TEST(ClientMessages, DefaultsApplyToAbsentFields)
{
    auto event = std::get<RaiseEvent>(parseClientMessage(R"({"op":"raiseEvent","code":3})").message);
    EXPECT_EQ(event.delivery, Delivery::Reliable);
    EXPECT_EQ(event.caching, EventCaching::DoNotCache);
    // Absent targets stay an empty optional, which is different from a list with no actors in it.
    EXPECT_FALSE(event.targetActors);
    EXPECT_EQ(event.receivers, Receivers::Others);

    auto random = std::get<JoinRandomRoom>(parseClientMessage(R"({"op":"joinRandomRoom"})").message);
    EXPECT_EQ(random.expectedMaxPlayers, 0);
    EXPECT_EQ(random.matchmaking, MatchmakingMode::FillRoom);
    EXPECT_EQ(random.lobby, TypedLobby{});

    // The wire carries a boolean where the message has a mode, so true has to turn into
    // BecomeInactive.
    auto leave = std::get<LeaveRoom>(parseClientMessage(R"({"op":"leaveRoom","becomeInactive":true})").message);
    EXPECT_EQ(leave.mode, LeaveMode::BecomeInactive);
}

// Covers the remaining kinds briefly, with a look at the fields that carry the caller's data. Text
// that holds JSON, such as the web call's parameters, has to return unchanged.
TEST(ClientMessages, OtherMessagesSurviveTheWire)
{
    auto call = std::get<RemoteCall>(roundTrip(RemoteCall{9, "ChatReceive", Json::array({"hi"}), RemoteCallTarget::All}));
    EXPECT_EQ(call.method, "ChatReceive");
    EXPECT_EQ(call.args, Json::array({"hi"}));
    auto rpc = std::get<WebRpc>(roundTrip(WebRpc{"getuserprofile", "{\"Method\":\"getuserprofile\"}"}));
    EXPECT_EQ(rpc.parameters, "{\"Method\":\"getuserprofile\"}");
    auto hello = std::get<Hello>(roundTrip(Hello{"1.2.3", ProtocolVersion}));
    EXPECT_EQ(hello.gameVersion, "1.2.3");
    auto properties = std::get<SetPlayerProperties>(roundTrip(SetPlayerProperties{Json{{"profile", "x"}}}));
    EXPECT_EQ(properties.properties["profile"], "x");
}

// A text that must not parse, the code it must be refused with, and a word that the error message
// must contain.
struct Refusal {
    const char* text;
    ErrorCode code;
    const char* mentions; // the message names the culprit
};

TEST(ClientMessages, BadMessagesAreRefusedWithTheirCodeAndTheFieldNamed)
{
    // The code depends on how far reading gets. Text that is not JSON, not an object or has no op
    // is MalformedMessage; an op nobody knows is UnknownOperation; a missing or bad field of a
    // known op is InvalidArgument.
    const std::vector<Refusal> refusals{
        {"{", ErrorCode::MalformedMessage, "JSON"},
        {"\"text\"", ErrorCode::MalformedMessage, "object"},
        {R"({"id":1})", ErrorCode::MalformedMessage, "op"},
        {R"({"op":"dance"})", ErrorCode::UnknownOperation, "dance"},
        {R"({"op":"hello"})", ErrorCode::InvalidArgument, "gameVersion"},
        {R"({"op":"raiseEvent","code":-1})", ErrorCode::InvalidArgument, "code"},
        {R"({"op":"raiseEvent","code":1,"caching":"forever"})", ErrorCode::InvalidArgument, "caching"},
        {R"({"op":"raiseEvent","code":1,"targetActors":[1,"2"]})", ErrorCode::InvalidArgument, "targetActors"},
        {R"({"op":"joinRoom","room":""})", ErrorCode::InvalidArgument, "room"},
        {R"({"op":"joinOrCreateRoom","room":"r","options":{"maxPlayers":256}})", ErrorCode::InvalidArgument,
         "maxPlayers"},
        {R"({"op":"joinOrCreateRoom","room":"r","options":{"playerTtl":-2}})", ErrorCode::InvalidArgument,
         "playerTtl"},
        {R"({"op":"joinOrCreateRoom","room":"r","lobby":{"kind":"nosql"}})", ErrorCode::InvalidArgument, "kind"},
        {R"({"op":"webRpc","name":"a/b"})", ErrorCode::InvalidArgument, "name"},
        {R"({"op":"ping","id":-5})", ErrorCode::InvalidArgument, "id"},
    };
    for (const Refusal& refusal : refusals) {
        try {
            parseClientMessage(refusal.text);
            // Reached only if nothing was thrown. It records a failure without ending the test, so
            // the remaining rows still run.
            ADD_FAILURE() << refusal.text << " was accepted";
        } catch (const ProtocolError& error) {
            EXPECT_EQ(error.code(), refusal.code) << refusal.text;
            // Looks for the word anywhere in the message, so the wording may change as long as the
            // culprit is still named.
            EXPECT_NE(std::string(error.what()).find(refusal.mentions), std::string::npos)
                << refusal.text << ": " << error.what();
        }
    }
}

TEST(ClientMessages, DeepNestingIsRefusedBeforeParsing)
{
    // 5000 open brackets, all properly closed, so the depth is the only thing wrong with this
    // text.
    std::string deep = R"({"op":"raiseEvent","code":1,"content":)" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_THROW(parseClientMessage(deep), ProtocolError);
    // Brackets inside texts are not nesting.
    std::string inText = R"({"op":"raiseEvent","code":1,"content":")" + std::string(100, '[') + "\"}";
    // 100 brackets would be too deep if they counted, so acceptance shows that the depth check
    // skips over strings.
    EXPECT_NO_THROW(parseClientMessage(inText));
}

} // namespace
