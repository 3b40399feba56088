/*
 * Checks the reading and writing of records as JSON through two sample records, whose RecordFields
 * specialisations list the members and their JSON names. toJsonText turns a record into text in
 * one of three styles, wire by default; fromJsonText goes the other way and returns a result that
 * holds either the record or an error text. filledSample and a default BetSample are the main
 * inputs. Expected texts are mostly compared whole, so they also pin member order and number form.
 */
#include "client/foundation/Constants.h"
#include "client/foundation/RecordJson.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace punto {

// Two small records that use every kind of member the mechanism supports.
struct ChipSample {
    std::int32_t Value = 0;
    BetType Kind = BetType::NONE;
    NullableText Label;
    bool operator==(const ChipSample&) const = default;
};

// Binds JSON names to member pointers. Label is declared with property, and the engine style
// leaves such members out, while the wire style writes them.
template<>
struct RecordFields<ChipSample> : RecordDeclaration<ChipSample> {
    static constexpr std::string_view name = "ChipSample";
    static constexpr std::tuple members {
        field("Value", &ChipSample::Value),
        field("Kind", &ChipSample::Kind),
        property("Label", &ChipSample::Label),
    };
};

struct BetSample {
    NullableText UserId;
    BetOn Area = BetOn::NONE;
    // The default differs from zero so that a test can tell a member left alone (7) from one that
    // was reset to 0.
    std::int64_t Amount = 7;
    double Rate = 0;
    std::optional<std::vector<ChipSample>> Chips;
    std::optional<ChipSample> Last;
    std::map<std::string, std::int32_t> Totals;
    JsonValue Extra;
    NullableText Note;
    bool Flag = false;
    bool operator==(const BetSample&) const = default;
};

template<>
struct RecordFields<BetSample> : RecordDeclaration<BetSample> {
    static constexpr std::string_view name = "BetSample";
    // The order here is the order in the written text, so moving an entry changes the expected
    // strings below.
    static constexpr std::tuple members {
        field("UserId", &BetSample::UserId),
        field("Area", &BetSample::Area),
        field("Amount", &BetSample::Amount),
        field("Rate", &BetSample::Rate),
        field("Chips", &BetSample::Chips),
        field("Last", &BetSample::Last),
        field("Totals", &BetSample::Totals),
        field("Extra", &BetSample::Extra),
        property("Note", &BetSample::Note),
        property("Flag", &BetSample::Flag),
    };
};

