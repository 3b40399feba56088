// GameEventDecoder: which record each code reads as, and how a body that does not read ends.
#include "client/net/decode/GameEventDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace punto {
namespace {

using ::testing::HasSubstr;
using nlohmann::json;

// The decoder takes the code as the raw byte of an event, so the enum's number is narrowed to one
// byte here.
std::uint8_t codeOf(GameEvent event) { return static_cast<std::uint8_t>(enumNumber(event)); }

TEST(GameEventDecoderTest, badBodiesAreErrorsThatNameTheProblem)
{
    // One body that must fail, with a part of the error it has to give; why only labels the row in
    // a failure message.
    struct Case {
        const char* why;
        GameEvent code;
        json content;
        const char* error;
    };
    // json("...") wraps its argument as a JSON string value and parses nothing, so these rows hand
    // over text that the decoder has to parse itself. json::object() and json(12) are contents of
    // another kind and fail before any parsing. json("null") is the text null, not a null value.
    const Case cases[] {
        { "malformed text", GameEvent::BET_RESPONSE, json("{\"Pos\":"), "BetModel: " },
        { "wrong member type", GameEvent::BET_RESPONSE, json(R"({"Chips":"many"})"), "BetModel.Chips" },
        { "content that is not a text", GameEvent::BET_RESPONSE, json::object(), "the content is not a text but object" },
        { "a number as content", GameEvent::TABLE_INFO, json(12), "the content is not a text but number" },
        { "empty road body", GameEvent::BEAD_RESPONSE, json(""), "BeadPlateData: " },
        { "roads without their state", GameEvent::NEW_USER_BEADPLATE, json(R"({"BeadPlateDataModel":null})"), "missing" },
        { "empty emoji body", GameEvent::EMOJI_RESPONSE, json(""), "EmojiSendModel: " },
        { "null for a record", GameEvent::CARD_COUNT, json("null"), "CardCountModel" },
        { "a record where a list belongs", GameEvent::PLAYER_DATA, json("{}"), "PlayerData list" },
        { "an unknown area", GameEvent::WINNER_HIGHLIGHT, json(R"([{"Winner":"MIDDLE"}])"), "Winner" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto decoded = GameEventDecoder::decode(codeOf(c.code), c.content);
        ASSERT_FALSE(decoded);
        // Only a part is compared, so a row fixes the record or member being blamed and leaves the
        // rest of the wording free.
        EXPECT_THAT(decoded.error(), HasSubstr(c.error));
    }
}

TEST(GameEventDecoderTest, eventsWhoseBodyIsNotReadDecodeToNothingWhateverTheContent)
{
    // The last three codes are plain numbers rather than enum members, so unlisted codes must end
    // the same way as listed ones that carry no body to read.
    for (std::uint8_t code : { codeOf(GameEvent::GAME_REFRESH), codeOf(GameEvent::RESET_DATA), codeOf(GameEvent::GAME_LEAVE_RESPONSE),
             codeOf(GameEvent::PLAYER_BET), codeOf(GameEvent::Fri), std::uint8_t { 0 }, std::uint8_t { 200 }, std::uint8_t { 255 } }) {
        SCOPED_TRACE(static_cast<int>(code));
        // Broken text, an object and a null value would each be an error for a code whose body is
        // read; success here shows that the content is not looked at.
        for (const json& content : { json("{broken"), json::object(), json() }) {
            auto decoded = GameEventDecoder::decode(code, content);
            ASSERT_TRUE(decoded) << decoded.error();
            EXPECT_TRUE(std::holds_alternative<std::monostate>(decoded.value()));
        }
    }
}

TEST(GameEventDecoderTest, eachCodeReadsAsItsRecord)
{
    // decodeText takes the body's text directly, without the JSON string value that decode expects
    // around it.
    auto bet = GameEventDecoder::decodeText(codeOf(GameEvent::BET_RESPONSE), R"({"Pos":2,"BetOn":"BANKER","Chips":500})");
    ASSERT_TRUE(bet);
    const auto& model = std::get<BetModel>(bet.value());
    EXPECT_EQ(model.Pos, 2);
    EXPECT_EQ(model.BetOn, BetOn::BANKER);
    EXPECT_EQ(model.Chips, 500);

    // Areas arrive by name or by number alike.
    auto highlights = GameEventDecoder::decodeText(codeOf(GameEvent::WINNER_HIGHLIGHT), R"([{"Winner":"TIE"},{"Winner":2}])");
    ASSERT_TRUE(highlights);
    // std::get throws when the variant holds another alternative, so reading a code as the wrong
    // record fails the test here.
    const auto& list = std::get<std::vector<WinnerHighLight>>(highlights.value());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Winner, BetOn::TIE);
    EXPECT_EQ(list[1].Winner, BetOn::TIE);

    // The road events hand over the road state itself.
    auto roads = GameEventDecoder::decodeText(codeOf(GameEvent::BEAD_RESPONSE), R"({"BeadPlateDataModel":{"BPMList":[{}]}})");
    ASSERT_TRUE(roads);
    EXPECT_EQ(std::get<BeadPlateDataModel>(roads.value()).BPMList->size(), 1u);

    // "null" is no running round rather than an error.
    auto none = GameEventDecoder::decodeText(codeOf(GameEvent::NEW_USER_GAME_UPDATE), "null");
    ASSERT_TRUE(none);
    // The variant does hold the optional, and the optional is empty. That differs from
    // std::monostate, which stands for a body that was not read.
    EXPECT_FALSE(std::get<std::optional<NewUserGameData>>(none.value()));
}

TEST(GameEventDecoderTest, namesEveryMemberAndNothingElse)
{
    EXPECT_EQ(GameEventDecoder::eventName(8), "dfgdfg");
    EXPECT_EQ(GameEventDecoder::eventName(152), "CLEAR_BET_RESPONSE");
    // 10 lies between named codes but has no member of its own, so it gets no name, just like 200.
    EXPECT_EQ(GameEventDecoder::eventName(10), std::nullopt);
    EXPECT_EQ(GameEventDecoder::eventName(200), std::nullopt);
}

TEST(GameEventDecoderTest, logsAContentThatIsNotATextWithoutWalkingDeepNesting)
{
    // A string content comes back as its own text, without quotes or escapes around it; any other
    // content is written as JSON, as the next check shows.
    EXPECT_EQ(GameEventDecoder::contentText(json("{\"a\":1}")), "{\"a\":1}");
    EXPECT_EQ(GameEventDecoder::contentText(json::parse(R"({"a":[1,2]})")), R"({"a":[1,2]})");
    // 100000 open lists, each inside the one before. The library writes JSON by recursing once per
    // level, which could exhaust the stack at this depth, so the text must say that the nesting is
    // too deep instead.
    std::string deep(100000, '[');
    deep += std::string(100000, ']');
    EXPECT_THAT(GameEventDecoder::contentText(json::parse(deep)), HasSubstr("nested more than 64 levels"));
}

} // namespace
} // namespace punto
