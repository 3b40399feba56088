// EventController against the real realtime server: what its requests put on the wire, how it
// routes what the room's plugin sends, and what it does with what it cannot read.
#include "client/net/EventController.h"

#include "tests/client/net/events/GameEventChannelFixture.h"
#include "tests/realtime/support/TestClient.h"

#include <gmock/gmock.h>

namespace punto::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using realtime::Json;

// The content of a request as the plugin got it: a text holding a JSON object.
Json bodyOf(const ReceivedEvent& event)
{
    EXPECT_TRUE(event.content.is_string()) << event.content.dump();
    // The failed expectation does not stop the caller, so a content that is not a text yields a
    // null Json. The comparison that follows then fails with a readable difference, where
    // get<std::string>() would throw on the wrong type.
    return event.content.is_string() ? Json::parse(event.content.get<std::string>()) : Json();
}

using EventControllerTest = GameEventChannelTest;

TEST_F(EventControllerTest, initGameGoesUnreliableEncryptedAndUncachedToThePluginAlone)
{
    openTable(Route::ThroughWireTap);
    realtime::testing::TestClient other;
    realtime::ClientSettings settings;
    // The second client takes the server's own port while the controller's client goes through the
    // tap, so the tap holds nothing that this client sent.
    settings.endpoint.port = server->port();
    settings.gameVersion = "1.4.2";
    other.client.connect(settings);
    // runUntil steps only the scene, which does not own this client. Its dispatch() therefore runs
    // inside the condition, once per poll, or its connection would never be seen to progress.
    ASSERT_TRUE(runUntil([&] { other.dispatch(); return other.client.isConnectedAndReady(); }));
    // This is the room name that openTable uses, so both players share one room and an event sent
    // to everyone would reach this client too.
    other.client.joinRoom("Gold 1");
    ASSERT_TRUE(runUntil([&] { other.dispatch(); return other.client.inRoom(); }));

    channel->InitGame();
    // The wait is also what makes front() below valid, since it must not be called on an empty
    // vector.
    ASSERT_TRUE(runUntil([&] { return !requestsWithCode(GameEvent::GAME_INIT).empty(); }));

    auto init = requestsWithCode(GameEvent::GAME_INIT).front();
    EXPECT_EQ(init.sender, manager->service().localActor());
    EXPECT_EQ(bodyOf(init), Json::parse(R"({"UserId":"u1"})"));
    EXPECT_TRUE(capture->has("<color=aqua>RaiseEvent::[GAME_INIT]:1:data::</color>\n{\"UserId\":\"u1\"}"));

    // On the wire: the options of the raise, as the client sent them.
    std::vector<Json> raises;
    for (const std::string& text : tap->clientMessages()) {
        auto message = Json::parse(text);
        // The default "" lets a message without an op be passed over, where indexing for it could
        // fail.
        if (message.value("op", "") == "raiseEvent")
            raises.push_back(message);
    }
    // This has to be an ASSERT, because raises[0] is read below. A count of one also shows that
    // InitGame sends its request once.
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_EQ(raises[0]["code"], 1);
    EXPECT_EQ(raises[0]["reliable"], false);
    EXPECT_EQ(raises[0]["encrypt"], true);
    EXPECT_EQ(raises[0]["caching"], "doNotCache");
    EXPECT_EQ(raises[0]["targetActors"], Json::array({ 0 }));
    // The plugin must get the very content the client put on the wire, compared here as the
    // undecoded JSON value.
    EXPECT_EQ(raises[0]["content"], init.content);

    // A remote call to every client after it arrives after anything the first one could have
    // brought them (a room delivers in order): the other player never saw GAME_INIT.
    ASSERT_TRUE(manager->service().remoteCall(1, "Marker", Json::array()));
    // The marker is the barrier: only after it has arrived does an empty list for code 1,
    // GAME_INIT, prove anything. Checked earlier, the list could be empty just because the event
    // was still under way.
    ASSERT_TRUE(runUntil([&] { other.dispatch(); return !other.calls.empty(); }));
    EXPECT_THAT(other.eventsWithCode(1), IsEmpty());
}

