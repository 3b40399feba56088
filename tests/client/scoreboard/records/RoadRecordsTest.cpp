/*
 * Checks the JSON form of the road records, from a whole bead plate body down to a single mark.
 * The typed tests put each record type in the list through the same member list and round trip
 * checks. The table-driven test then decodes sample bodies and compares text: either the record
 * written again with every member, or an error line naming the path to the bad value. As both
 * outcomes are strings, one comparison covers success and failure.
 */
#include "client/scoreboard/records/BeadPlateData.h"
#include "client/scoreboard/records/CardWinCountModel.h"
#include "tests/client/net/records/RecordSamples.h"

#include <gtest/gtest.h>

#include <string>

namespace punto {
namespace {

using record_samples::decoded;

// Holds no state; it only lets the typed tests run once for each type in RoadRecordTypes. A record
// added to that list gets all of these checks.
template<typename R>
class RoadRecord : public ::testing::Test { };

using RoadRecordTypes = ::testing::Types<BeadPlateData, BeadPlateDataModel, BeadPlateModel, BigEyeRoad, ColorData,
    NextWin, WinnerData, CardWinCountModel>;
TYPED_TEST_SUITE(RoadRecord, RoadRecordTypes);

TYPED_TEST(RoadRecord, MemberListIsConsistent) { record_samples::expectConsistentMemberList<TypeParam>(); }

TYPED_TEST(RoadRecord, FilledAndNewRecordsSurviveBothWriters)
{
    TypeParam filled = record_samples::sample<TypeParam>(3);
    record_samples::expectRoundTrip(filled, JsonStyle::wire());
    record_samples::expectRoundTrip(filled, JsonStyle::everyMember());
    // A new record is tried as well as a filled one, since its unset members take a different path
    // through the writer and reader.
    record_samples::expectRoundTrip(TypeParam {}, JsonStyle::wire());
    // An empty object must decode without error to the same values as a newly built record, so a
    // member left out of a body keeps its default.
    EXPECT_EQ(decoded<TypeParam>("{}"), toJsonText(TypeParam {}, JsonStyle::everyMember()));
}

struct DecodeCase {
    const char* name;
    // A plain function pointer lets one table hold rows for different record types, each naming
    // its own decoded instance.
    std::string (*decode)(std::string_view);
    const char* body;
    const char* expected;
};

void PrintTo(const DecodeCase& decodeCase, std::ostream* out) { *out << decodeCase.name; }

class RoadDecoding : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(RoadDecoding, GivesTheExpectedRecord)
{
    const DecodeCase& decodeCase = GetParam();
    EXPECT_EQ(decodeCase.decode(decodeCase.body), decodeCase.expected);
}

// Missing lists and records come back as null while an empty list stays [], a missing Inx reads 0
// and a missing flag false. Unknown members such as "Other" are ignored. Error paths start at the
// decoded type and count list items from 0. Byte positions count from 1: the malformed body is 34
// bytes long, so its early end is reported at byte 35.
const DecodeCase decodeCases[] = {
    { "EveryMemberMayBeMissing", decoded<BeadPlateData>, R"({"BeadPlateDataModel":{}})",
        R"({"BeadPlateDataModel":{"BPMList":null,"BERList":null,"SRList":null,"CPList":null,"PWin":null,"BWin":null}})" },
    { "NoModelAtAll", decoded<BeadPlateData>, R"({"Other":1})", R"({"BeadPlateDataModel":null})" },
    { "RoundEndedWithEveryRoad", decoded<BeadPlateData>,
        R"({"BeadPlateDataModel":{"BPMList":[{"Inx":0,"WDList":[{"Type":"B","No":"1","Clr":"R","IsBP":true,"WUList":["u1"]}]},)"
        R"({"Inx":1,"WDList":[{"Type":"T","No":"2","IsPP":true},{"Type":"P","No":"3"}]}],)"
        R"("BERList":[{"Inx":0,"ClrList":[{"Clr":"R"},{"Clr":"B"}]}],"SRList":[],"CPList":[{"ClrList":[]}],)"
        R"("PWin":{"BERR":"R","SRR":"B","CPR":"R"},"BWin":{"BERR":"B"}}})",
        R"({"BeadPlateDataModel":{"BPMList":[{"Inx":0,"WDList":[{"Type":"B","No":"1","Clr":"R","IsBP":true,"IsPP":false,)"
        R"("WUList":["u1"]}]},{"Inx":1,"WDList":[{"Type":"T","No":"2","Clr":null,"IsBP":false,"IsPP":true,"WUList":null},)"
        R"({"Type":"P","No":"3","Clr":null,"IsBP":false,"IsPP":false,"WUList":null}]}],)"
        R"("BERList":[{"Inx":0,"ClrList":[{"Clr":"R"},{"Clr":"B"}]}],"SRList":[],"CPList":[{"Inx":0,"ClrList":[]}],)"
        R"("PWin":{"BERR":"R","SRR":"B","CPR":"R"},"BWin":{"BERR":"B","SRR":null,"CPR":null}}})" },
    { "OnlyNextWinColours", decoded<BeadPlateDataModel>, R"({"PWin":{"BERR":"R","SRR":"R","CPR":"B"},"BWin":{"BERR":"B","SRR":"B","CPR":"R"}})",
        R"({"BPMList":null,"BERList":null,"SRList":null,"CPList":null,"PWin":{"BERR":"R","SRR":"R","CPR":"B"},)"
        R"("BWin":{"BERR":"B","SRR":"B","CPR":"R"}})" },
    { "ResultWithNullsInsideItsUserList", decoded<WinnerData>, R"({"Type":"P","WUList":["a",null]})",
        R"({"Type":"P","No":null,"Clr":null,"IsBP":false,"IsPP":false,"WUList":["a",null]})" },
    { "MarkNumberAsANumberIsAnError", decoded<WinnerData>, R"({"No":12})", "error: WinnerData.No: expected a text, got number" },
    { "ColourListThatIsNotAList", decoded<BeadPlateDataModel>, R"({"SRList":[{"ClrList":"R"}]})",
        "error: BeadPlateDataModel.SRList[0].ClrList: expected a list, got string" },
    { "PairFlagAsText", decoded<BeadPlateData>, R"({"BeadPlateDataModel":{"BPMList":[{"WDList":[{"IsPP":"true"}]}]}})",
        "error: BeadPlateData.BeadPlateDataModel.BPMList[0].WDList[0].IsPP: expected a boolean, got string" },
    { "MalformedBody", decoded<BeadPlateData>, R"({"BeadPlateDataModel":{"BPMList":[)",
        "error: BeadPlateData: malformed JSON text (an early end of input at byte 35)" },
};

INSTANTIATE_TEST_SUITE_P(Cases, RoadDecoding, ::testing::ValuesIn(decodeCases),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace punto
