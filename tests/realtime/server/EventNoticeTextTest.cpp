// The event notice a room writes itself is the one the protocol would write: every
// client parses it with the protocol's own reader.
#include "realtime/server/EventNoticeText.h"

#include "realtime/protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

using realtime::Json;
using realtime::eventNoticeText;
namespace protocol = realtime::protocol;

TEST(EventNoticeTextTest, MatchesTheProtocolsTextForEveryKindOfContent)
{
    struct Case {
        const char* what;
        std::uint8_t code;
        Json content;
        int sender;
    };
    const Case cases[] = {
        {"nothing", 0, Json(), 0},
        {"a number", 255, Json(-12.5), 7},
        {"quotes, controls and non-ASCII", 201, Json("say \"hi\"\n\t\x01 \xC3\xBC\xE2\x82\xAC"), 1},
        {"bytes that are not UTF-8", 3, Json(std::string("Latin-1 \xFC\xE9")), 2},
        {"an object, keys out of order", 42, Json::parse(R"({"z":1,"a":[true,null,{"k":"v"}],"m":{}})"), 8},
        {"an empty array", 9, Json::array(), 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected = protocol::serialize(protocol::EventNotice{c.code, c.content, c.sender}, std::nullopt);
        EXPECT_EQ(eventNoticeText(c.code, c.content, c.sender), expected);
        auto parsed = protocol::parseServerMessage(eventNoticeText(c.code, c.content, c.sender));
        ASSERT_TRUE(std::holds_alternative<protocol::EventNotice>(parsed.message));
        EXPECT_EQ(std::get<protocol::EventNotice>(parsed.message).sender, c.sender);
        EXPECT_EQ(std::get<protocol::EventNotice>(parsed.message).code, c.code);
    }
}
