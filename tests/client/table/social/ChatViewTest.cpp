/*
 * Drives the chat in a whole table scene and checks what it sends and what it shows. Typed text
 * leaves through send() and the messageSent event. Lines to show come in through ChatReceive()
 * with Me as the sender, or through onRemoteCall(), which finds the sender by the call's actor
 * number among the seated players, so those tests seat a player first. Results are read from the
 * children of chatList() and the text runs in them.
 */
#include "tests/client/table/social/SocialTableScene.h"

#include "client/layout/TableSocialLayouts.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace punto::testing {
namespace {

const ChatSender Me { ChatAuthor::Me, MyNickName, -1 };

// Removes the word joiners (U+2060) that a received line may carry, so that it can be compared
// with the typed text. The text is decoded first because a joiner takes three bytes in UTF-8 and
// std::erase removes single elements.
std::string withoutJoiners(const std::string& text)
{
    std::u32string chars = engine::Utf8::decode(text);
    std::erase(chars, U'\u2060');
    return engine::Utf8::encode(chars);
}

// Gives the first text found in the item, active or not. A received bubble also has a text in its
// "Seat" child, so the tests rely on the message's text being found before that one.
engine::Text* textOf(engine::Node& item)
{
    return item.getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes);
}

// ---- Sending ---------------------------------------------------------------------------------

struct SendCase {
    std::string typed;
    std::string sent; // empty: nothing is sent, and the input stays as it was
};

class ChatSendTest : public ::testing::TestWithParam<SendCase> { };

TEST_P(ChatSendTest, TrimsAndSendsOrKeepsTheInput)
{
    SocialTableScene t;
    std::vector<std::string> sent;
    t.chat().messageSent.subscribe([&](const std::string& text) { sent.push_back(text); });
    t.chat().message->setText(GetParam().typed);
    // Read back rather than taken from the parameter, so that an untouched input is compared with
    // what the field held after setText().
    const std::string typed = t.chat().message->text();
    t.chat().send();

    if (GetParam().sent.empty()) {
        EXPECT_TRUE(sent.empty());
    } else {
        ASSERT_EQ(sent.size(), 1u);
        // The engine's form: the four fields in order, the unset one as an empty text.
        EXPECT_EQ(sent[0], R"({"FromUserId":"me-0001","FromName":"Me","ToUserId":"","Message":")" + GetParam().sent + R"("})");
    }
    EXPECT_EQ(t.chat().message->text(), GetParam().sent.empty() ? typed : "");
    EXPECT_EQ(t.chatList().childCount(), 0u) << "the bubble waits for the room's call to come back";
}

// Blank input is refused also when it is made of tabs, line breaks, an ideographic space (U+3000)
// or a no-break space (U+00A0). The last case types 250 characters and expects the message to be
// cut to ChatView::MaxMessageLength.
INSTANTIATE_TEST_SUITE_P(Messages, ChatSendTest,
    ::testing::Values(SendCase { "     ", "" }, SendCase { "", "" }, SendCase { "\t \n", "" }, SendCase { "\u3000 \u00A0", "" },
        SendCase { "  hi there  ", "hi there" }, SendCase { "\tok\n", "ok" },
        SendCase { std::string(250, 'x'), std::string(ChatView::MaxMessageLength, 'x') }));

// ---- Bubble sizes ----------------------------------------------------------------------------

struct OwnSizeCase {
    std::size_t length;
    float height;
    float bubbleWidth;
};

class OwnBubbleTest : public ::testing::TestWithParam<OwnSizeCase> { };

TEST_P(OwnBubbleTest, HeightOfTheRowAndWidthOfTheBubble)
{
    SocialTableScene t;
    const std::string message(GetParam().length, 'a');
    t.chat().ChatReceive(chatText(MyUserId, MyNickName, message), Me);
    ASSERT_EQ(t.chatList().childCount(), 1u);
    // An own message is a row with the bubble as its child 0, while a received message is itself
    // the bubble in the list. Hence child(0)->child(0) for own texts and a single child() for
    // others.
    engine::Node& row = *t.chatList().child(0);
    // No frame runs between the message and the checks, so the layout is computed here before the
    // sizes are read.
    engine::Layout::rebuild(t.table->node());
    EXPECT_EQ(row.size().y, GetParam().height);
    ASSERT_NE(row.child(0), nullptr);
    EXPECT_EQ(row.child(0)->size().x, GetParam().bubbleWidth);
    // The bubble spans the row's height; the row keeps the list's width.
    EXPECT_EQ(row.child(0)->size().y, GetParam().height);
    EXPECT_EQ(row.size().x, layout::chatSenderItem()->size().x);
    EXPECT_EQ(textOf(*row.child(0))->text(), message);
}