namespace {

BetSample filledSample()
{
    BetSample bet;
    bet.UserId = "u1";
    bet.Area = BetOn::BANKER;
    bet.Amount = 5000;
    bet.Rate = 0.5;
    // The second chip has no label and Last is never set, so the sample also covers absent values
    // inside a list and at the top level.
    bet.Chips = std::vector<ChipSample> { { 100, BetType::BET, "a" }, { 500, BetType::PASS, std::nullopt } };
    bet.Totals = { { "BANKER", 5000 } };
    bet.Extra = Json::parse(R"({"any":[1,"two"]})");
    // Empty but present: the wire style must write it as "", where an absent text would be
    // dropped.
    bet.Note = "";
    bet.Flag = true;
    return bet;
}

TEST(RecordJson, WireStyleWritesEveryMemberInOrderWithEnumNames)
{
    EXPECT_EQ(toJsonText(filledSample()),
        R"({"UserId":"u1","Area":"BANKER","Amount":5000,"Rate":0.5,)"
        R"("Chips":[{"Value":100,"Kind":"BET","Label":"a"},{"Value":500,"Kind":"PASS"}],)"
        R"("Totals":{"BANKER":5000},"Extra":{"any":[1,"two"]},"Note":"","Flag":true})");
}

TEST(RecordJson, WireStyleLeavesOutMembersWithoutValueAndEveryMemberStyleWritesNull)
{
    BetSample bet;
    // Extra appears as null although the wire style drops absent members: a default JsonValue is a
    // JSON null, which counts as a value, unlike an empty optional. The empty Totals map is
    // likewise written, as {}.
    EXPECT_EQ(toJsonText(bet), R"({"Area":"NONE","Amount":7,"Rate":0.0,"Totals":{},"Extra":null,"Flag":false})");
    EXPECT_EQ(toJsonText(bet, JsonStyle::everyMember()),
        R"({"UserId":null,"Area":"NONE","Amount":7,"Rate":0.0,"Chips":null,"Last":null,"Totals":{},)"
        R"("Extra":null,"Note":null,"Flag":false})");
}

TEST(RecordJson, EngineStyleWritesPlainFieldsWithNumbersAndEmptyForms)
{
    BetSample bet;
    bet.Area = BetOn::BANKER;
    // Properties (Note, Flag, and Label inside the chip) are left out; absent text, list and
    // record become "", [] and the record's defaults.
    EXPECT_EQ(toJsonText(bet, JsonStyle::engine()),
        R"({"UserId":"","Area":3,"Amount":7,"Rate":0.0,"Chips":[],"Last":{"Value":0,"Kind":0},)"
        R"("Totals":{},"Extra":null})");
    // Enumerations go out as numbers here: BANKER as 3, BET as 1, PASS as 2. Last was never set,
    // so the defaults of ChipSample stand in for it, and both chips lose their Label.
    EXPECT_EQ(toEngineJsonText(filledSample()),
        R"({"UserId":"u1","Area":3,"Amount":5000,"Rate":0.5,"Chips":[{"Value":100,"Kind":1},{"Value":500,"Kind":2}],)"
        R"("Last":{"Value":0,"Kind":0},"Totals":{"BANKER":5000},"Extra":{"any":[1,"two"]}})");
}

TEST(RecordJson, WrittenTextReadsBackToTheSameRecord)
{
    // The engine style is not in this loop because it loses data: it drops Note and Flag and turns
    // the unset Last into a default record. The wire style omits absent members, and those come
    // back absent from the defaults.
    for (JsonStyle style : { JsonStyle::wire(), JsonStyle::everyMember() }) {
        auto read = fromJsonText<BetSample>(toJsonText(filledSample(), style));
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.value(), filledSample());
    }
    auto empty = fromJsonText<BetSample>(toJsonText(BetSample {}, JsonStyle::everyMember()));
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_EQ(empty.value(), BetSample {});
}

TEST(RecordJson, EnumerationsAreReadFromNamesOrNumbers)
{
    for (const char* text : { R"({"Area":3})", R"({"Area":"BANKER"})", R"({"Area":"banker"})", R"({"Area":"3"})" }) {
        auto read = fromJsonText<BetSample>(text);
        ASSERT_TRUE(read.ok()) << text << ": " << read.error();
        EXPECT_EQ(read.value().Area, BetOn::BANKER) << text;
    }
    // A number that names no member is kept, as a 32-bit enumeration would keep it, and goes
    // back out as the same number.
    auto unknown = fromJsonText<BetSample>(R"({"Area":7})");
    ASSERT_TRUE(unknown.ok()) << unknown.error();
    EXPECT_EQ(static_cast<int>(unknown.value().Area), 7);
    EXPECT_NE(toJsonText(unknown.value()).find(R"("Area":7)"), std::string::npos);
}

TEST(RecordJson, MissingMembersKeepDefaultsAndAbsentTextStaysApartFromEmptyText)
{
    // UserId is missing and Note is empty, so one must stay without a value while the other holds
    // "". Unknown matches nothing in the record and is skipped together with its nested content.
    auto read = fromJsonText<BetSample>(R"({"Note":"","Chips":[],"Unknown":{"deep":[1]}})");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_FALSE(read.value().UserId.has_value());
    EXPECT_EQ(read.value().Note, NullableText(""));
    EXPECT_EQ(read.value().Amount, 7);
    EXPECT_EQ(read.value().Area, BetOn::NONE);
    ASSERT_TRUE(read.value().Chips.has_value());
    EXPECT_TRUE(read.value().Chips->empty());
    EXPECT_FALSE(read.value().Last.has_value());
}

