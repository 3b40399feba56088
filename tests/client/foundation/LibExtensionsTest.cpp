#include "client/foundation/Constants.h"
#include "client/foundation/LibExtensions.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace punto {
namespace {

using X = LibExtensions;

TEST(LibExtensions, ColoredUsesTheNameOrTheFixedCode)
{
    EXPECT_EQ(X::Colored("x", Colors::red), "<color=red>x</color>");
    EXPECT_EQ(X::Colored("x", Colors::boldRed), "<color=#76131300>x</color>");
    EXPECT_EQ(X::Colored("x", Colors::aqua), "<color=aqua>x</color>");
    EXPECT_EQ(X::Colored("x", Colors::yellow), "<color=yellow>x</color>");
    EXPECT_EQ(X::Colored("x", "#FF000080"), "<color=#FF000080>x</color>");

    struct Case {
        Colors color;
        const char* code;
    };
    const Case fixedCodes[] = {
        { Colors::boldYellow, "#DEAD2D" }, { Colors::boldGreen, "#0D7A1F00" }, { Colors::boldRed, "#76131300" },
        { Colors::boldBlue, "#00438500" }, { Colors::hintgreen, "#1E7B00" },
    };
    for (const auto& c : fixedCodes)
        EXPECT_EQ(X::colorText(c.color), c.code) << enumName(c.color);
}

TEST(LibExtensions, SizeBoldAndItalicTags)
{
    EXPECT_EQ(X::Sized("Win", 40), "<size=40>Win</size>");
    EXPECT_EQ(X::Bold("Win"), "<b>Win</b>");
    EXPECT_EQ(X::Italics("Win"), "<i>Win</i>");
    EXPECT_EQ(X::Bold(X::Colored("", Colors::green)), "<b><color=green></color></b>");
}

TEST(LibExtensions, ToShortnerTrimsAndCutsByCharacters)
{
    struct Case {
        const char* value;
        int length;
        const char* shortened;
    };
    const Case cases[] = {
        { "  abcdef  ", 6, "abcdef..." },
        { "abc", 4, "abc" },
        { "abc", 3, "abc..." },
        { "abcdefgh", 3, "abc..." },
        { "\t x \r\n", 1, "x..." },
        { "   ", 1, "" },
        { "", 0, "..." },
        { "abc", -2, "..." },
        // Korean syllables are three bytes each, an emoji four: counted as one character.
        { "가나다라", 2, "가나..." },
        { "가나", 3, "가나" },
        { "😀😀😀", 2, "😀😀..." },
        // A broken byte counts as one character and a whole character is never split.
        { "\xff" "ab", 2, "\xff" "a..." },
        { "a\xea\xb0", 2, "a\xea..." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(X::ToShortner(c.value, c.length), c.shortened) << '"' << c.value << "\" " << c.length;
}

TEST(LibExtensions, ToRemoveCharAndToReplace)
{
    EXPECT_EQ(X::ToRemoveChar("a_b__c", U'_'), "a b  c");
    EXPECT_EQ(X::ToRemoveChar("가-나-가", U'가'), " -나- ");
    EXPECT_EQ(X::ToRemoveChar("abc", U'x'), "abc");
    EXPECT_EQ(X::ToRemoveChar("abc", char32_t(0xD800)), "abc");

    EXPECT_EQ(X::ToReplace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(X::ToReplace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(X::ToReplace("abc", "b", ""), "ac");
    EXPECT_EQ(X::ToReplace("abc", "", "x"), "abc");
    EXPECT_EQ(X::ToReplace("", "a", "x"), "");
}

TEST(LibExtensions, ToWordSpellsOneToTenOnly)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "0" }, { 1, "One" }, { 2, "Two" }, { 3, "Three" }, { 4, "Four" }, { 5, "Five" }, { 6, "Six" },
        { 7, "Seven" }, { 8, "Eight" }, { 9, "Nine" }, { 10, "Ten" }, { 11, "11" }, { -1, "-1" },
    };
    for (const auto& [value, word] : cases)
        EXPECT_EQ(X::ToWord(value), word) << value;
}

TEST(LibExtensions, ToCharDigitShortForm)
{
    const std::pair<Decimal, const char*> cases[] = {
        { 999'999.999L, "1000K" },
        { 10'000'000, "0.01B" },
        { 250'000'000, "0.25B" },
        { 1'500'000, "1.5M" },
        { 1'000'000, "1M" },
        { 9'999'999, "10M" },
        { 123'456, "123.46K" },
        { 100'000, "100K" },
        { 99'999, "99999" },
        { 1234.5L, "1234.5" },
        { 0, "0" },
        { -5'000'000, "-5000000" },
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(X::ToCharDigit(number, true), text) << static_cast<double>(number);
    // The same from a double: it is taken at its decimal text 999999.999.
    EXPECT_EQ(X::ToCharDigit(999'999.999, true), "1000K");
}

TEST(LibExtensions, ToCharDigitPlainFormKeepsAtMostTwoDecimals)
{
    const std::pair<Decimal, const char*> cases[] = {
        { 1.005L, "1.01" },
        { 2.5L, "2.5" },
        { 3.10L, "3.1" },
        { 1.999L, "2" },
        { 0.001L, "0" },
        { -0.004L, "0" },
        { -0.005L, "-0.01" },
        { -12.345L, "-12.35" },
        { 99.995L, "100" },
        { 12'345'678'901'234'567.0L, "12345678901234567" },
        { 250'000'000, "250000000" },
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(X::ToCharDigit(number, false), text) << static_cast<double>(number);
}

TEST(LibExtensions, ToNumberFormatFromText)
{
    EXPECT_EQ(X::ToNumberFormat("1500000", true).value(), "1.5M");
    EXPECT_EQ(X::ToNumberFormat(" 1,250 ", false).value(), "1250");
    EXPECT_EQ(X::ToNumberFormat("-2.5", false).value(), "-2.5");
    EXPECT_EQ(X::ToNumberFormat("+0.125", false).value(), "0.13");
    EXPECT_EQ(X::ToNumberFormat("100000", true).value(), "100K");
    for (const char* notANumber : { "", "abc", "1e5", "1.2.3", ",5", "12a", "-", "." }) {
        auto result = X::ToNumberFormat(notANumber, true);
        EXPECT_FALSE(result.ok()) << notANumber;
        EXPECT_NE(result.error().find("is not a number"), std::string::npos) << notANumber;
    }
}

TEST(LibExtensions, ToNumberFormatFromNumbers)
{
    // A float counts as its shortest decimal text: 0.1f is 0.1, 0.125f rounds up like 0.125.
    EXPECT_EQ(X::ToNumberFormat(0.1f, false), "0.1");
    EXPECT_EQ(X::ToNumberFormat(0.125f, false), "0.13");
    EXPECT_EQ(X::ToNumberFormat(2'500'000.0f, true), "2.5M");
    EXPECT_EQ(X::ToNumberFormat(Decimal(0.125L), false), "0.13");
    EXPECT_EQ(X::ToNumberFormat(1.005, false), "1.01");
    EXPECT_EQ(X::ToNumberFormat(250'000'000, true), "0.25B");
    EXPECT_EQ(X::ToNumberFormat(std::numeric_limits<float>::quiet_NaN(), false), "NaN");
    EXPECT_EQ(X::ToNumberFormat(-std::numeric_limits<double>::infinity(), true), "-Infinity");
}

TEST(LibExtensions, ToEnumByNumberAndByName)
{
    EXPECT_EQ(X::ToEnum<BetOn>(3), BetOn::BANKER);
    EXPECT_EQ(X::ToEnum<BetOn>("player"), BetOn::PLAYER);
    EXPECT_EQ(X::ToEnum<Colors>("HintGreen"), Colors::hintgreen);
    EXPECT_EQ(X::ToEnum<BetType>("2"), BetType::PASS);
    EXPECT_FALSE(X::ToEnum<BetOn>(42));
    EXPECT_FALSE(X::ToEnum<MemberType>("Boss"));
}

TEST(LibExtensions, CloneTakesWorldPlacementAndLocalScale)
{
    engine::Node parent("Parent");
    parent.setLocalPosition({ 100, 50, 0 });
    engine::Node& card = parent.createChild("Card");
    card.setLocalPosition({ 10, -5, 1 });
    card.setLocalScale({ 2, 3, 1 });
    card.setPivot({ 0, 1 });
    card.setSize({ 300, 40 });
    card.setLocalEulerAngles({ 0, 0, 30 });

    TransformClone clone = X::Clone(card);
    EXPECT_EQ(clone.position, (engine::Vec3 { 110, 45, 1 }));
    EXPECT_EQ(clone.localScale, (engine::Vec3 { 2, 3, 1 }));
    EXPECT_EQ(clone.pivot, (engine::Vec2 { 0, 1 }));
    EXPECT_EQ(clone.sizeDelta, (engine::Vec2 { 300, 40 }));
    engine::Quaternion expected = engine::Quaternion::euler({ 0, 0, 30 });
    EXPECT_NEAR(clone.rotation.x, expected.x, 1e-6);
    EXPECT_NEAR(clone.rotation.y, expected.y, 1e-6);
    EXPECT_NEAR(clone.rotation.z, expected.z, 1e-6);
    EXPECT_NEAR(clone.rotation.w, expected.w, 1e-6);
    EXPECT_EQ(clone.RowIndex, 0);
    EXPECT_EQ(clone.CardIndex, 0);
}

} // namespace
} // namespace punto

TEST(LibExtensions, ToAddEventActsOnThePressWhateverKindIsAsked)
{
    engine::Scene scene;
    auto& events = scene.root().addComponent<engine::EventSystem>();
    engine::Node& seat = scene.root().createChild("Seat");
    seat.setSize({ 100, 100 });
    seat.addComponent<engine::Image>();
    int presses = 0;
    punto::LibExtensions::ToAddEvent(seat, punto::TriggerEventKind::PointerClick, [&] { ++presses; });
    punto::LibExtensions::ToAddEvent(seat, punto::TriggerEventKind::PointerUp, [&] { presses += 10; });

    events.input().pushPointerDown(10, 10);
    scene.advance(1.0 / 60);
    EXPECT_EQ(presses, 11) << "both entries run at the press, with no release";
    events.input().pushPointerUp(10, 10);
    scene.advance(1.0 / 60);
    EXPECT_EQ(presses, 11);
    events.input().pushPointerDown(400, 400);
    scene.advance(1.0 / 60);
    EXPECT_EQ(presses, 11) << "a press elsewhere does nothing";
}