// The requests are sent in one burst and compared by position, so entry i of the table must be the
// i-th event the plugin receives. A new case needs only a row, as the wait and the loop both use
// cases.size().
TEST_F(EventControllerTest, everyRequestRaisesItsCodeWithItsBody)
{
    openTable();
    struct Case {
        const char* name;
        // The lambdas capture the models by reference, so they see the values at the time of the
        // call. The models must outlive the loop that calls send().
        std::function<void()> send;
        GameEvent code;
        Json body;
    };
    EmojiSendModel emoji;
    // Members left unset are part of the check: ToUserId is expected as null here, while the unset
    // LevelId of the level model is expected as an empty text.
    emoji.FromUserPos = 3;
    emoji.Emoji = "smile";
    LevelArrive level;
    level.UserId = "u1";
    level.Level = "5";
    level.LevelBonus = "1000";
    ChatMessageModel chat;
    chat.FromUserId = "u1";
    chat.Message = "hi";
    Json user = Json::parse(R"({"UserId":"u1"})");
    std::vector<Case> cases {
        { "GameLeaveRequest", [&] { channel->GameLeaveRequest(); }, GameEvent::GAME_LEAVE_REQUEST, user },
        { "MakeBet", [&] { channel->MakeBet(bet("u1", 0)); }, GameEvent::PLAYER_BET, {} },
        { "ReBetPlayer", [&] { channel->ReBetPlayer(); }, GameEvent::REBET_PLAYER, user },
        { "ReBetBanker", [&] { channel->ReBetBanker(); }, GameEvent::REBET_BANKER, user },
        { "ClearBet", [&] { channel->ClearBet(); }, GameEvent::CLEAR_BET, user },
        { "emojiRequest", [&] { channel->emojiRequest(emoji); }, GameEvent::EMOJI_SEND,
            Json::parse(R"({"FromUserPos":3,"ToUserId":null,"Emoji":"smile"})") },
        { "profileRequest", [&] { channel->profileRequest("u9"); }, GameEvent::PLAYER_PROFILE_REQUEST,
            Json::parse(R"({"MyId":"u1","PId":"u9"})") },
        { "collectBonus", [&] { channel->collectBonus(level); }, GameEvent::COLLECT_LEVEL,
            Json::parse(R"({"UserId":"u1","Level":"5","LevelBonus":"1000","LevelId":"","PreviousLevel":"","CurrentLevel":""})") },
        { "GetTopRank", [&] { channel->GetTopRank(); }, GameEvent::GET_RANKING_REQUEST, user },
        { "chatRequest", [&] { channel->chatRequest(chat); }, GameEvent::CHAT_REQUEST,
            Json::parse(R"({"FromUserId":"u1","FromName":null,"ToUserId":null,"Message":"hi"})") },
    };
    for (const Case& c : cases)
        c.send();
    // Equality works because nothing else raises events here: the recording table overrides
    // onStart with an empty body, so no GAME_INIT joins the list and shifts the positions.
    ASSERT_TRUE(runUntil([&] { return script->received().size() == cases.size(); }));

    auto received = script->received();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(received[i].code, enumNumber(cases[i].code));
        // A null body marks a case whose content is not compared in this loop. MakeBet is the one
        // that uses it, and its content is checked member by member below.
        if (!cases[i].body.is_null()) {
            EXPECT_EQ(bodyOf(received[i]), cases[i].body);
        }
    }
    // A bet carries its enumerations by name and the chip value as the amount.
    BetModel banker = bet("u1", 0);
    // bet() sets Chips and BetAmount to the same number, here 0. Changing only one to 500 makes
    // them differ, so a mix-up of the two would show.
    banker.BetAmount = 500;
    channel->MakeBet(banker);
    // The loop above already sent one PLAYER_BET, so the second is awaited and back() picks the
    // newer one.
    ASSERT_TRUE(runUntil([&] { return requestsWithCode(GameEvent::PLAYER_BET).size() == 2; }));
    Json sent = bodyOf(requestsWithCode(GameEvent::PLAYER_BET).back());
    EXPECT_EQ(sent["BetOn"], "BANKER");
    EXPECT_EQ(sent["BetType"], "BET");
    EXPECT_EQ(sent["BetAmount"], 500);
    EXPECT_EQ(sent["Chips"], 0);

    auto lines = capture->lines();
    auto chatStart = std::find(lines.begin(), lines.end(), "chatRequest Start.........");
    ASSERT_NE(chatStart, lines.end());
    // The line after the start line is dereferenced next, so it must exist as well. The rfind with
    // position 0 then tests for a prefix, leaving the body out of the comparison.
    ASSERT_NE(chatStart + 1, lines.end());
    EXPECT_EQ((chatStart + 1)->rfind("<color=aqua>RaiseEvent::[CHAT_REQUEST]:15:data::</color>\n", 0), 0u) << *(chatStart + 1);
}