TEST(RecordJson, NullClearsNullableMembersAndLeavesOthersAtTheirDefault)
{
    // Null empties the optional members. For Amount it means the default 7 and not 0, the same
    // result as leaving the member out.
    auto read = fromJsonText<BetSample>(R"({"UserId":null,"Amount":null,"Chips":null,"Extra":null,"Area":null})");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_FALSE(read.value().UserId.has_value());
    EXPECT_FALSE(read.value().Chips.has_value());
    EXPECT_EQ(read.value().Amount, 7);
    EXPECT_EQ(read.value().Area, BetOn::NONE);
    EXPECT_TRUE(read.value().Extra.is_null());
}

TEST(RecordJson, IntegersWrittenAsWholeFloatsAreTaken)
{
    // 2.0e3 is written as a floating-point number, yet its value 2000 has no fraction and fits an
    // integer member. The other way round, the integer 3 is taken for a double.
    auto read = fromJsonText<BetSample>(R"({"Amount":2.0e3,"Rate":3})");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().Amount, 2000);
    EXPECT_EQ(read.value().Rate, 3.0);
}

TEST(RecordJson, WrongTypesGiveAnErrorNamingTheMember)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The error text starts with the path to the value: the record name, then .Member, [index] for
    // lists and ["key"] for maps. In the Chips case the first element is good and the second is
    // bad, so the path reads Chips[1].Value. The number 4294967296 is 2 to the power of 32; cut to
    // 32 bits it would silently turn into 0, so it has to be refused as out of range.
    const Case cases[] = {
        { R"({"Amount":"12"})", "BetSample.Amount: expected an integer, got string" },
        { R"({"Amount":1.5})", "BetSample.Amount: expected an integer, got a fractional number" },
        { R"({"Amount":1e30})", "BetSample.Amount: integer out of range" },
        { R"({"UserId":5})", "BetSample.UserId: expected a text, got number" },
        { R"({"Flag":"true"})", "BetSample.Flag: expected a boolean, got string" },
        { R"({"Rate":"0.5"})", "BetSample.Rate: expected a number, got string" },
        { R"({"Area":"SIDE"})", "BetSample.Area: \"SIDE\" is not a BetOn" },
        { R"({"Area":4294967296})", "BetSample.Area: 4294967296 is out of range for BetOn" },
        { R"({"Area":true})", "BetSample.Area: expected a BetOn name or number, got boolean" },
        { R"({"Chips":{}})", "BetSample.Chips: expected a list, got object" },
        { R"({"Chips":[{"Value":1},{"Value":"x"}]})", "BetSample.Chips[1].Value: expected an integer, got string" },
        { R"({"Last":[]})", "BetSample.Last: expected an object, got array" },
        { R"({"Last":{"Kind":"BOTH"}})", "BetSample.Last.Kind: \"BOTH\" is not a BetType" },
        { R"({"Totals":{"TIE":"x"}})", "BetSample.Totals[\"TIE\"]: expected an integer, got string" },
        { R"([1,2])", "BetSample: expected an object, got array" },
        { R"("text")", "BetSample: expected an object, got string" },
    };
    for (const auto& c : cases) {
        auto read = fromJsonText<BetSample>(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error(), c.error) << c.text;
    }
}

