/*
 * Checks that the web RPC records turn into JSON text and back without losing a member, and pins
 * the exact text for chosen inputs. A typed suite runs the shared record checks over the whole
 * list of record types, covering the member list, the full writer and the reader. A table of cases
 * then feeds bodies through decoded, which gives either the record's full form or an error text,
 * so results and failures are compared the same way. The last tests fill request records by hand
 * and compare what toRpcJsonText writes for them.
 */
#include "client/net/records/RpcRecords.h"
#include "tests/client/net/records/RecordSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto {
namespace {

using record_samples::decoded;

// ---- Every record: member list, the web RPC writer, the reader.

template<typename R>
class RpcRecord : public ::testing::Test { };

using RpcRecordTypes = ::testing::Types<RpcRequestModel, RpcResponseModel, Register, WithdrawlRequestModel,
    EmailModel, ShopListModel, DailyMissionModel, RewardClaimResponse, StorageModel, HistoryData, TransactionData,
    GameHistoryData, BankingInformation, ForgotModel, LobbyGameTable, MaintenanceModel, WsResponseModel,
    MaintenanceModelApi, BaseModel>;
// A record added to the type list gets both typed tests below with no further code. Its members
// must be of types that sample can fill, or the build stops at the static_assert there.
TYPED_TEST_SUITE(RpcRecord, RpcRecordTypes);

TYPED_TEST(RpcRecord, MemberListIsConsistent) { record_samples::expectConsistentMemberList<TypeParam>(); }

TYPED_TEST(RpcRecord, SurvivesTheWebRpcWriterWhichWritesEveryMember)
{
    // Seeds grow by 31 per nesting level plus the member's place, so with seed 2 the first member
    // is sampled with 2 * 31 + 1 = 63 and a NullableText there holds "text 63". Two swapped text
    // members therefore show up as a difference.
    TypeParam filled = record_samples::sample<TypeParam>(2);
    record_samples::expectRoundTrip(filled, JsonStyle::everyMember());
    // Ties the RPC writer to the everyMember style, which decoded also uses, so the texts expected
    // below hold for both.
    EXPECT_EQ(toRpcJsonText(filled), toJsonText(filled, JsonStyle::everyMember()));

    // A new record: every member present, as null, false or 0; read back unchanged, and the
    // same as a record read from an empty object.
    TypeParam empty {};
    Json written = Json::parse(toRpcJsonText(empty));
    // Without the count, a writer that left members out would still pass the loop below, which
    // looks only at what was written.
    EXPECT_EQ(written.size(), memberCount<TypeParam>());
    // JSON comparison keeps booleans and numbers apart, so false and 0 are tested separately,
    // while a fractional member written as 0.0 still equals 0. An empty text or an empty list
    // would fail here.
    for (const auto& [key, value] : written.items())
        EXPECT_TRUE(value.is_null() || value == false || value == 0) << key << " = " << value.dump();
    EXPECT_EQ(decoded<TypeParam>("{}"), toRpcJsonText(empty));
    // Explicit null, false and 0 must read the same as the absent members of the line above.
    EXPECT_EQ(decoded<TypeParam>(toRpcJsonText(empty)), toRpcJsonText(empty));

    std::string name(RecordFields<TypeParam>::name);
    // A bare null is an error at the top level, although a list member such as TransList accepts
    // it.
    EXPECT_EQ(decoded<TypeParam>("null"), "error: " + name + ": expected an object, got null");
    // The body is 10 bytes long, so the early end is reported at byte 11. Parsing fails before
    // members are looked up, which is why records without a Method give the same message.
    EXPECT_EQ(decoded<TypeParam>("{\"Method\":"), "error: " + name + ": malformed JSON text (an early end of input at byte 11)");
}

// ---- Decoding edge cases.

struct DecodeCase {
    const char* name;
    // Each instantiation of decoded has this one signature, so a single table can mix records and
    // lists of records.
    std::string (*decode)(std::string_view);
    const char* body;
    // Compared as a whole text: member order, nulls and number form such as 5.0 all count.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase; otherwise failures would print the raw bytes of the struct.
void PrintTo(const DecodeCase& decodeCase, std::ostream* out) { *out << decodeCase.name; }

class RpcDecoding : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(RpcDecoding, GivesTheExpectedRecord)
{
    const DecodeCase& decodeCase = GetParam();
    EXPECT_EQ(decodeCase.decode(decodeCase.body), decodeCase.expected);
}

// List positions in error texts count from 0, so the second entry is reported as [1]. The integer
// -9007199254740993 has no exact double, so it survives only if integers are not read as floating
// point. Chips of 3000000000 exceeds the signed 32-bit maximum of 2147483647 and must give an
// error, not a wrapped amount.
const DecodeCase decodeCases[] = {
    { "AnswerWithoutKorMessageLeavesItNone", decoded<RpcResponseModel>,
        R"({"Method":"GETEMAILS","Status":true,"ActionCode":0,"Message":"Done","Data":[{"EmailId":"1"}]})",
        R"({"Method":"GETEMAILS","Status":true,"ActionCode":0,"Message":"Done","Data":[{"EmailId":"1"}],"KorMessage":null})" },
    { "AnswerWithoutMessageOrData", decoded<RpcResponseModel>, R"({"Method":"n_logout","KorMessage":"로그아웃"})",
        R"({"Method":"n_logout","Status":false,"ActionCode":0,"Message":null,"Data":null,"KorMessage":"로그아웃"})" },
    { "AnswerDataOfEveryKindIsKeptWithKeysInNameOrder", decoded<RpcResponseModel>,
        R"({"Method":"x","Data":{"z":1,"a":[1.5,-9007199254740993,"ü",null,{"k":false}],"s":"t"}})",
        R"({"Method":"x","Status":false,"ActionCode":0,"Message":null,)"
        R"("Data":{"a":[1.5,-9007199254740993,"ü",null,{"k":false}],"s":"t","z":1},"KorMessage":null})" },
    { "AnswerDataAsText", decoded<RpcResponseModel>, R"({"Method":"x","Data":"{\"Msg\":\"hi\"}"})",
        R"({"Method":"x","Status":false,"ActionCode":0,"Message":null,"Data":"{\"Msg\":\"hi\"}","KorMessage":null})" },
    { "AnswerWithAStatusThatIsNotABoolean", decoded<RpcResponseModel>, R"({"Method":"x","Status":"true"})",
        "error: RpcResponseModel.Status: expected a boolean, got string" },
    { "ShopCostWithAFraction", decoded<std::vector<ShopListModel>>,
        R"([{"TypeId":"1","SubType":"Starter","Cost":12.99,"Coin":"100000"},{"Cost":5}])",
        R"([{"TypeId":"1","Type":null,"SubType":"Starter","PicUrl":null,"Description":null,"Cost":12.99,"Coin":"100000"},)"
        R"({"TypeId":null,"Type":null,"SubType":null,"PicUrl":null,"Description":null,"Cost":5.0,"Coin":null}])" },
    { "ShopCostAsText", decoded<ShopListModel>, R"({"Cost":"12.99"})",
        "error: ShopListModel.Cost: expected a number, got string" },
    { "MailListInBothLanguages", decoded<std::vector<EmailModel>>,
        R"([{"EmailId":"9","Type":"Notice","EmailSubject":"Hi","EmailBody":"Body","Date":"2024-01-02","isRead":true,)"
        R"("KorType":"공지","KorSubject":"안녕","KorMessage":"본문"}])",
        R"([{"EmailId":"9","Type":"Notice","EmailSubject":"Hi","EmailBody":"Body","Date":"2024-01-02","isRead":true,)"
        R"("KorType":"공지","KorSubject":"안녕","KorMessage":"본문"}])" },
    { "RewardChipsBeyond32Bits", decoded<RewardClaimResponse>, R"({"Chips":3000000000,"Reward":"Day 2"})",
        "error: RewardClaimResponse.Chips: integer out of range" },
    { "CareerHistoryWithBothLists", decoded<HistoryData>,
        R"({"TransList":[{"RN":"Deposit","Amount":"1000.50","Status":"Pending","RequestDate":"d","KorRN":"입금"}],)"
        R"("GHList":[{"BetAmount":"500","BetOn":"BANKER","Winning":"975","HandId":"12","WinReason":"Banker 8"}]})",
        R"({"TransList":[{"RN":"Deposit","Amount":"1000.50","Status":"Pending","RequestDate":"d","KorRN":"입금","KorStatus":null}],)"
        R"("GHList":[{"BetAmount":"500","BetOn":"BANKER","Winning":"975","HandId":"12","WinReason":"Banker 8"}]})" },
    { "CareerHistoryWithoutLists", decoded<HistoryData>, R"({"TransList":null})", R"({"TransList":null,"GHList":null})" },
    { "HistoryEntryInAListThatIsNotAnObject", decoded<HistoryData>, R"({"GHList":[{},7]})",
        "error: HistoryData.GHList[1]: expected an object, got number" },
    { "MaintenanceNotice", decoded<WsResponseModel>,
        R"({"message":"ok","success":true,"data":{"id":3,"msg":"Back at 10","startDate":"2024-05-01T08:00:00",)"
        R"("isActive":true,"androidVersion":"1.2.0"}})",
        R"({"message":"ok","success":true,"data":{"androidVersion":"1.2.0","id":3,"isActive":true,"msg":"Back at 10",)"
        R"("startDate":"2024-05-01T08:00:00"}})" },
    { "MaintenanceNoticeWithoutAWindow", decoded<MaintenanceModelApi>, R"({"id":3,"iosVersion":"1.1"})",
        R"({"id":3,"title":null,"msg":null,"startDate":null,"stopDate":null,"type":null,"isAutoStop":false,)"
        R"("isActive":false,"androidVersion":null,"iosVersion":"1.1"})" },
    { "InformationPage", decoded<BaseModel>, R"({"status":true,"message":"","data":"<p>Rules</p>"})",
        R"({"status":true,"message":"","data":"<p>Rules</p>"})" },
    { "InformationPageWhosePageIsNotText", decoded<BaseModel>, R"({"data":{"html":"x"}})",
        "error: BaseModel.data: expected a text, got object" },
    { "ForgotAnswerPayload", decoded<ForgotModel>, R"({"IsStatus":true,"Msg":"Call us","KorMsg":"전화","CPhone":"010"})",
        R"({"IsStatus":true,"Msg":"Call us","KorMsg":"전화","CEmail":null,"CPhone":"010"})" },
    { "LobbyTablesAsText", decoded<std::vector<LobbyGameTable>>,
        R"([{"Id":"t1","TableName":"Seoul","ActivePlayers":"3","Blinds":"100 / 5000","BeadPlate":""}])",
        R"([{"Id":"t1","TableName":"Seoul","ActivePlayers":"3","MinBuyIn":null,"Blinds":"100 / 5000","GameMode":null,"BeadPlate":""}])" },
    { "LobbyTableIdAsNumber", decoded<std::vector<LobbyGameTable>>, R"([{"Id":"t1"},{"Id":2}])",
        "error: LobbyGameTable list[1].Id: expected a text, got number" },
};

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RpcDecoding, ::testing::ValuesIn(decodeCases),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// ---- What the client sends.

Register signIn()
{
    Register login;
    login.RegistrationType = "Login";
    login.UserName = "mina";
    login.Password = "s3cret";
    login.DeviceId = "device-1";
    // Set to an empty text on purpose: it is written as "", while the members left unset are
    // written as null.
    login.DeviceToken = "";
    login.DeviceType = "Desktop";
    return login;
}

TEST(RpcRecords, SignInWritesTheMembersItLeavesUnsetAsNull)
{
    // Members follow the record's declared order, not the order of assignment: DeviceId is
    // assigned fourth but written eighth.
    EXPECT_EQ(toRpcJsonText(signIn()),
        R"({"RegistrationType":"Login","ProfilePic":null,"UserName":"mina","NickName":null,"Password":"s3cret",)"
        R"("FacebookId":null,"Email":null,"DeviceId":"device-1","DeviceToken":"","DeviceType":"Desktop",)"
        R"("MobileNo":null,"AfflicationCode":null})");
}

TEST(RpcRecords, DepositRequestWritesTheMissingWithdrawalPasswordAsNull)
{
    WithdrawlRequestModel deposit;
    deposit.Amount = "10000";
    deposit.UserId = "u1";
    deposit.AccountHolderName = "Kim";
    deposit.BankName = "Bank";
    // Account is a text, so its leading zeros reach the output.
    deposit.Account = "0012";
    deposit.Mobile = "010";
    EXPECT_EQ(toRpcJsonText(deposit),
        R"({"Amount":"10000","UserId":"u1","AccountHolderName":"Kim","BankName":"Bank","Account":"0012",)"
        R"("Mobile":"010","WithdrawlPassword":null})");
}

TEST(RpcRecords, RequestEnvelopeCarriesARecordBodyInFull)
{
    RpcRequestModel request;
    request.Method = "createuserprofile";
    request.Data = anyOf(signIn());
    Json written = Json::parse(toRpcJsonText(request));
    EXPECT_EQ(written["Method"], "createuserprofile");
    EXPECT_EQ(written["ActionCode"], 0);
    EXPECT_EQ(written["Data"], anyOf(signIn()));
    // The comparison above has anyOf on both sides and would also pass if unset members were
    // dropped from both, so the null is checked on its own.
    EXPECT_TRUE(written["Data"]["NickName"].is_null());
    // Sorted by name, ActionCode would come first; Method at the front shows that declaration
    // order survives writing and parsing.
    EXPECT_EQ(written.begin().key(), "Method");
}

TEST(RpcRecords, RequestEnvelopeKeepsADictionaryBodyInItsOrderWithNulls)
{
    RpcRequestModel request;
    request.Method = "forgetpassword";
    request.Data = Json::object();
    request.Data["MobileNo"] = "0101234";
    request.Data["UserId"] = nullptr;
    // Compared as text, since both the key order and the explicit null for UserId matter.
    EXPECT_EQ(toRpcJsonText(request),
        R"({"Method":"forgetpassword","ActionCode":0,"Data":{"MobileNo":"0101234","UserId":null}})");

    // With no body set, Data is still written, as null and not as an empty object.
    RpcRequestModel withoutBody;
    withoutBody.Method = "getuserlevel";
    EXPECT_EQ(toRpcJsonText(withoutBody), R"({"Method":"getuserlevel","ActionCode":0,"Data":null})");
}

} // namespace
} // namespace punto