// No opening is delivered first, so this also shows that none of these events falls under the
// round-start rule: a refused one would appear as joinAtMiddelEnable.
TEST_F(EventControllerTest, eachEventReachesTheTableOperationOfItsCode)
{
    openTable();
    TableInfo info;
    info.TableId = "T-7";
    PlayerData player;
    player.UserId = "u2";
    HandIdModel hand;
    hand.HandId = "H-42";
    EmojiSendModel emoji;
    emoji.FromUserPos = 4;
    emoji.Emoji = "laugh";
    ProfileTablePlayer profile;
    profile.UserId = "u3";
    LevelArrive level;
    level.Level = "6";
    // GAME_REFRESH carries a text that is not JSON and RESET_DATA an empty one, yet both must
    // reach the table, so their bodies must not be required to parse.
    deliver({
        eventOf(GameEvent::TABLE_INFO, info),
        eventOf(GameEvent::PLAYER_DATA, std::vector<PlayerData> { player, player }),
        eventOf(GameEvent::HAND_ID, hand),
        eventOf(GameEvent::UPDATE_PLAYER_SCORE, std::vector<BetModel> { bet("u1", 900) }),
        eventWithBody(GameEvent::GAME_REFRESH, "ignored"),
        eventWithBody(GameEvent::RESET_DATA, ""),
        eventOf(GameEvent::PLAYER_RANK, std::vector<LevelArrive> { level }),
        eventOf(GameEvent::TABLE_LEAVE_RESPONSE, player),
        eventOf(GameEvent::EMOJI_RESPONSE, emoji),
        eventOf(GameEvent::RANKING_RESPONSE, std::vector<RankingModel>(3)),
        eventWithBody(GameEvent::BEAD_RESPONSE, R"({"BeadPlateDataModel":{"BPMList":[{},{}]}})"),
        eventWithBody(GameEvent::NEW_USER_BEADPLATE, R"({"BeadPlateDataModel":{}})"),
        eventOf(GameEvent::PLAYER_PROFILE_RESPONSE, profile),
        eventOf(GameEvent::COLLECT_LEVEL_RESPONSE, level),
        eventOf(GameEvent::CLEAR_BET_RESPONSE, ClearBetResModel {}),
    });
    // Fifteen events give fourteen calls, because HAND_ID is only kept in the router. The numbers
    // are list sizes: two empty road entries give "BeadPlat 2", and a missing BPMList gives
    // "NewUserBeadPlat 0".
    EXPECT_THAT(table->calls,
        ElementsAre("tableInfoCalled T-7", "sitPlayer 2", "UpdateScore 1", "resetTable", "ResetAllData", "PlayerLevelUp 1",
            "TableLeaveResponse u2", "emojiAnim 4 laugh", "TopRanking 3", "BeadPlat 2", "NewUserBeadPlat 0", "playerProfile u3",
            "ColloctLevelResponse 6", "clearBetRes"));
    ASSERT_TRUE(router->tableInfo);
    EXPECT_EQ(router->tableInfo->TableId, "T-7");
    ASSERT_TRUE(router->playerDataList);
    EXPECT_EQ(router->playerDataList->size(), 2u);
    ASSERT_TRUE(router->handIdModel);
    EXPECT_EQ(router->handIdModel->HandId, "H-42");
    EXPECT_TRUE(capture->has("<color=green>EventResponse::[HAND_ID]:6:Data::</color>\n{\"HandId\":\"H-42\"}"));
}

