/*
 * Feeds text shoes to runRoads through string streams and pins its exit code, its JSON output and
 * its error text exactly. runOn does the run and hands back a CommandRun, which the tests compare
 * field by field. Good input must give code 0; a bad token must give code 2, a message and no
 * output. The bad inputs sit in a table that drives one parameterized test.
 */
#include "server/table/dealer/RoadsCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace punto::dealer {
namespace {

struct CommandRun {
    int code = 0;
    std::string out;
    std::string err;
};

CommandRun runOn(const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run;
    run.code = runRoads(in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(RoadsCommand, PrintsTheJoinerAndLastBodies)
{
    // Columns 1 1 1 (the tie takes no place): the last Banker gives the big eye road its first
    // mark, red; the small road and the cockroach pig have not started, so "last" leaves them
    // out. Next: a Player opens column 3 (red, red, none), a Banker lengthens column 2 (blue,
    // blue, none).
    CommandRun run = runOn("B7 Pp\n\tT  Bpb\n");
    // A token without a digit reports "No" as "0", as "Pp" does, while "B7" keeps its 7. In "Bpb"
    // the p sets IsPP and the b sets IsBP. Spaces, tabs and newlines all separate tokens.
    const std::string beads = R"("BPMList":[)"
                              R"({"Inx":1,"WDList":[{"Type":"B","No":"7","Clr":"R","IsBP":false,"IsPP":false,"WUList":[]}]},)"
                              R"({"Inx":2,"WDList":[{"Type":"P","No":"0","Clr":"B","IsBP":false,"IsPP":true,"WUList":[]}]},)"
                              R"({"Inx":3,"WDList":[{"Type":"T","No":"0","Clr":"G","IsBP":false,"IsPP":false,"WUList":[]}]},)"
                              R"({"Inx":4,"WDList":[{"Type":"B","No":"0","Clr":"R","IsBP":true,"IsPP":true,"WUList":[]}]}])";
    const std::string bigEye = R"("BERList":[{"Inx":1,"ClrList":[{"Clr":"R"}]}])";
    const std::string next = R"("PWin":{"BERR":"R","SRR":"R"},"BWin":{"BERR":"B","SRR":"B"})";
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The joiner body keeps its empty SRList and CPList, unlike the last body.
    EXPECT_EQ(run.out,
        R"({"joiner":{"BeadPlateDataModel":{)" + beads + "," + bigEye + R"(,"SRList":[],"CPList":[],)" + next
            + R"(}},"last":{"BeadPlateDataModel":{)" + beads + "," + bigEye + "," + next + "}}}\n");
}

TEST(RoadsCommand, NoResultsGiveAnEmptyShoeAndNoLastBody)
{
    CommandRun run = runOn(" \n ");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
        R"({"joiner":{"BeadPlateDataModel":{"BPMList":[],"BERList":[],"SRList":[],"CPList":[],"PWin":{},"BWin":{}}},"last":null})"
        "\n");
}

// quotedToken includes the quotation marks, since it is pasted into the expected message as it
// stands.
struct BadCase {
    const char* name;
    const char* input;
    const char* quotedToken;
    const char* position;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCase's namespace;
// failures then show the case name.
void PrintTo(const BadCase& badCase, std::ostream* out) { *out << badCase.name; }

class RoadsCommandBadInput : public ::testing::TestWithParam<BadCase> { };

TEST_P(RoadsCommandBadInput, NamesTheTokenAndPrintsNothing)
{
    const BadCase& badCase = GetParam();
    CommandRun run = runOn(badCase.input);
    EXPECT_EQ(run.code, 2);
    // Holds even when valid results come before the bad one, so nothing may be written until the
    // whole input has parsed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
        std::string("roads: bad result ") + badCase.quotedToken + " at position " + badCase.position
            + ": expected P, B or T, then an optional total digit, then p and/or b\n");
}

// Positions count tokens from 1, not characters: in "B X P" the X is at 2.
const BadCase badCases[] = {
    { "UnknownSide", "B X P", R"("X")", "2" },
    { "LowerCaseSide", "b", R"("b")", "1" },
    { "PairTwice", "B P Bpp", R"("Bpp")", "3" },
    { "TwoDigits", "B10", R"("B10")", "1" },
    { "DigitAfterThePairs", "T Pb7", R"("Pb7")", "2" },
    { "UnknownFlag", "B Tq", R"("Tq")", "2" },
    { "AfterALongValidRun", "B B B B B B B B B B B9bp ?", R"("?")", "12" },
    { "LongTokenIsCut", "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP", R"("PPPPPPPPPPPPPPPPPPPPPPPP...")", "1" },
};

// GoogleTest needs these names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RoadsCommandBadInput, ::testing::ValuesIn(badCases),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace punto::dealer