// The expected widths are 66 plus 23 for each character up to 60: 40 characters give 66 + 920 =
// 986 and 60 give 1446. From 61 on the width is 1200. The heights fit 69 * (1 + length / 60) in
// whole numbers, so 60 already gives 138 and 200 gives 69 * 4 = 276.
INSTANTIATE_TEST_SUITE_P(Lengths, OwnBubbleTest,
    ::testing::Values(OwnSizeCase { 1, 69, 89 }, OwnSizeCase { 40, 69, 986 }, OwnSizeCase { 41, 69, 1009 },
        OwnSizeCase { 60, 138, 1446 }, OwnSizeCase { 61, 138, 1200 }, OwnSizeCase { 120, 207, 1200 },
        OwnSizeCase { 200, 276, 1200 }));

struct OtherSizeCase {
    std::string name;
    std::string message;
    float width;
    float height;
};

class OtherBubbleTest : public ::testing::TestWithParam<OtherSizeCase> { };

TEST_P(OtherBubbleTest, CountsTheNameAndItsColourTags)
{
    SocialTableScene t;
    t.seat(2, "kim-7", GetParam().name, 7);
    t.chat().onRemoteCall(chatCall(7, chatText("kim-7", GetParam().name, GetParam().message)));
    ASSERT_EQ(t.chatList().childCount(), 1u);
    engine::Node& bubble = *t.chatList().child(0);
    EXPECT_EQ(bubble.size().x, GetParam().width);
    EXPECT_EQ(bubble.size().y, GetParam().height);
    auto runs = textOf(bubble)->runs();
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, GetParam().name + ": ");
    EXPECT_TRUE(runs[0].color.has_value()) << "the name is green";
    // Seats are shown counted from 1, so server position 2 reads Seat 3.
    EXPECT_EQ(bubble.findChild("Seat")->getComponent<engine::Text>()->text(), "Seat 3");
}

// The name and its separator add five characters: "Bob: hi" has 7, and 66 + 23 * 7 = 227. With 40
// letters the 45 visible characters alone would still fit one line; the colour tags count too and
// push the length past 60, which gives 1200 by 138.
INSTANTIATE_TEST_SUITE_P(Lengths, OtherBubbleTest,
    ::testing::Values(OtherSizeCase { "Bob", "hi", 227, 69 }, OtherSizeCase { "Bob", std::string(17, 'm'), 572, 69 },
        OtherSizeCase { "Bob", std::string(40, 'm'), 1200, 138 }));

// ---- Plain text ------------------------------------------------------------------------------

TEST(ChatViewTest, TagsInMessagesAndNamesShowAsTyped)
{
    SocialTableScene t;
    // The seat's name carries tags while the call says plain Kim. The tagged one is expected
    // below, so the shown name comes from the seat.
    t.seat(1, "kim-7", "<b>Kim</b>", 7);
    const std::string typed = "<color=red>look</color> <b>bold</b> <size=300>big</size>";
    t.chat().ChatReceive(chatText(MyUserId, MyNickName, typed), Me);
    t.chat().onRemoteCall(chatCall(7, chatText("kim-7", "Kim", typed)));
    ASSERT_EQ(t.chatList().childCount(), 2u);

    auto own = textOf(*t.chatList().child(0)->child(0))->runs();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].text, typed);
    EXPECT_FALSE(own[0].color || own[0].size || own[0].bold);

    auto other = textOf(*t.chatList().child(1))->runs();
    ASSERT_EQ(other.size(), 2u) << "one green run for the name, one plain run for the message";
    EXPECT_EQ(withoutJoiners(other[0].text), "<b>Kim</b>: ");
    EXPECT_FALSE(other[0].bold);
    EXPECT_EQ(withoutJoiners(other[1].text), typed);
    EXPECT_FALSE(other[1].color || other[1].size || other[1].bold);
}

TEST(ChatViewTest, AnOverLongMessageIsCutToTheLimit)
{
    SocialTableScene t;
    t.seat(1, "kim-7", "Kim", 7);
    // Another client need not cut what it sends; the text is multi-byte, so the cut is by characters.
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "é";
    t.chat().onRemoteCall(chatCall(7, chatText("kim-7", "Kim", longText)));
    ASSERT_EQ(t.chatList().childCount(), 1u);
    auto runs = textOf(*t.chatList().child(0))->runs();
    ASSERT_EQ(runs.size(), 2u);
    // Counted in characters, not bytes, and for the message's run alone; the name in run 0 does
    // not use up the limit.
    EXPECT_EQ(engine::Utf8::length(runs[1].text), ChatView::MaxMessageLength);
    EXPECT_EQ(t.chatList().child(0)->size().x, 1200);
}

// ---- Who sent it -----------------------------------------------------------------------------

