/*
 * Checks how a payload of open type is read as a record, a list or a text, how it is written back,
 * and how a record is held as such a payload. The table sends each row through readData, which
 * turns both a value and an error into one string, so a row needs just one comparison. The single
 * tests then take the payload out of an answer or envelope that was itself read first, and follow
 * a value from reading to writing and back.
 */
#include "client/foundation/Profile.h"
#include "client/foundation/TableInfo.h"
#include "client/net/records/AnyValue.h"
#include "client/net/records/RpcRecords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace punto {
namespace {

// An answer's Data, given as JSON text, read as T: the record in the web RPC form, or the error.
template<typename T>
std::string readData(std::string_view dataJson)
{
    // The outer text of each row is valid JSON. Broken JSON appears only inside a string value,
    // which is the text that readAny has to parse in a second step.
    auto read = readAny<T>(Json::parse(dataJson));
    if (!read)
        return "error: " + read.error();
    return toRpcJsonText(read.value());
}

// read points at one instantiation of readData, which hides T behind a common signature, so that
// one table can hold rows for different records.
struct AnyCase {
    const char* name;
    std::string (*read)(std::string_view);
    const char* data;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const AnyCase& anyCase, std::ostream* out) { *out << anyCase.name; }

class ReadAny : public ::testing::TestWithParam<AnyCase> { };

TEST_P(ReadAny, GivesTheExpectedValue)
{
    const AnyCase& anyCase = GetParam();
    EXPECT_EQ(anyCase.read(anyCase.data), anyCase.expected);
}

// Unknown members such as Extra are dropped, absent texts come out as null and absent flags as
// false. Null is a value only where T can be none; for a plain record it is an error. Positions in
// the errors count from 1 within the inner text: {"Msg": has 7 bytes, so its early end is reported
// at byte 8, and "Server busy" already fails at its first letter.
const AnyCase anyCases[] = {
    { "RecordFromAnObject", readData<BankingInformation>, R"({"AHName":"Kim","ACNo":"0012","Extra":1})",
        R"({"AHName":"Kim","ACNo":"0012","BankName":null,"Message":null})" },
    { "ListFromAnArray", readData<std::vector<DailyMissionModel>>, R"([{"RewardId":"r1","IsCollected":true}])",
        R"([{"RewardId":"r1","RewardValue":null,"Reward":null,"ItemType":null,"PicUrl":null,"IsCollected":true}])" },
    { "RecordFromJsonTextInsideAString", readData<ForgotModel>, R"("{\"Msg\":\"Call us\",\"CPhone\":\"010\"}")",
        R"({"IsStatus":false,"Msg":"Call us","KorMsg":null,"CEmail":null,"CPhone":"010"})" },
    { "ListFromJsonTextInsideAString", readData<std::vector<StorageModel>>, R"("[{\"StorageId\":\"s1\"}]")",
        R"([{"SNo":null,"StorageId":"s1","ItemName":null,"DepositBonus":null,"Price":null,"TimeLeft":null,"IsRecieved":false}])" },
    { "NullForAnOptionalRecordIsNone", readData<std::optional<TableInfo>>, "null", "null" },
    { "NullForARecordIsAnError", readData<TableInfo>, "null", "error: TableInfo: expected an object, got null" },
    { "ObjectForAList", readData<std::vector<EmailModel>>, R"({"EmailId":"1"})",
        "error: EmailModel list: expected a list, got object" },
    { "MalformedTextInsideAString", readData<MaintenanceModel>, R"("{\"Msg\":")",
        "error: MaintenanceModel: malformed JSON text (an early end of input at byte 8)" },
    { "TextThatIsNotJsonInsideAString", readData<MaintenanceModel>, R"("Server busy")",
        "error: MaintenanceModel: malformed JSON text (syntax error at byte 1)" },
    { "TextFromAString", readData<NullableText>, R"("plain words")", R"("plain words")" },
    { "NoTextFromNull", readData<NullableText>, "null", "null" },
    { "WrongMemberInsideThePayload", readData<RewardClaimResponse>, R"({"Chips":"1000"})",
        "error: RewardClaimResponse.Chips: expected an integer, got string" },
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAny, ::testing::ValuesIn(anyCases),
    [](const ::testing::TestParamInfo<AnyCase>& param) { return std::string(param.param.name); });

TEST(AnyValue, ProfileAnswerDataReadsWithTheProfileDefaults)
{
    auto answer = fromJsonText<RpcResponseModel>(
        R"({"Method":"getuserprofile","Status":true,"Data":{"UserId":"42","NickName":"Mina","Chips":1500000}})");
    ASSERT_TRUE(answer.ok()) << answer.error();
    // Reading the answer leaves Data as it came; only this second read knows that it is a profile.
    auto profile = readAny<Profile>(answer.value().Data);
    ASSERT_TRUE(profile.ok()) << profile.error();
    EXPECT_EQ(profile.value().UserId, "42");
    EXPECT_EQ(profile.value().Chips, 1'500'000);
    // The payload does not mention IsGuestUser, so true is the default of Profile. A caller cannot
    // tell it from a true that was sent.
    EXPECT_TRUE(profile.value().IsGuestUser);
}

TEST(AnyValue, MaintenanceNoticeReadsOutOfTheHttpEnvelope)
{
    auto envelope = fromJsonText<WsResponseModel>(
        R"({"success":true,"data":{"id":1,"msg":"Back soon","startDate":"2024-05-01","iosVersion":"2.0"}})");
    ASSERT_TRUE(envelope.ok()) << envelope.error();
    // The envelope's payload member is the lower-case data, but it is read by the same readAny as
    // the RPC answer's Data.
    auto notice = readAny<MaintenanceModelApi>(envelope.value().data);
    ASSERT_TRUE(notice.ok()) << notice.error();
    EXPECT_EQ(notice.value().startDate, "2024-05-01");
    EXPECT_EQ(notice.value().msg, "Back soon");
    EXPECT_EQ(notice.value().iosVersion, "2.0");
    // A version missing from the payload stays none and does not turn into an empty text.
    EXPECT_FALSE(notice.value().androidVersion.has_value());
}

TEST(AnyValue, DataIsWrittenBackWithEveryValueAsItArrived)
{
    // Big integers, fractions, nulls and non-ASCII text all survive read then write. The keys of
    // an object come back in name order: the reader holds objects by key.
    const std::string data = R"({"z":1,"a":[1.5,-9007199254740993,18446744073709551615,"ü",null,{"k":false}],"s":"t"})";
    // The two integers are chosen for their size: -9007199254740993 is one step past 2^53, where a
    // double loses whole numbers, and 18446744073709551615 is the largest unsigned 64-bit value.
    // Reading either through a double or a signed integer would change it.
    auto answer = fromJsonText<RpcResponseModel>(R"({"Method":"x","Data":)" + data + "}");
    ASSERT_TRUE(answer.ok()) << answer.error();
    // This comparison ignores the order of keys and so checks the values alone; the next one fixes
    // the exact text, with a, s and z in name order.
    EXPECT_EQ(nlohmann::json::parse(anyText(answer.value().Data)), nlohmann::json::parse(data));
    EXPECT_EQ(anyText(answer.value().Data), R"({"a":[1.5,-9007199254740993,18446744073709551615,"ü",null,{"k":false}],"s":"t","z":1})");
    EXPECT_EQ(toJson(answer.value(), JsonStyle::everyMember())["Data"], answer.value().Data);
}

TEST(AnyValue, TextOfEachKindOfValue)
{
    // This value does not come through the record reader, so its keys keep the order b, a.
    EXPECT_EQ(anyText(Json::parse(R"({"b":[1,2],"a":null})")), R"({"b":[1,2],"a":null})");
    // A string that holds JSON text is written as that text, without the quotes and escapes of a
    // string.
    EXPECT_EQ(anyText(Json::parse(R"("{\"Msg\":1}")")), R"({"Msg":1})");
    EXPECT_EQ(anyText(Json(nullptr)), "null");
    EXPECT_EQ(anyText(Json(12.5)), "12.5");
    EXPECT_EQ(anyText(Json(true)), "true");
}

TEST(AnyValue, ARecordHeldAsAnyIsItsFullFormAndReadsBack)
{
    EmailModel mail;
    mail.EmailId = "7";
    mail.isRead = true;
    // anyOf writes each member, also those that hold none, so the held value shows the whole
    // record and not only what was set above.
    JsonValue held = anyOf(mail);
    EXPECT_EQ(jsonText(held), R"({"EmailId":"7","Type":null,"EmailSubject":null,"EmailBody":null,"Date":null,)"
                              R"("isRead":true,"KorType":null,"KorSubject":null,"KorMessage":null})");
    auto back = readAny<EmailModel>(held);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(toRpcJsonText(back.value()), jsonText(held));
    // A list is held as the array of the same full forms, in order.
    EXPECT_EQ(jsonText(anyOf(std::vector<EmailModel> { mail, mail })), "[" + jsonText(held) + "," + jsonText(held) + "]");
}

} // namespace
} // namespace punto