TEST_F(EventControllerTest, unknownCodesAndCodesNotMeantForTheClientAreLoggedAndIgnored)
{
    openTable();
    // deliver() returns only after as many ":Data::" lines as events, so ignored codes must still
    // be logged or this call times out.
    deliver({
        eventWithBody(200, R"({"anything":1})"),
        eventWithBody(GameEvent::Mon, "{}"),
        eventWithBody(GameEvent::dfgdfg, "{}"),
        eventOf(GameEvent::PLAYER_BET, bet("u1", 100)),
        eventWithBody(GameEvent::GAME_INIT, R"({"UserId":"u1"})"),
    });
    // A code without a name is logged with empty brackets, matching the nullopt that GetEventName
    // gives for 200 below.
    EXPECT_TRUE(capture->has("<color=green>EventResponse::[]:200:Data::</color>\n{\"anything\":1}"));
    EXPECT_TRUE(capture->has("EventResponse::[Mon]:3:Data::"));
    EXPECT_TRUE(capture->has("EventResponse::[dfgdfg]:8:Data::"));
    EXPECT_TRUE(capture->has("EventResponse::[PLAYER_BET]:17:Data::"));
    EXPECT_THAT(table->calls, IsEmpty());
    EXPECT_EQ(EventController::GetEventName(200), std::nullopt);
    EXPECT_EQ(EventController::GetEventName(7), "Fri");
}

TEST_F(EventControllerTest, aBodyThatDoesNotReadEndsOnlyItsOwnEvent)
{
    openTable();
    // The opening lets the later BET_RESPONSE events pass the round-start rule. Without it each
    // would be recorded as joinAtMiddelEnable and no bet would be stored.
    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(1)) });
    // Drops the call made by the opening, so that the final count covers the interleaved events
    // alone.
    table->calls.clear();
    struct Case {
        const char* why;
        ScriptedEvent event;
        const char* logged;
    };
    std::vector<Case> cases {
        { "malformed JSON", eventWithBody(GameEvent::BET_RESPONSE, "{\"Pos\":"), "EventResponse::[BET_RESPONSE]:117: the body does not read" },
        { "a member of the wrong type", eventWithBody(GameEvent::PLAYER_DATA, R"([{"Pos":"north"}])"), "PlayerData list[0].Pos" },
        { "an empty road body", eventWithBody(GameEvent::BEAD_RESPONSE, ""), "EventResponse::[BEAD_RESPONSE]:139: the body does not read" },
        { "roads without their state", eventWithBody(GameEvent::NEW_USER_BEADPLATE, "{}"), "BeadPlateDataModel: missing" },
        { "an empty emoji body", eventWithBody(GameEvent::EMOJI_RESPONSE, ""), "EventResponse::[EMOJI_RESPONSE]:137: the body does not read" },
        { "content that is not a text", ScriptedEvent { 2, Json::object({ { "TableId", "T" } }) }, "the content is not a text but object" },
        { "a list where a record belongs", eventWithBody(GameEvent::WINNER, "[]"), "EventResponse::[WINNER]:24: the body does not read" },
    };
    std::vector<ScriptedEvent> events;
    for (const Case& c : cases)
        events.push_back(c.event);
    // Each bad event is followed by a good one, which must be handled as usual.
    std::vector<ScriptedEvent> interleaved;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Seven cases become fourteen events, with good bets from u0 to u6. Since deliver() waits
        // for all fourteen log lines, a bad body must not end the handling of the events behind
        // it.
        interleaved.push_back(events[i]);
        interleaved.push_back(eventOf(GameEvent::BET_RESPONSE, bet("u" + std::to_string(i), 10)));
    }
    deliver(interleaved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(capture->has(c.logged));
    }
    // Each betResponse adds one entry to both lists. Seven in each therefore means that every
    // recorded call is a good bet and that no bad event reached the table.
    EXPECT_EQ(table->calls.size(), cases.size());
    EXPECT_EQ(table->bets.size(), cases.size());
    EXPECT_EQ(router->tableInfo, std::nullopt);
}

