#include "tests/client/table/live/LiveTableScreen.h"

#include "client/foundation/RecordJson.h"
#include "client/layout/EmojiArt.h"
#include "client/layout/TableSocialLayouts.h"
#include "client/net/records/ChatMessageModel.h"
#include "client/net/records/EmojiSendModel.h"
#include "client/table/ChatView.h"
#include "client/table/PlayerView.h"
#include "client/table/ProfileTableDialog.h"
#include "client/table/TableSocial.h"
#include "engine/platform/PlatformPaths.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "server/table/EmojiList.h"

#include <cmath>
#include <string>
#include <vector>

namespace punto::table::testing {
namespace {

using namespace std::chrono_literals;

// The screen's client and a second player's client at one table, talking through the real
// realtime server: chat as the room's remote call, emoji as the table's events. The table
// server checks emoji names against the same list the client draws its pictures from.
class LiveTableSocialTest : public LiveTableScreen {
protected:
    void SetUp() override
    {
        auto names = loadEmojiNames(engine::assetsDirectory() / "emoji" / "emoji.json");
        ASSERT_TRUE(names) << names.error();
        services.emoji = std::move(names).value();
        ASSERT_NO_FATAL_FAILURE(LiveTableScreen::SetUp());
    }

    // The screen at the table with a second player seated, the betting window open.
    void seatBoth()
    {
        ASSERT_NO_FATAL_FAILURE(sitDownOnScreen());
        other = &newPlayer("other-player");
        ASSERT_NO_FATAL_FAILURE(sitDown(*other));
        ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
        otherPosition = positionOf(other->userId);
        ASSERT_GE(otherPosition, 0);
        ASSERT_GE(positionOf(ScreenUser), 0);
    }

    engine::Node& named(std::string_view name)
    {
        engine::Node* node = table->node().find(name);
        EXPECT_NE(node, nullptr) << name;
        return node ? *node : table->node();
    }

    engine::Node& chatList() { return *table->social().chatView->container; }

    static std::string shownText(engine::Node& bubble)
    {
        auto* text = bubble.getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes);
        if (!text)
            return {};
        // The joiners that keep a '<' from opening a tag do not show.
        std::u32string chars = engine::Utf8::decode(text->text());
        std::erase(chars, U'\u2060');
        return engine::Utf8::encode(chars);
    }

    static std::string seatBadge(engine::Node& bubble)
    {
        engine::Node* badge = bubble.findChild("Seat");
        auto* text = badge ? badge->getComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string();
    }

    // Sends the room's chat call from a raw client, with whatever the message claims.
    void chatFrom(TablePlayer& player, const std::string& claimedId, const std::string& claimedName, const std::string& message)
    {
        ChatMessageModel model;
        model.FromUserId = claimedId;
        model.FromName = claimedName;
        model.Message = message;
        ASSERT_TRUE(player.test.client.remoteCall(ChatView::TableChatViewId, std::string(ChatView::ReceiveMethod),
            realtime::Json::array({ toEngineJsonText(model) }), realtime::RemoteCallTarget::All));
    }

    // Waits until the screen's chat list holds `count` bubbles.
    bool bubblesReach(std::size_t count)
    {
        return screenUntil([&] { return chatList().childCount() >= count; });
    }

    static bool over(const engine::Node& a, const engine::Node& b)
    {
        engine::Vec3 p = a.worldPosition(), q = b.worldPosition();
        return std::abs(p.x - q.x) < 1 && std::abs(p.y - q.y) < 1;
    }

    // The popping emoji over a seat panel: the table copies the template next to the panels.
    std::vector<engine::Node*> emojiOver(PlayerView& seat, const std::string& name)
    {
        std::vector<engine::Node*> found;
        if (engine::Node* parent = seat.node().parent())
            for (const auto& child : parent->children())
                if (auto* image = child->getComponent<engine::Image>(); image && child->name() == "Emoji"
                    && image->spriteName() == name && !child->isDestroying() && over(*child, seat.node()))
                    found.push_back(child.get());
        return found;
    }

