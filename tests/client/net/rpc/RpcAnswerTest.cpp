// The decoding of web RPC answer texts, without sockets: what each kind of answer becomes.
#include "client/net/rpcdecode/RpcAnswer.h"

#include "client/net/Rpc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto {
namespace {

using ::testing::HasSubstr;
using Kind = RpcAnswer::Kind;

// Builds an answer text by hand, so a case can also send text that a JSON writer would refuse.
// dataText and extra are pasted in unquoted and unescaped: dataText must be a whole JSON value,
// quotes included if it is a string, and extra needs at least one member because a comma always
// goes before it.
std::string envelope(std::string_view method, bool status, const std::string& dataText,
                     std::string_view extra = R"("Message":"Done","KorMessage":"완료")")
{
    // For example, "n_logout", true, "null" and an extra of "Message":"Done" give
    // {"Method":"n_logout","Status":true,"ActionCode":0,"Data":null,"Message":"Done"}.
    return R"({"Method":")" + std::string(method) + R"(","Status":)" + (status ? "true" : "false")
        + R"(,"ActionCode":0,"Data":)" + dataText + "," + std::string(extra) + "}";
}

TEST(RpcAnswerTest, readsTheNameInLowerCase)
{
    // The name arrives in mixed case. It must still match the lower-case constant in Rpc, because
    // code after decoding compares names with those constants.
    auto answer = RpcAnswer::decode(envelope("GetEMAILS", true, "[]"), "English");
    EXPECT_EQ(answer.kind, Kind::Known);
    EXPECT_EQ(answer.name, "getemails");
    EXPECT_EQ(answer.rpc, Rpc::getemails);
    EXPECT_EQ(answer.envelope.Method, "GetEMAILS") << "the envelope itself is kept as sent";
}

TEST(RpcAnswerTest, givesTheMessageInTheCurrentLanguage)
{
    // expected is nullable because having no message is a valid result, distinct from an empty
    // one.
    struct Case {
        std::string_view language;
        std::string_view extra;
        NullableText expected;
    };
    // The last two rows hold the rule that Korean never falls back to the English text: a
    // KorMessage that is absent or null leaves Message null, although "Done" was sent.
    const std::vector<Case> cases {
        { "English", R"("Message":"Done","KorMessage":"완료")", "Done" },
        { "Korean", R"("Message":"Done","KorMessage":"완료")", "완료" },
        { "Korean", R"("Message":"Done")", std::nullopt },
        { "Korean", R"("Message":"Done","KorMessage":null)", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::string(c.extra));
        // n_logout with null data keeps the payload out of the matter, so only the choice of
        // message can make a row fail.
        auto answer = RpcAnswer::decode(envelope("n_logout", true, "null", c.extra), c.language);
        EXPECT_EQ(answer.kind, Kind::Known);
        EXPECT_EQ(answer.envelope.Message, c.expected);
    }
}

TEST(RpcAnswerTest, tellsWhyAnAnswerCannotBeUsed)
{
    // error is a part of the expected envelopeError, not its whole text. Left empty, it means that
    // no error may be reported.
    struct Case {
        std::string text;
        Kind kind;
        std::string error;
    };
    // The rows run through the checks in turn. Text that is no JSON object, has a member of the
    // wrong type or nests too deep (100 brackets against a limit of 64) is Unreadable, and a wrong
    // type is reported with its member's path. A readable envelope whose Method is absent, null or
    // empty is NoMethod. Names are matched whole and untrimmed, so "getemail" and "getemails "
    // with a trailing space are UnknownName.
    const std::vector<Case> cases {
        { "", Kind::Unreadable, "RpcResponseModel" },
        { "not JSON", Kind::Unreadable, "RpcResponseModel" },
        { "[1,2]", Kind::Unreadable, "RpcResponseModel" },
        { R"({"Method":"getemails","Status":"yes"})", Kind::Unreadable, "RpcResponseModel.Status" },
        { R"({"Method":42})", Kind::Unreadable, "RpcResponseModel.Method" },
        { std::string(100, '[') + std::string(100, ']'), Kind::Unreadable, "nested deeper than 64 levels" },
        { R"({"Status":true,"Data":[]})", Kind::NoMethod, "" },
        { R"({"Method":null,"Status":true})", Kind::NoMethod, "" },
        { R"({"Method":"","Status":true})", Kind::NoMethod, "" },
        { R"({"Method":"getemail","Status":true,"Data":[]})", Kind::UnknownName, "" },
        { R"({"Method":"getemails "})", Kind::UnknownName, "" },
    };
    for (const auto& c : cases) {
        // Cut to 60 characters so that the row of 200 brackets does not flood the trace.
        SCOPED_TRACE(c.text.substr(0, 60));
        auto answer = RpcAnswer::decode(c.text, "English");
        EXPECT_EQ(answer.kind, c.kind);
        // An empty error needs its own check: HasSubstr("") matches every text, so it would also
        // pass when an error was reported.
        if (c.error.empty())
            EXPECT_TRUE(answer.envelopeError.empty());
        else
            EXPECT_THAT(answer.envelopeError, HasSubstr(c.error));
        // Whatever the reason, an unusable answer leaves rpc empty and holds no payload, so
        // nothing can be dispatched from it by mistake.
        EXPECT_TRUE(answer.rpc.empty());
        EXPECT_TRUE(std::holds_alternative<std::monostate>(answer.payload));
    }
}

// Which record each name's payload is read as: the alternative's index in RpcPayload.
template<typename T>
constexpr std::size_t indexOf()
{
    // Asks the variant itself by storing an empty T, so the expected numbers follow if the
    // alternatives are reordered. std::monostate works the same way and stands for no record.
    RpcPayload probe { T {} };
    return probe.index();
}

TEST(RpcAnswerTest, readsEachPayloadAsTheRecordOfItsName)
{
    // held is an index because the expected type differs from row to row, and a table can carry a
    // number but not a type.
    struct Case {
        std::string_view name;
        std::string data;
        std::size_t held;
    };
    // Each data text is the smallest that reads as its record. List records need a JSON array and
    // single records an object, which is why getemails expects a vector while reademail and
    // deleteemail expect one EmailModel.
    const std::vector<Case> cases {
        { Rpc::getbankinginformation, R"({"AHName":"Kim"})", indexOf<BankingInformation>() },
        { Rpc::getdailymission, R"([{"RewardId":"R-1"}])", indexOf<std::vector<DailyMissionModel>>() },
        { Rpc::n_gamemaintanance, R"({"Msg":"Soon"})", indexOf<MaintenanceModel>() },
        { Rpc::getcareerdata, R"({"TransList":[],"GHList":[]})", indexOf<HistoryData>() },
        { Rpc::getemails, R"([{"EmailId":"E-1"}])", indexOf<std::vector<EmailModel>>() },
        { Rpc::reademail, R"({"EmailId":"E-1"})", indexOf<EmailModel>() },
        { Rpc::deleteemail, R"({"EmailId":"E-1"})", indexOf<EmailModel>() },
        { Rpc::getstoragelist, R"([{"StorageId":"S-1"}])", indexOf<std::vector<StorageModel>>() },
        { Rpc::getlobbytables, R"([{"Id":"T-1"}])", indexOf<std::vector<LobbyGameTable>>() },
        { Rpc::getrankinglist, R"([{"Rank":"1"}])", indexOf<std::vector<RankingModel>>() },
        { Rpc::getuserlevel, R"([{"LevelId":"L-1"}])", indexOf<std::vector<LevelArrive>>() },
        { Rpc::collectloginreward, R"({"Chips":500})", indexOf<RewardClaimResponse>() },
        { Rpc::gettableinfo, R"({"TableId":"T-1"})", indexOf<TableInfo>() },
        { Rpc::usercurrenttable, R"({"TableId":"T-1","RoomName":"R-1"})", indexOf<TableInfo>() },
        { Rpc::getshoplist, R"([{"Cost":9.99}])", indexOf<std::vector<ShopListModel>>() },
        { Rpc::createuserprofile, R"({"UserId":"u-1"})", indexOf<Profile>() },
        { Rpc::getuserprofile, R"({"UserId":"u-1"})", indexOf<Profile>() },
        { Rpc::getuserdata, R"({"UserId":"u-1"})", indexOf<Profile>() },
        { Rpc::updateuserprofile, R"({"UserId":"u-1"})", indexOf<Profile>() },
        // The payloads passed on inside their envelope only.
        { Rpc::createwithdrawlinformation, R"({"x":1})", indexOf<std::monostate>() },
        { Rpc::collectuserlevel, R"({"x":1})", indexOf<std::monostate>() },
        { Rpc::n_logout, R"({"x":1})", indexOf<std::monostate>() },
        { Rpc::createdepositinformation, R"({"x":1})", indexOf<std::monostate>() },
        { Rpc::forgetpassword, R"({"Msg":"Call us"})", indexOf<std::monostate>() },
        { Rpc::recievestorage, R"({"x":1})", indexOf<std::monostate>() },
        { Rpc::removestorage, R"({"x":1})", indexOf<std::monostate>() },
    };
    // Ties the table to the list of names: a name added to Rpc::all fails here until it gets a
    // row.
    EXPECT_EQ(cases.size(), Rpc::all.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = RpcAnswer::decode(envelope(c.name, true, c.data), "English");
        EXPECT_EQ(answer.kind, Kind::Known);
        EXPECT_EQ(answer.rpc, c.name);
        EXPECT_EQ(answer.payload.index(), c.held);
        // This holds for the monostate rows too: a payload left in its envelope is not an error.
        EXPECT_TRUE(answer.payloadError.empty()) << answer.payloadError;
    }
}

TEST(RpcAnswerTest, readsAPayloadSentAsJsonText)
{
    // Here Data is a JSON string whose content is JSON again, so the payload has to be parsed a
    // second time. The outer quotes are part of the argument because envelope adds none.
    auto answer = RpcAnswer::decode(envelope("getshoplist", true, R"("[{\"SubType\":\"Gold\",\"Cost\":4.5}]")"), "English");
    // std::get throws if another alternative is held, which fails the test before offers is used.
    const auto& offers = std::get<std::vector<ShopListModel>>(answer.payload);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].SubType, "Gold");
    EXPECT_DOUBLE_EQ(offers[0].Cost, 4.5);
}

TEST(RpcAnswerTest, aPayloadThatDoesNotReadGivesTheEmptyRecordOrNone)
{
    // held and reported are separate because the same empty record can come from a fault, with a
    // reason, or from a null payload, without one.
    struct Case {
        std::string_view name;
        bool status;
        std::string data;
        std::size_t held;
        bool reported;
    };
    // In the last row the 80 brackets sit inside a string, where the envelope's depth count does
    // not see them. The envelope therefore reads and the kind stays Known; only reading the inner
    // text fails.
    const std::vector<Case> cases {
        // Lists and records: their empty form, with the reason.
        { Rpc::getemails, true, R"({"EmailId":"E-1"})", indexOf<std::vector<EmailModel>>(), true },
        { Rpc::gettableinfo, true, R"({"MaxPlayer":"many"})", indexOf<TableInfo>(), true },
        { Rpc::getstoragelist, true, R"("[{broken")", indexOf<std::vector<StorageModel>>(), true },
        // No payload at all is no error: the empty form.
        { Rpc::getemails, true, "null", indexOf<std::vector<EmailModel>>(), false },
        // A current table that is absent or unreadable is none: nothing to rejoin.
        { Rpc::usercurrenttable, true, "null", indexOf<std::monostate>(), false },
        { Rpc::usercurrenttable, true, "[]", indexOf<std::monostate>(), true },
        // A profile only when the service succeeded and the profile reads.
        { Rpc::getuserprofile, false, R"({"UserId":"u-1"})", indexOf<std::monostate>(), false },
        { Rpc::getuserprofile, true, "null", indexOf<std::monostate>(), true },
        { Rpc::getuserprofile, true, R"({"Chips":"lots"})", indexOf<std::monostate>(), true },
        { Rpc::getuserprofile, true, "\"" + std::string(80, '[') + "\"", indexOf<std::monostate>(), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.data);
        auto answer = RpcAnswer::decode(envelope(c.name, c.status, c.data), "English");
        EXPECT_EQ(answer.kind, Kind::Known);
        EXPECT_EQ(answer.payload.index(), c.held);
        EXPECT_EQ(!answer.payloadError.empty(), c.reported) << answer.payloadError;
    }
    // The index cannot show what is inside the record, so one faulty row is decoded again: the
    // reason names the member, and that member keeps its default of 0.
    auto table = RpcAnswer::decode(envelope(Rpc::gettableinfo, true, R"({"MaxPlayer":"many"})"), "English");
    EXPECT_THAT(table.payloadError, HasSubstr("TableInfo.MaxPlayer"));
    EXPECT_EQ(std::get<TableInfo>(table.payload).MaxPlayer, 0);
}

TEST(RpcAnswerTest, measuresNestingOutsideStrings)
{
    EXPECT_EQ(RpcAnswer::nestingDepth(""), 0u);
    // The object, the array in "a", the object in it and the array in "b" make 1, 2, 3, 4. The
    // result is the deepest level reached, not the number of brackets.
    EXPECT_EQ(RpcAnswer::nestingDepth(R"({"a":[1,{"b":[]}]})"), 4u);
    EXPECT_EQ(RpcAnswer::nestingDepth(R"({"a":"[[[[{{{"})"), 1u);
    // The outer object and the array in "b" make 2. If the escaped quote ended the string, the
    // three brackets after it would count and give 4.
    EXPECT_EQ(RpcAnswer::nestingDepth(R"({"a":"\"[[[","b":[]})"), 2u) << "an escaped quote does not end the string";
    // The four closers leave the level at 0 and the two openers raise it to 2. Openers that are
    // never closed count as well, so the text need not be balanced.
    EXPECT_EQ(RpcAnswer::nestingDepth("]]]][["), 2u) << "stray closers are not counted below zero";
}

} // namespace
} // namespace punto
