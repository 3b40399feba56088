#include "server/table/roads/DerivedRoad.h"
#include "tests/server/table/roads/RoadSequence.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace punto::table {
namespace {

constexpr std::array kinds { DerivedRoadKind::BigEye, DerivedRoadKind::Small, DerivedRoadKind::CockroachPig };

// The marks of one road as letters, e.g. "RRB".
std::string marksOf(const DerivedRoad& road)
{
    std::string letters;
    for (RoadColour colour : road.marks())
        letters += colourCode(colour);
    return letters;
}

struct Roads {
    BigRoadColumns columns;
    std::array<DerivedRoad, 3> derived { DerivedRoad(DerivedRoadKind::BigEye), DerivedRoad(DerivedRoadKind::Small),
        DerivedRoad(DerivedRoadKind::CockroachPig) };

    void add(Winner winner)
    {
        std::optional<BigRoadPosition> placed = columns.add(winner);
        for (DerivedRoad& road : derived)
            road.follow(columns, placed);
    }
};

// Every expectation below was worked out by hand from the column lengths in the comment.
struct MarksCase {
    const char* name;
    const char* results;
    std::array<const char*, 3> marks; // big eye road, small road, cockroach pig
};

void PrintTo(const MarksCase& marksCase, std::ostream* out) { *out << marksCase.name; }

class DerivedRoadMarks : public ::testing::TestWithParam<MarksCase> { };

TEST_P(DerivedRoadMarks, FollowTheStandardRules)
{
    const MarksCase& marksCase = GetParam();
    Roads roads;
    for (const RoundResult& result : road_sequence::resultsOf(marksCase.results))
        roads.add(result.winner);
    for (std::size_t index = 0; index < kinds.size(); ++index)
        EXPECT_EQ(marksOf(roads.derived[index]), marksCase.marks[index]) << "road " << index + 1;
}

const MarksCase marksCases[] = {
    { "NothingYet", "BP", { "", "", "" } },
    { "OnlyTies", "TTTT", { "", "", "" } },
    // 1 1 1 1 1 1: every new column repeats the one before.
    { "ChopIsRed", "PBPBPB", { "RRRR", "RRR", "RR" } },
    // 1 2 3 4.
    { "Stairs", "BPPBBBPPPP", { "BBRBBRRB", "BRBRBR", "BRR" } },
    // 2 3 1 2 8: the long column meets its compared column's end once, then keeps repeating
    // its absence.
    { "DragonInTheFifthColumn", "BBPPPBPPBBBBBBBB", { "RBBBBBRBRRRRR", "BRBBRRRRRR", "RRRRBRRRR" } },
    { "TiesInterleavedChangeNothing", "TTBBTPPPTBPTPBBBTBBBBBT", { "RBBBBBRBRRRRR", "BRBBRRRRRR", "RRRRBRRRR" } },
    // 7 7 1: the second dragon reaches row 6 like the first (the client draws both with a
    // tail), so all of it is red and so is the next column.
    { "DragonTailsComparedByFullLength", "BBBBBBBPPPPPPPB", { "RRRRRRR", "", "" } },
    // 7 1 6 1: the small road compares the six-long column with the seven-long one.
    { "SevenAgainstSix", "BBBBBBBPBBBBBBP", { "BBRRRRB", "RRRRRB", "" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, DerivedRoadMarks, ::testing::ValuesIn(marksCases),
    [](const ::testing::TestParamInfo<MarksCase>& param) { return std::string(param.param.name); });

// The hand (counting ties, from 1) that gives each road its first mark; 0 for none.
struct FirstMarkCase {
    const char* name;
    const char* results;
    std::array<std::size_t, 3> firstMarkHand;
};

void PrintTo(const FirstMarkCase& firstCase, std::ostream* out) { *out << firstCase.name; }

class DerivedRoadFirstMark : public ::testing::TestWithParam<FirstMarkCase> { };

TEST_P(DerivedRoadFirstMark, ComesAtTheRoadsStartingCell)
{
    const FirstMarkCase& firstCase = GetParam();
    Roads roads;
    std::array<std::size_t, 3> firstMarkHand {};
    std::size_t hand = 0;
    for (const RoundResult& result : road_sequence::resultsOf(firstCase.results)) {
        ++hand;
        roads.add(result.winner);
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            if (firstMarkHand[index] == 0 && !roads.derived[index].marks().empty())
                firstMarkHand[index] = hand;
        }
    }
    EXPECT_EQ(firstMarkHand, firstCase.firstMarkHand);
}

const FirstMarkCase firstMarkCases[] = {
    // Columns of one: each road starts at the top of column 2, 3, 4 (from 0).
    { "TopOfTheNextColumn", "BPBPB", { 3, 4, 5 } },
    // Columns of two: each road starts at row 1 of column 1, 2, 3.
    { "SecondRowOfTheColumn", "BPPBBPPP", { 3, 5, 7 } },
    { "TiesDelayNothingButTheirOwnHand", "TTBTPTPBBT", { 7, 9, 0 } },
    { "ADragonFirstColumnDelaysTheBigEyeRoad", "BBBBBBBBPB", { 10, 0, 0 } },
};

INSTANTIATE_TEST_SUITE_P(Cases, DerivedRoadFirstMark, ::testing::ValuesIn(firstMarkCases),
    [](const ::testing::TestParamInfo<FirstMarkCase>& param) { return std::string(param.param.name); });

TEST(DerivedRoad, EntriesAreColumnsOfOneColour)
{
    Roads roads;
    for (const RoundResult& result : road_sequence::resultsOf("BBPPPBPPBBBBBBBB"))
        roads.add(result.winner);
    // Big eye road R B B B B B R B R R R R R.
    std::vector<BigEyeRoad> entries = roads.derived[0].entries();
    std::vector<std::string> columns;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index].Inx, static_cast<std::int32_t>(index + 1));
        ASSERT_TRUE(entries[index].ClrList.has_value());
        std::string column;
        for (const ColorData& mark : *entries[index].ClrList)
            column += mark.Clr.value_or("?");
        columns.push_back(column);
    }
    EXPECT_EQ(columns, (std::vector<std::string> { "R", "BBBBB", "R", "B", "RRRRR" }));
}

} // namespace
} // namespace punto::table