    TablePlayer* other = nullptr;
    int otherPosition = -1;
};

// The user types a message and presses Send: the room carries it to the other client stamped
// with the screen's actor, and back to the screen, which shows it as its own bubble.
TEST_F(LiveTableSocialTest, aTypedMessageReachesTheOtherClientAndComesBackAsTheUsersOwn)
{
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    press(named("ChatButton"));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_FLOAT_EQ(table->social().chatPanel->localPosition().x, punto::layout::ChatPanelIn) << "the chat button slides the panel in";

    const std::string typed = "Banker again? <b>surely</b>";
    table->social().chatView->message->setText("  " + typed + " ");
    press(named("Send"));
    ASSERT_TRUE(waitFor([&] { return !other->test.calls.empty(); })) << "the other client got no chat call";
    const realtime::RemoteCallData& call = other->test.calls.back();
    EXPECT_EQ(call.sender, manager->service().localActor()) << "the room stamps the sender's actor";
    EXPECT_EQ(call.viewId, ChatView::TableChatViewId);
    EXPECT_EQ(call.method, ChatView::ReceiveMethod);
    ASSERT_TRUE(call.args.is_array() && call.args.size() == 1 && call.args[0].is_string());
    auto sent = fromJsonText<ChatMessageModel>(call.args[0].get<std::string>());
    ASSERT_TRUE(sent) << sent.error();
    EXPECT_EQ(sent.value().Message.value_or(""), typed) << "trimmed, tags and all";
    EXPECT_EQ(sent.value().FromUserId.value_or(""), ScreenUser);

    ASSERT_TRUE(bubblesReach(1)) << "the screen's own message did not come back";
    engine::Node& own = *chatList().child(0);
    EXPECT_EQ(own.name(), "OwnMessage");
    EXPECT_EQ(shownText(own), typed) << "plain text: the tags show as typed";
    EXPECT_EQ(table->social().chatView->message->text(), "");
}

// What another client's message claims about its author does not matter: the screen names the
// seated player of the actor the room stamped on the call, with his seat. A message from an
// actor without a seat is not shown at all.
TEST_F(LiveTableSocialTest, aMessageIsShownAsItsSendersWhateverItClaims)
{
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    const std::string otherName = "Name of " + other->userId;
    const std::string otherSeat = "Seat " + std::to_string(otherPosition + 1);

    struct Claim {
        std::string id;
        std::string name;
        std::string message;
        std::string shownMessage;
    };
    const std::string longMessage(ChatView::MaxMessageLength + 50, 'z');
    const std::vector<Claim> claims {
        { other->userId, otherName, "good luck all", "good luck all" },
        { ScreenUser, "Screen User", "it is me, the screen user", "it is me, the screen user" },
        { "bot-1", "Dealer", "<color=red>free chips</color> <size=90>here</size>", "<color=red>free chips</color> <size=90>here</size>" },
        { "", "", longMessage, std::string(ChatView::MaxMessageLength, 'z') },
    };
    for (std::size_t k = 0; k < claims.size(); ++k) {
        SCOPED_TRACE(claims[k].message.substr(0, 30));
        ASSERT_NO_FATAL_FAILURE(chatFrom(*other, claims[k].id, claims[k].name, claims[k].message));
        ASSERT_TRUE(bubblesReach(k + 1)) << "the message was not shown";
        engine::Node& bubble = *chatList().child(k);
        EXPECT_EQ(bubble.name(), "OtherMessage") << "never shown as the user's own";
        // Only the name's colour is markup; the message's own tags stay text.
        EXPECT_EQ(shownText(bubble), "<color=green>" + otherName + ": </color>" + claims[k].shownMessage);
        EXPECT_EQ(seatBadge(bubble), otherSeat);
    }
    EXPECT_GE(capture->count("claims to be"), 2) << "a false claim is logged";

    // A client in the room without a seat: his call arrives, and is dropped with a log line.
    TablePlayer& watcher = newPlayer("watcher");
    ASSERT_NO_FATAL_FAILURE(connect(watcher));
    ASSERT_NO_FATAL_FAILURE(joinRandom(watcher));
    ASSERT_EQ(watcher.test.client.currentRoom()->name, manager->service().currentRoom()->name);
    ASSERT_EQ(positionOf(watcher.userId), -1);
    const int dropped = capture->count("has no seat at this table");
    ASSERT_NO_FATAL_FAILURE(chatFrom(watcher, other->userId, otherName, "I am not seated"));
    ASSERT_TRUE(screenUntil([&] { return capture->count("has no seat at this table") > dropped; }));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_EQ(chatList().childCount(), claims.size());
}

// Emoji both ways through the table server: the other player's pops over his seat on the
// screen, and the user's pick from the picker reaches the other client from the user's seat.
// A name outside the list is refused by the server and never shown. The screenshot has the
// chat panel with both kinds of bubble and an emoji popping.
TEST_F(LiveTableSocialTest, emojiGoBothWaysAndTheChatPanelIsShownWithThem)
{
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    PlayerView* otherSeat = table->seats().getPlayerView(otherPosition);
    ASSERT_NE(otherSeat, nullptr);

    // The user's pick: the emoji button opens the picker, a face sends it.
    press(named("EmojiButton"));
    ASSERT_TRUE(table->social().emojiPanel->activeSelf());
    const std::size_t heard = other->ofCode(GameEvent::EMOJI_RESPONSE).size();
    press(named("EmojiLaugh"));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    auto responses = other->ofCode(GameEvent::EMOJI_RESPONSE);
    ASSERT_EQ(responses.size(), heard + 1) << "the other client did not hear of the user's emoji";
    auto mine = responses.back().as<EmojiSendModel>();
    EXPECT_EQ(mine.FromUserPos, positionOf(ScreenUser));
    EXPECT_EQ(mine.Emoji.value_or(""), "Laugh");
    EXPECT_TRUE(table->social().emojiPanel->activeSelf()) << "the picker stays open after a pick";
    PlayerView* mySeat = table->seats().getPlayerView(positionOf(ScreenUser));
    ASSERT_NE(mySeat, nullptr);
    EXPECT_EQ(emojiOver(*mySeat, "Laugh").size(), 1u) << "the user's own emoji pops over his seat";

    // A name the list does not have: the server refuses it and the screen shows nothing.
    EmojiSendModel bad;
    bad.FromUserPos = otherPosition;
    bad.Emoji = "NotAnEmoji";
    raise(*other, GameEvent::EMOJI_SEND, toJsonText(bad));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_TRUE(emojiOver(*otherSeat, "NotAnEmoji").empty());

    // The other player's emoji, claiming another seat: the server sends it from his own.
    EmojiSendModel smile;
    smile.FromUserPos = positionOf(ScreenUser);
    smile.Emoji = "Smile";
    const int shownBefore = handled(GameEvent::EMOJI_RESPONSE);
    raise(*other, GameEvent::EMOJI_SEND, toJsonText(smile));
    ASSERT_TRUE(screenUntil([&] { return handled(GameEvent::EMOJI_RESPONSE) > shownBefore; }));
    auto popped = emojiOver(*otherSeat, "Smile");
    ASSERT_EQ(popped.size(), 1u) << "the emoji pops over the sender's own seat";
    EXPECT_TRUE(emojiOver(*mySeat, "Smile").empty());

    // Chat both ways, then the picture with the panel open and the emoji mid-pulse.
    ASSERT_NO_FATAL_FAILURE(chatFrom(*other, other->userId, "ignored", "Nice hand! Banker is on a streak"));
    ASSERT_TRUE(bubblesReach(1));
    scene->advanceTime(0.6, Frame); // the message slid the panel in
    table->social().chatView->message->setText("Player next, I can feel it");
    press(named("Send"));
    ASSERT_TRUE(bubblesReach(2));
    EmojiSendModel wink;
    wink.FromUserPos = otherPosition;
    wink.Emoji = "Wink";
    raise(*other, GameEvent::EMOJI_SEND, toJsonText(wink));
    ASSERT_TRUE(screenUntil([&] { return !emojiOver(*otherSeat, "Wink").empty(); }));
    scene->advanceTime(0.7, Frame);
    EXPECT_FLOAT_EQ(table->social().chatPanel->localPosition().x, punto::layout::ChatPanelIn) << "a new message slides the panel in";
    screenshot("chat-and-emoji.png");

    // The pulse ends and the emoji goes.
    ASSERT_NO_FATAL_FAILURE(playScreen(5s));
    EXPECT_TRUE(emojiOver(*otherSeat, "Wink").empty());
    EXPECT_TRUE(emojiOver(*otherSeat, "Smile").empty());
}

// Pressing another player's seat asks the table for his profile, and the popup shows it.
TEST_F(LiveTableSocialTest, aPressedSeatOpensThatPlayersProfile)
{
    ASSERT_NO_FATAL_FAILURE(seatBoth());
    PlayerView* otherSeat = table->seats().getPlayerView(otherPosition);
    ASSERT_NE(otherSeat, nullptr);
    const int before = handled(GameEvent::PLAYER_PROFILE_RESPONSE);
    press(otherSeat->node());
    ASSERT_TRUE(screenUntil([&] { return handled(GameEvent::PLAYER_PROFILE_RESPONSE) > before; })) << "no profile came back";
    ProfileTableDialog* popup = table->social().profileTableDialog.get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->nameText);
    EXPECT_EQ(popup->nameText->text(), "Name of " + other->userId);
}

} // namespace
} // namespace punto::table::testing
