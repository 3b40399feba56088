// The event notice a room writes itself is the one the protocol would write: every
// client parses it with the protocol's own reader.
#include "realtime/server/EventNoticeText.h"

#include "realtime/protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

using realtime::Json;
using realtime::eventNoticeText;
namespace protocol = realtime::protocol;

// Compares the text that eventNoticeText writes with what protocol::serialize gives for the same
// code, content and sender, character for character. Each row of the table is a content that is
// awkward to write as JSON, and the protocol's serializer is the reference for all of them. The
// text is then read back with the protocol's parser.
TEST(EventNoticeTextTest, MatchesTheProtocolsTextForEveryKindOfContent)
{
    struct Case {
        const char* what;
        std::uint8_t code;
        Json content;
        int sender;
    };
    // The codes include 0 and 255, the ends of their type, and one sender is the largest int.
    // Bytes that are not UTF-8 must be treated just as the serializer treats them, in keys as well
    // as in values. The last row has "sender" and "content" keys of its own inside the content,
    // with 3 where the real sender is 7.
    const Case cases[] = {
        {"nothing", 0, Json(), 0},
        {"a number", 255, Json(-12.5), 7},
        {"quotes, controls and non-ASCII", 201, Json("say \"hi\"\n\t\x01 \xC3\xBC\xE2\x82\xAC"), 1},
        {"bytes that are not UTF-8", 3, Json(std::string("Latin-1 \xFC\xE9")), 2},
        {"an object, keys out of order", 42, Json::parse(R"({"z":1,"a":[true,null,{"k":"v"}],"m":{}})"), 8},
        {"an empty array", 9, Json::array(), 2147483647},
        {"a plain string", 201, Json("c=17;t=1700000000000;xxxxxxxx"), 3},
        {"a string with a backslash", 1, Json("a\\b"), 3},
        {"integers at their limits", 5,
         Json::array({INT64_MIN, INT64_MAX, UINT64_MAX, 0, -1, 1.0, 0.1, 1e300, -0.0}), 4},
        {"keys to escape and keys beyond ASCII", 6,
         Json::parse(R"({"a\"b":1,"\u00fc":"x","tab\t":[],"~":"\u007f"})"), 5},
        {"a key that is not UTF-8", 7, Json{{std::string("k\xFF"), std::string("v\xFE")}}, 6},
        {"objects in arrays in objects", 8,
         Json::parse(R"({"sender":3,"content":{"list":[{"a":true},{"b":false},[null,[]]],"s":"plain"}})"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected = protocol::serialize(protocol::EventNotice{c.code, c.content, c.sender}, std::nullopt);
        EXPECT_EQ(eventNoticeText(c.code, c.content, c.sender), expected);
        auto parsed = protocol::parseServerMessage(eventNoticeText(c.code, c.content, c.sender));
        // Must hold before the lines below, as std::get throws when the variant holds another
        // message. They check just sender and code; the content is covered by the text comparison.
        ASSERT_TRUE(std::holds_alternative<protocol::EventNotice>(parsed.message));
        EXPECT_EQ(std::get<protocol::EventNotice>(parsed.message).sender, c.sender);
        EXPECT_EQ(std::get<protocol::EventNotice>(parsed.message).code, c.code);
    }
}
