/*
 * Feeds winners to BigRoadColumns and checks how streaks become columns. The parameterized cases
 * compare the finished column lengths, while the last test asks positionOf before each add and
 * expects both to agree, ties included. That test also covers the state before the first result
 * and after clear.
 */
#include "server/table/roads/BigRoadColumns.h"
#include "tests/server/table/roads/RoadSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto::table {
namespace {

struct ColumnsCase {
    const char* name;
    const char* results;
    // Column 0 first. For "BTBTTPTP" the ties drop out, leaving BB and PP, hence 2 and 2.
    std::vector<std::size_t> lengths;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes.
void PrintTo(const ColumnsCase& columnsCase, std::ostream* out) { *out << columnsCase.name; }

class BigRoadColumnsCases : public ::testing::TestWithParam<ColumnsCase> { };

TEST_P(BigRoadColumnsCases, GiveTheStreakLengths)
{
    const ColumnsCase& columnsCase = GetParam();
    BigRoadColumns columns;
    for (const RoundResult& result : road_sequence::resultsOf(columnsCase.results))
        columns.add(result.winner);
    std::vector<std::size_t> lengths;
    for (std::size_t column = 0; column < columns.columnCount(); ++column)
        lengths.push_back(columns.lengthOf(column));
    EXPECT_EQ(lengths, columnsCase.lengths);
}

const ColumnsCase columnsCases[] = {
    { "Empty", "", {} },
    { "OnlyTies", "TTT", {} },
    { "TiesBeforeTheFirstResultOpenNoColumn", "TTBB", { 2 } },
    { "TiesNeitherBreakNorLengthenAStreak", "BTBTTPTP", { 2, 2 } },
    { "ChangeOfSideAfterATie", "BTP", { 1, 1 } },
    // Past six rows the client's grid turns right; the column keeps counting.
    { "DragonIsOneColumn", "PBBBBBBBBTBP", { 1, 9, 1 } },
};

INSTANTIATE_TEST_SUITE_P(Cases, BigRoadColumnsCases, ::testing::ValuesIn(columnsCases),
    [](const ::testing::TestParamInfo<ColumnsCase>& param) { return std::string(param.param.name); });

TEST(BigRoadColumns, PositionOfMatchesWhereAddPutsTheResult)
{
    BigRoadColumns columns;
    EXPECT_EQ(columns.positionOf(Winner::Tie), std::nullopt);
    EXPECT_EQ(columns.positionOf(Winner::Player), (BigRoadPosition { 0, 0 }));
    // The position must be asked for before add changes the columns. Positions are column then
    // row: BBTPB gives (0,0), (0,1), none for the tie, (1,0) and (2,0). Another Banker would then
    // go to (2,1), and a Player would open column 3.
    for (const RoundResult& result : road_sequence::resultsOf("BBTPB")) {
        std::optional<BigRoadPosition> expected = columns.positionOf(result.winner);
        EXPECT_EQ(columns.add(result.winner), expected);
    }
    EXPECT_EQ(columns.positionOf(Winner::Banker), (BigRoadPosition { 2, 1 }));
    EXPECT_EQ(columns.positionOf(Winner::Player), (BigRoadPosition { 3, 0 }));
    columns.clear();
    EXPECT_EQ(columns.columnCount(), 0U);
    EXPECT_EQ(columns.positionOf(Winner::Banker), (BigRoadPosition { 0, 0 }));
}

} // namespace
} // namespace punto::table
