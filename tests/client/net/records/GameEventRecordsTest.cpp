/*
 * Pins down how the bodies of game events are read into records and written from them. The typed
 * tests put each listed record through the same checks, filled and with its defaults, in both
 * output styles. The table then pairs single bodies with the exact record or error they lead to,
 * and the last tests fix the text of records that are sent. Reading goes through decoded, which
 * gives the full form of the record or a text starting with "error: ", so that one string
 * comparison covers both outcomes. These are comparisons of text, so a change to a member's name,
 * order or default shows up here.
 */
#include "client/net/records/GameEventRecords.h"
#include "tests/client/net/records/RecordSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto {
namespace {

using record_samples::decoded;

// ---- Every record: member list, both writers, both readers.

template<typename R>
class GameEventRecord : public ::testing::Test { };

using GameEventRecordTypes = ::testing::Types<PlayerData, BetModel, BetCoinList, BlankCardModel,
    CardTodistributModel, PlayerCardListModel, PlayerCardModel, CardModel, CardCountModel, HandIdModel,
    MsgModel, NewUserGameData, ClearBetResModel, EmojiSendModel, ChatMessageModel, ProfileTablePlayer,
    WinnerHighLight, PairWins, WinnerHigh, WiningList, Winner, LevelArrive, RankingModel>;
// Each type in the list gets its own copy of both typed tests below, so a new record is covered by
// adding it to GameEventRecordTypes. The type must have a RecordFields entry with a name, a
// default value, and a sample that record_samples can build.
TYPED_TEST_SUITE(GameEventRecord, GameEventRecordTypes);

// No value is passed in: the type alone selects the member list to check.
TYPED_TEST(GameEventRecord, MemberListIsConsistent) { record_samples::expectConsistentMemberList<TypeParam>(); }

// Goes from values to text and back first, then starts from text: an empty object, which must
// read, and three bodies that each record has to refuse.
TYPED_TEST(GameEventRecord, SurvivesBothWritersAndRejectsWhatIsNotAnObject)
{
    // The filled value finds a member that is lost on the way. With a default value such a loss
    // would stay hidden, because the missing member would read back as the same default.
    TypeParam filled = record_samples::sample<TypeParam>(1);
    record_samples::expectRoundTrip(filled, JsonStyle::wire());
    record_samples::expectRoundTrip(filled, JsonStyle::everyMember());
    // In many of these types a default record has members that hold none. A writer can leave such
    // a member out or write it as null, and both texts have to lead back to the same record.
    record_samples::expectRoundTrip(TypeParam {}, JsonStyle::wire());
    record_samples::expectRoundTrip(TypeParam {}, JsonStyle::everyMember());
    // An empty object is a valid body: a member missing from it keeps the record's default, so the
    // result equals the full form of a record that was never filled.
    EXPECT_EQ(decoded<TypeParam>("{}"), toJsonText(TypeParam {}, JsonStyle::everyMember()));

    // The errors start with the record's own name, so the expected texts are built from it instead
    // of being spelled out for each type.
    std::string name(RecordFields<TypeParam>::name);
    // These two bodies are well-formed JSON and are refused for the kind of their top value. A
    // list of records is read through std::vector of the record, as some rows of the table below
    // do.
    EXPECT_EQ(decoded<TypeParam>("[]"), "error: " + name + ": expected an object, got array");
    EXPECT_EQ(decoded<TypeParam>("\"text\""), "error: " + name + ": expected an object, got string");
    // The body has 5 bytes and positions count from 1, so the missing value is reported at byte 6,
    // the first one past the end.
    EXPECT_EQ(decoded<TypeParam>(R"({"a":)"), "error: " + name + ": malformed JSON text (an early end of input at byte 6)");
}

// ---- Decoding edge cases: a body and what it decodes to (the full form, nulls included).

struct DecodeCase {
    // Also used as the end of the test's name, so it must be unique in the table and consist of
    // letters, digits and underscores.
    const char* name;
    // One instantiation of decoded. The record type is hidden behind the common signature, so
    // single records and lists of them can share the table.
    std::string (*decode)(std::string_view);
    // Turned into a string_view up to its first zero byte, so a body that contains such a byte
    // cannot be written in this table.
    const char* body;
    // Either the full form, with members in the record's own order and none written as null, or
    // "error: " followed by the path to the member and the reason.
    const char* expected;
};

// Lets GoogleTest print the row's name in a failure instead of the raw bytes of the struct.
void PrintTo(const DecodeCase& decodeCase, std::ostream* out) { *out << decodeCase.name; }

class GameEventDecoding : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(GameEventDecoding, GivesTheExpectedRecord)
{
    const DecodeCase& decodeCase = GetParam();
    // The two sides are compared as text and not as JSON values, so the form of a number counts:
    // Amount 2 has to come out as 2.0, while FromUserPos 2.0 has to come out as 2.
    EXPECT_EQ(decodeCase.decode(decodeCase.body), decodeCase.expected);
}

// An enum reads from its name, its number or its number as text: "BANKER", 3 and "3" all give
// BANKER, and "pass" gives PASS. Null leaves a number, flag or enum at its default and makes a
// list empty, but turns a text into none even where the default is a text, so State goes from
// INACTIVE to null. Pos has 32 bits and refuses 3000000000, while Chips takes 9000000000. List
// places in errors count from 0, so BetAmountList[1] is "five"; bytes count from 1, so the x
// behind the HandId object is at byte 17.
const DecodeCase decodeCases[] = {
    { "PlayerDataWithoutPosKeepsItsDefaults", decoded<PlayerData>,
        R"({"ActorNr":3,"UserId":"u7","Name":"Mina","Chips":9000000000})",
        R"({"ActorNr":3,"ActorId":null,"UserId":"u7","Name":"Mina","Pos":-1,"PicUrl":null,"DefaultPic":null,)"
        R"("CountryFlag":null,"Chips":9000000000,"State":"INACTIVE","Type":"","IsBot":false,"IsSittingOut":false,)"
        R"("MemberType":"Member","IsReady":false})" },
    { "NullForANumberKeepsTheDefaultAndForATextGivesNone", decoded<PlayerData>,
        R"({"Pos":null,"State":null,"Type":null,"MemberType":null,"IsBot":null})",
        R"({"ActorNr":0,"ActorId":null,"UserId":null,"Name":null,"Pos":-1,"PicUrl":null,"DefaultPic":null,)"
        R"("CountryFlag":null,"Chips":0,"State":null,"Type":null,"IsBot":false,"IsSittingOut":false,)"
        R"("MemberType":"Member","IsReady":false})" },
    { "MemberTypeByNumber", decoded<PlayerData>, R"({"Pos":2,"MemberType":3,"IsReady":true,"Extra":[1]})",
        R"({"ActorNr":0,"ActorId":null,"UserId":null,"Name":null,"Pos":2,"PicUrl":null,"DefaultPic":null,)"
        R"("CountryFlag":null,"Chips":0,"State":"INACTIVE","Type":"","IsBot":false,"IsSittingOut":false,)"
        R"("MemberType":"Agent","IsReady":true})" },
    { "BetOnByName", decoded<BetModel>, R"({"Pos":1,"UserId":"u1","BetType":"BET","BetAmount":500,"BetOn":"BANKER"})",
        R"({"Pos":1,"UserId":"u1","BetType":"BET","BetAmount":500,"Chips":0,"BetOn":"BANKER","ScoreAfter":0,)"
        R"("TotalBetOnByMe":0,"TotalBetOn":0})" },
    { "BetOnByNumber", decoded<BetModel>, R"({"Pos":1,"UserId":"u1","BetType":1,"BetAmount":500,"BetOn":3})",
        R"({"Pos":1,"UserId":"u1","BetType":"BET","BetAmount":500,"Chips":0,"BetOn":"BANKER","ScoreAfter":0,)"
        R"("TotalBetOnByMe":0,"TotalBetOn":0})" },
    { "BetOnByNumberWrittenAsTextAndByNameInLowerCase", decoded<BetModel>, R"({"BetType":"pass","BetOn":"3"})",
        R"({"Pos":0,"UserId":null,"BetType":"PASS","BetAmount":0,"Chips":0,"BetOn":"BANKER","ScoreAfter":0,)"
        R"("TotalBetOnByMe":0,"TotalBetOn":0})" },
    { "BetResponseTotalsBeyond32Bits", decoded<BetModel>,
        R"({"BetOn":"PLAYERPAIR","Chips":-4294967296,"TotalBetOnByMe":4294967296,"TotalBetOn":9223372036854775807})",
        R"({"Pos":0,"UserId":null,"BetType":"NONE","BetAmount":0,"Chips":-4294967296,"BetOn":"PLAYERPAIR",)"
        R"("ScoreAfter":0,"TotalBetOnByMe":4294967296,"TotalBetOn":9223372036854775807})" },
    { "WinnerHighLightTieByName", decoded<WinnerHighLight>, R"({"Winner":"TIE","Amount":1250.5})",
        R"({"Winner":"TIE","Amount":1250.5})" },
    { "WinnerHighLightTieByNumber", decoded<WinnerHighLight>, R"({"Winner":2,"Amount":1250.5})",
        R"({"Winner":"TIE","Amount":1250.5})" },
    { "WinnerHighLightList", decoded<std::vector<WinnerHighLight>>, R"([{"Winner":1},{"Winner":"BANKERPAIR","Amount":2}])",
        R"([{"Winner":"PLAYER","Amount":0.0},{"Winner":"BANKERPAIR","Amount":2.0}])" },
    { "PairWinsMixesNamesAndNumbers", decoded<PairWins>, R"({"PairWinList":[0,"BANKERPAIR"]})",
        R"({"PairWinList":["PLAYERPAIR","BANKERPAIR"]})" },
    { "BetCoinListInButtonOrder", decoded<BetCoinList>, R"({"BetAmountList":[1000,100,500],"TimeForGameStart":15,"Round":7})",
        R"({"BetAmountList":[1000,100,500],"TimeForGameStart":15,"Round":7})" },
    { "BlankCardsInDealingOrder", decoded<BlankCardModel>,
        R"({"CardDistributeModel":[{"UserType":"PLAYER","Index":0},{"UserType":1,"Index":0,"Card":"XX"}]})",
        R"({"CardDistributeModel":[{"UserType":"PLAYER","Index":0,"Card":null},{"UserType":"BANKER","Index":0,"Card":"XX"}]})" },
    { "CardListMissingIsEmptyNotNone", decoded<PlayerCardListModel>, R"({"IsThirdCard":true})",
        R"({"IsDealtCard":false,"IsThirdCard":true,"CardList":[]})" },
    { "CardListNullIsEmptyToo", decoded<PlayerCardListModel>, R"({"CardList":null})",
        R"({"IsDealtCard":false,"IsThirdCard":false,"CardList":[]})" },
    { "HandWithoutCurrentCardsHasACurrentCardWithoutCard", decoded<PlayerCardModel>,
        R"({"UserType":"BANKER","Cards":[{"Index":0,"Card":"H7"},{"Index":1,"Card":"SK"}]})",
        R"({"UserType":"BANKER","Cards":[{"Index":0,"Card":"H7"},{"Index":1,"Card":"SK"}],"CurrentCards":{"Index":0,"Card":null}})" },
    { "NewCardNested", decoded<PlayerCardListModel>,
        R"({"IsDealtCard":true,"CardList":[{"UserType":2,"Cards":[{"Index":2,"Card":"D9"}],"CurrentCards":{"Index":2,"Card":"D9"}},{"UserType":"BANKER"}]})",
        R"({"IsDealtCard":true,"IsThirdCard":false,"CardList":[{"UserType":"PLAYER","Cards":[{"Index":2,"Card":"D9"}],)"
        R"("CurrentCards":{"Index":2,"Card":"D9"}},{"UserType":"BANKER","Cards":[],"CurrentCards":{"Index":0,"Card":null}}]})" },
    { "NewUserGameUpdateKeepsBetOrderAndCards", decoded<NewUserGameData>,
        R"({"PlayerBetList":[{"Pos":4,"BetOn":"TIE","Chips":100},{"Pos":1,"BetOn":0,"Chips":500}],)"
        R"("Cards":{"CardList":[{"UserType":"PLAYER","Cards":[{"Index":0,"Card":"CA"}]}]}})",
        R"({"PlayerBetList":[{"Pos":4,"UserId":null,"BetType":"NONE","BetAmount":0,"Chips":100,"BetOn":"TIE",)"
        R"("ScoreAfter":0,"TotalBetOnByMe":0,"TotalBetOn":0},{"Pos":1,"UserId":null,"BetType":"NONE",)"
        R"("BetAmount":0,"Chips":500,"BetOn":"PLAYERPAIR","ScoreAfter":0,"TotalBetOnByMe":0,"TotalBetOn":0}],)"
        R"("Cards":{"IsDealtCard":false,"IsThirdCard":false,"CardList":[{"UserType":"PLAYER",)"
        R"("Cards":[{"Index":0,"Card":"CA"}],"CurrentCards":{"Index":0,"Card":null}}]}})" },
    { "NewUserGameUpdateBeforeAnyCard", decoded<NewUserGameData>, R"({"PlayerBetList":[],"Cards":null})",
        R"({"PlayerBetList":[],"Cards":null})" },
    { "CardCountNatural", decoded<CardCountModel>, R"({"UserType":"PLAYER","Strength":9,"Taem":9,"HandType":"Natural"})",
        R"({"UserType":"PLAYER","Strength":9,"Taem":9,"HandType":"Natural"})" },
    { "FlashMessageInBothLanguages", decoded<MsgModel>, R"({"Msg":"Table closes soon","KoreMsg":"곧 테이블이 닫힙니다"})",
        R"({"Msg":"Table closes soon","MsgType":null,"KoreMsg":"곧 테이블이 닫힙니다"})" },
    { "WinnerListWithFractionalResults", decoded<WiningList>,
        R"({"WinnerList":[{"Pos":0,"WinChips":-250.5},{"Pos":3,"UserId":"u3","PotIndex":"1","WinChips":975}]})",
        R"({"WinnerList":[{"Pos":0,"UserId":null,"PotIndex":null,"WinChips":-250.5},)"
        R"({"Pos":3,"UserId":"u3","PotIndex":"1","WinChips":975.0}]})" },
    { "PlayerRankListStartsEmptyText", decoded<std::vector<LevelArrive>>, R"([{"Level":"5","LevelBonus":"5000"}])",
        R"([{"UserId":"","Level":"5","LevelBonus":"5000","LevelId":"","PreviousLevel":"","CurrentLevel":""}])" },
    { "RankingLiveStatusStartsEmptyText", decoded<std::vector<RankingModel>>, R"([{"Rank":"1","NickName":"Mina"}])",
        R"([{"Rank":"1","UserId":null,"Level":null,"NickName":"Mina","Accumulated":null,"LiveStatus":"",)"
        R"("WinRate":null,"ProfilePic":null}])" },
    { "PlayerDataListForEveryoneAtTheTable", decoded<std::vector<PlayerData>>, R"([{"Pos":0,"UserId":"a"},{"Pos":5,"IsBot":true}])",
        R"([{"ActorNr":0,"ActorId":null,"UserId":"a","Name":null,"Pos":0,"PicUrl":null,"DefaultPic":null,)"
        R"("CountryFlag":null,"Chips":0,"State":"INACTIVE","Type":"","IsBot":false,"IsSittingOut":false,)"
        R"("MemberType":"Member","IsReady":false},{"ActorNr":0,"ActorId":null,"UserId":null,"Name":null,"Pos":5,)"
        R"("PicUrl":null,"DefaultPic":null,"CountryFlag":null,"Chips":0,"State":"INACTIVE","Type":"","IsBot":true,)"
        R"("IsSittingOut":false,"MemberType":"Member","IsReady":false}])" },
    { "AWholeNumberWithAFractionIsStillAnInteger", decoded<EmojiSendModel>, R"({"FromUserPos":2.0,"Emoji":"smile"})",
        R"({"FromUserPos":2,"ToUserId":null,"Emoji":"smile"})" },

    // Errors name the record, the member and its place in lists.
    { "UnknownBetOnName", decoded<BetModel>, R"({"BetOn":"BANKR"})", R"(error: BetModel.BetOn: "BANKR" is not a BetOn)" },
    { "AmountAsText", decoded<BetModel>, R"({"BetAmount":"500"})",
        "error: BetModel.BetAmount: expected an integer, got string" },
    { "PositionOutOf32Bits", decoded<PlayerData>, R"({"Pos":3000000000})", "error: PlayerData.Pos: integer out of range" },
    { "ChipValueThatIsNotAnInteger", decoded<BetCoinList>, R"({"BetAmountList":[100,"five"]})",
        "error: BetCoinList.BetAmountList[1]: expected an integer, got string" },
    { "ErrorDeepInsideANestedList", decoded<NewUserGameData>,
        R"({"PlayerBetList":[{"BetOn":1},{"BetType":true}]})",
        "error: NewUserGameData.PlayerBetList[1].BetType: expected a BetType name or number, got boolean" },
    { "CardListThatIsNotAList", decoded<PlayerCardListModel>, R"({"CardList":{"UserType":1}})",
        "error: PlayerCardListModel.CardList: expected a list, got object" },
    { "ListBodyThatIsAnObject", decoded<std::vector<PlayerData>>, R"({"Pos":1})",
        "error: PlayerData list: expected a list, got object" },
    { "EmptyBody", decoded<MsgModel>, "", "error: MsgModel: malformed JSON text (an early end of input at byte 1)" },
    { "TrailingGarbage", decoded<HandIdModel>, R"({"HandId":"77"} x)",
        "error: HandIdModel: malformed JSON text (syntax error at byte 17)" },
    { "TextThatIsNotUtf8", decoded<ChatMessageModel>, "{\"Message\":\"\xff\"}",
        "error: ChatMessageModel: malformed JSON text (text that is not valid UTF-8 at byte 13)" },
};

// ValuesIn takes the number of rows from the array, so a new row needs no other change. Without
// the lambda the tests would be numbered, and their names would shift whenever a row is put in
// between.
INSTANTIATE_TEST_SUITE_P(Cases, GameEventDecoding, ::testing::ValuesIn(decodeCases),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

// ---- What the client sends.

TEST(GameEventRecords, SentBankerBetCarriesNamesAndTheChipValue)
{
    // Chips, ScoreAfter and the two totals are left at their defaults on purpose, to show that a
    // zero is still sent and only a member that holds none can be left out.
    BetModel bet;
    bet.Pos = 2;
    bet.UserId = "u1";
    bet.BetType = BetType::BET;
    bet.BetOn = BetOn::BANKER;
    bet.BetAmount = 500;
    // Both enums go out by name. Reading would accept BetOn as 3 too, but writing has this one
    // form.
    EXPECT_EQ(toJsonText(bet), R"({"Pos":2,"UserId":"u1","BetType":"BET","BetAmount":500,"Chips":0,"BetOn":"BANKER",)"
                               R"("ScoreAfter":0,"TotalBetOnByMe":0,"TotalBetOn":0})");
}

TEST(GameEventRecords, SentEmojiLeavesOutTheRecipientItDoesNotKnow)
{
    // ToUserId is left unset, so it still holds none when the record is written.
    EmojiSendModel emoji;
    emoji.FromUserPos = 4;
    emoji.Emoji = "laugh";
    // The default style drops a member that holds none together with its key, so the text has no
    // ToUserId at all.
    EXPECT_EQ(toJsonText(emoji), R"({"FromUserPos":4,"Emoji":"laugh"})");
    // The same record in the full style keeps the key and writes null, which is the form that the
    // expected texts of the table use.
    EXPECT_EQ(toJsonText(emoji, JsonStyle::everyMember()), R"({"FromUserPos":4,"ToUserId":null,"Emoji":"laugh"})");
}

TEST(GameEventRecords, CollectedLevelGoesBackAsItCame)
{
    // COLLECT_LEVEL sends the first PLAYER_RANK entry unchanged, members the client never reads
    // included.
    const char* body = R"([{"UserId":"u1","Level":"6","LevelBonus":"10000","LevelId":"L6","PreviousLevel":"5","CurrentLevel":"6"}])";
    // The body sets all six members to texts that differ from the default empty text, so a member
    // lost in reading or writing would change the result.
    auto ranks = fromJsonText<std::vector<LevelArrive>>(body);
    ASSERT_TRUE(ranks.ok()) << ranks.error();
    // Has to stop the test on failure, because front() on an empty vector is undefined.
    ASSERT_EQ(ranks.value().size(), 1u);
    // front() is the entry without its list, so the brackets are put back for the comparison. The
    // texts can match exactly because the body already names its members in the order in which the
    // record writes them.
    EXPECT_EQ("[" + toJsonText(ranks.value().front()) + "]", body);
}

} // namespace
} // namespace punto