TEST(RecordJson, MalformedTextGivesAnErrorThatDoesNotEchoTheBody)
{
    // In order: no text, no JSON, an object without its closing brace, a trailing comma, bytes
    // that are not UTF-8, and a number too large for a double.
    const std::string cases[] = {
        "",
        "not json",
        R"({"UserId":"u1","Password":"hunter2")",
        R"({"UserId":"u1","Password":"hunter2",})",
        "{\"UserId\":\"\xff\xfe\"}",
        R"({"Amount":1e999})",
    };
    for (const auto& text : cases) {
        auto read = fromJsonText<BetSample>(text);
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error().rfind("BetSample: malformed JSON text (", 0), 0u) << read.error();
        EXPECT_EQ(read.error().find("hunter2"), std::string::npos) << read.error();
    }
    EXPECT_NE(fromJsonText<BetSample>("{\"UserId\":\"\xff\"}").error().find("UTF-8"), std::string::npos);
}

TEST(RecordJson, DeeplyNestedInputIsRefusedWithoutExhaustingTheStack)
{
    // A parser that recurses once for each bracket would need 200,000 nested calls here, so the
    // depth has to be limited.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    auto read = fromJsonText<BetSample>(deep);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "BetSample: malformed JSON text (nested too deeply)");
    std::string deepMember = R"({"Chips":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(fromJsonText<BetSample>(deepMember).ok());
    // 200 levels are still accepted: the error is now about the type, which shows that the text
    // was parsed.
    std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_EQ(fromJsonText<BetSample>(fine).error(), "BetSample: expected an object, got array");
    // Brackets inside texts, escaped quotes among them, are no nesting.
    std::string bracketsInText = R"({"UserId":"\")" + std::string(1000, '[') + R"(\"{"})";
    auto inText = fromJsonText<BetSample>(bracketsInText);
    ASSERT_TRUE(inText.ok()) << inText.error();
    // An escaped quote, 1000 opening brackets, another escaped quote and one brace: 1 + 1000 + 1 +
    // 1 = 1003 characters after unescaping.
    EXPECT_EQ(inText.value().UserId.value_or("").size(), 1003u);
}

TEST(RecordJson, TextThatIsNotUtf8IsWrittenWithReplacementCharacters)
{
    BetSample bet;
    // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
    // The single bad byte becomes U+FFFD, which is EF BF BD in UTF-8.
    bet.UserId = std::string("a\xff" "b");
    EXPECT_EQ(toJsonText(bet), "{\"UserId\":\"a\xEF\xBF\xBD" "b\",\"Area\":\"NONE\",\"Amount\":7,\"Rate\":0.0,"
                               "\"Totals\":{},\"Extra\":null,\"Flag\":false}");
}

TEST(RecordJson, ListsOfRecordsTravelToo)
{
    auto read = fromJsonText<std::vector<ChipSample>>(R"([{"Value":1,"Kind":"bet"},{"Value":2,"Kind":2}])");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), (std::vector<ChipSample> { { 1, BetType::BET, {} }, { 2, BetType::PASS, {} } }));
    // With a list at the top, the path begins with the record name and the word list, and goes on
    // with the index.
    EXPECT_EQ(fromJsonText<std::vector<ChipSample>>(R"([{"Value":"1"}])").error(),
        "ChipSample list[0].Value: expected an integer, got string");
    EXPECT_EQ(toJsonText(read.value()), R"([{"Value":1,"Kind":"BET"},{"Value":2,"Kind":"PASS"}])");
}

TEST(RecordJson, ReadsFromEitherKindOfParsedJson)
{
    // nlohmann::json sorts its keys, and the text has Kind before Value although the record
    // declares Value first, so members must be found by name and not by position.
    auto fromUnordered = fromJson<ChipSample>(nlohmann::json::parse(R"({"Kind":"PASS","Value":4})"));
    auto fromOrdered = fromJson<ChipSample>(Json::parse(R"({"Kind":"PASS","Value":4})"));
    ASSERT_TRUE(fromUnordered.ok() && fromOrdered.ok());
    EXPECT_EQ(fromUnordered.value(), fromOrdered.value());
    EXPECT_EQ(fromOrdered.value().Value, 4);
}

} // namespace
} // namespace punto
