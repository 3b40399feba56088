#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Utf8, DecodesAndEncodesEveryLength)
{
    std::string text = "A\xC3\xA9\xEB\xB1\x85\xF0\x9F\x82\xA1"; // A, é, 뱅, a playing card
    std::u32string decoded = Utf8::decode(text);
    EXPECT_EQ(decoded, (std::u32string { U'A', U'\u00e9', U'\ubc45', U'\U0001F0A1' }));
    EXPECT_EQ(Utf8::encode(decoded), text);
    EXPECT_EQ(Utf8::length(text), 4u);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters)
{
    // A lone continuation byte, a truncated sequence at the end, an overlong '/'.
    EXPECT_EQ(Utf8::decode("a\x80" "b"), (std::u32string { U'a', U'\uFFFD', U'b' }));
    EXPECT_EQ(Utf8::decode("a\xE2\x82"), (std::u32string { U'a', U'\uFFFD', U'\uFFFD' }));
    EXPECT_EQ(Utf8::decode("\xC0\xAF"), (std::u32string { U'\uFFFD', U'\uFFFD' }));
    EXPECT_EQ(Utf8::encode(std::u32string { 0xD800 }), "\xEF\xBF\xBD") << "a surrogate is not encoded";
}