TEST(ChatViewTest, AMessageClaimedForAnotherPlayerShowsAsItsRealSender)
{
    SocialTableScene t;
    t.seat(1, "lee-3", "Lee", 3);
    t.seat(2, "kim-7", "Kim", 7);
    // Actor 7 writes as if he were Lee, and as if he were the user himself.
    t.chat().onRemoteCall(chatCall(7, chatText("lee-3", "Lee", "I am Lee")));
    t.chat().onRemoteCall(chatCall(7, chatText(MyUserId, MyNickName, "I am you")));
    ASSERT_EQ(t.chatList().childCount(), 2u);
    // Both calls must show Kim at position 2. Lee's seat would read Seat 2.
    for (std::size_t k = 0; k < 2; ++k) {
        engine::Node& bubble = *t.chatList().child(k);
        EXPECT_EQ(bubble.name(), layout::chatReceiverItem()->name()) << "never an own bubble";
        EXPECT_EQ(textOf(bubble)->runs()[0].text, "Kim: ");
        EXPECT_EQ(bubble.findChild("Seat")->getComponent<engine::Text>()->text(), "Seat 3");
    }
}

struct DroppedCase {
    std::string what;
    realtime::RemoteCallData call;
};

class ChatDropTest : public ::testing::TestWithParam<DroppedCase> { };

TEST_P(ChatDropTest, ShowsNothing)
{
    SocialTableScene t;
    t.seat(2, "kim-7", "Kim", 7);
    t.chat().onRemoteCall(GetParam().call);
    t.frame();
    EXPECT_EQ(t.chatList().childCount(), 0u);
}

// Starts from a call that would be shown and spoils one thing in it, so that a dropped call can be
// put down to that change alone. ShowsNothing seats Kim as actor 7 for the same reason.
DroppedCase withCall(std::string what, std::function<void(realtime::RemoteCallData&)> change)
{
    auto call = chatCall(7, chatText("kim-7", "Kim", "hello"));
    change(call);
    return { std::move(what), call };
}

INSTANTIATE_TEST_SUITE_P(BadCalls, ChatDropTest,
    ::testing::Values(withCall("an actor without a seat", [](auto& c) { c.sender = 9; }),
        withCall("the room's plugin", [](auto& c) { c.sender = 0; }),
        withCall("not JSON", [](auto& c) { c.args = realtime::Json::array({ "{not json" }); }),
        withCall("a JSON list", [](auto& c) { c.args = realtime::Json::array({ "[1,2]" }); }),
        withCall("a number for the text", [](auto& c) { c.args = realtime::Json::array({ 42 }); }),
        withCall("no argument", [](auto& c) { c.args = realtime::Json::array(); }),
        withCall("another method", [](auto& c) { c.method = "Kick"; }),
        withCall("a huge text", [](auto& c) { c.args = realtime::Json::array({ std::string(ChatView::MaxCallText + 1, ' ') }); })),
    [](const auto& testCase) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "the room's
        // plugin" becomes the_room_s_plugin. A new case with other punctuation needs a further
        // replacement.
        std::string name = testCase.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::replace(name.begin(), name.end(), '\'', '_');
        return name;
    });

// ---- The panel -------------------------------------------------------------------------------

TEST(ChatViewTest, EveryMessageSlidesThePanelInAndOnlyCloseSlidesItOut)
{
    SocialTableScene t;
    engine::Node& panel = *t.social->chatPanel;
    EXPECT_EQ(panel.localPosition().x, layout::ChatPanelOut);
    t.chat().ChatReceive(chatText(MyUserId, MyNickName, "hello"), Me);
    // The slide takes between 0.45 and 0.55 s: here the panel is still to the right of its place,
    // and 0.1 s later it has arrived exactly.
    t.run(0.45);
    EXPECT_GT(panel.localPosition().x, layout::ChatPanelIn);
    t.run(0.1);
    EXPECT_EQ(panel.localPosition().x, layout::ChatPanelIn);

    t.social->closeChatPanel();
    t.run(0.55);
    EXPECT_EQ(panel.localPosition().x, layout::ChatPanelOut);
    t.social->openChatPanel();
    t.run(0.55);
    EXPECT_EQ(panel.localPosition().x, layout::ChatPanelIn);
}

TEST(ChatViewTest, KeepsTheNewestBubblesOnly)
{
    SocialTableScene t;
    for (std::size_t k = 0; k < ChatView::MaxBubbles + 5; ++k)
        t.chat().ChatReceive(chatText(MyUserId, MyNickName, "line " + std::to_string(k)), Me);
    ASSERT_EQ(t.chatList().childCount(), ChatView::MaxBubbles);
    EXPECT_EQ(textOf(*t.chatList().child(0)->child(0))->text(), "line 5");
}

} // namespace
} // namespace punto::testing