TEST_F(EventControllerTest, aConfirmedLeaveLeavesTheRoomBeforeTheTableReacts)
{
    openTable();
    // Noted while the client is still in the room, to be compared with the leave that the plugin
    // records.
    int actor = manager->service().localActor();
    script->answer(static_cast<std::uint8_t>(GameEvent::GAME_LEAVE_REQUEST),
        eventWithBody(GameEvent::GAME_LEAVE_RESPONSE, R"({"UserId":"u1"})"));
    // Whatever the table sends to the room from its reaction must find the client gone: the
    // server handles one connection's messages in order, so a probe raised here reaches the
    // plugin only if the leave was not sent before it.
    table->onLeavePlayerResponse = [&] {
        realtime::RaiseEventOptions toPlugin;
        toPlugin.targetActors = std::vector<int> { 0 };
        manager->service().raiseEvent(250, Json("probe"), toPlugin);
    };

    channel->GameLeaveRequest();
    ASSERT_TRUE(runUntil([&] { return std::count(table->calls.begin(), table->calls.end(), "roomLeft") == 1; }));
    // The refusal shows that the probe was really sent and answered, so its absence from the
    // plugin's list below is not just a matter of timing.
    ASSERT_TRUE(runUntil([&] { return capture->has("notInRoom"); })) << "the probe came after the leave";

    EXPECT_THAT(table->calls, ElementsAre("LeavePlayerResponse", "roomLeft"));
    std::vector<int> codes;
    for (const auto& event : script->received())
        codes.push_back(event.code);
    // Code 9 is the leave request itself; a probe that got through would add 250.
    EXPECT_THAT(codes, ElementsAre(9)) << "the probe must not reach the plugin";
    EXPECT_THAT(script->leaves(), ElementsAre(std::pair { actor, realtime::LeaveKind::BecameInactive }));
    EXPECT_FALSE(manager->service().inRoom());
}

TEST_F(EventControllerTest, eventsAreDroppedWithoutALogLineWhileNoRouterExists)
{
    openTable();
    router->node().destroy();
    // The frame lets the destruction take effect, and the assertion below confirms that Instance
    // is empty. The router member must not be used again until addRouter() sets it.
    scene->advance(Frame);
    ASSERT_FALSE(GameController::Instance);
    // Counts what the connection manager hands to the channel, to know the event came.
    int arrived = 0;
    // The original receiver is kept and called from the wrapper, so the channel still handles each
    // event and the counter only observes.
    auto channelReceiver = manager->RealtimeEventResponse;
    manager->RealtimeEventResponse = [&](std::uint8_t code, const realtime::Json& content, std::int32_t sender) {
        ++arrived;
        channelReceiver(code, content, sender);
    };
    // deliver() cannot be used here, as it waits for a log line that a dropped event never writes.
    // The counter tells of the arrival instead.
    ASSERT_TRUE(script->sendToAll({ eventWithBody(GameEvent::RESET_DATA, "") }));
    ASSERT_TRUE(runUntil([&] { return arrived == 1; }, 0.0));
    addRouter();
    deliver({ eventWithBody(GameEvent::GAME_REFRESH, "") });

    EXPECT_EQ(capture->count("EventResponse::[RESET_DATA]"), 0);
    // A single resetTable shows that the new router gets later events and that the dropped
    // RESET_DATA is not replayed, which would have added ResetAllData.
    EXPECT_THAT(table->calls, ElementsAre("resetTable"));
}

} // namespace
} // namespace punto::testing
