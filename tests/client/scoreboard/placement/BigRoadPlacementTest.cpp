#include "client/scoreboard/placement/BigRoadPlacement.h"
#include "client/scoreboard/placement/ShoeLimits.h"
#include "tests/client/scoreboard/placement/GridCells.h"

#include <gtest/gtest.h>

#include <string>

namespace punto {
namespace {

using grid_cells::resultsOf;
using grid_cells::sideCells;

BigRoadPlacement roadOf(std::string_view letters)
{
    BigRoadPlacement road;
    for (const CardWinCountModel& result : resultsOf(letters))
        EXPECT_TRUE(road.add(result).has_value());
    return road;
}

struct PlacementCase {
    const char* name;
    const char* results;
    // The occupied cells of the main grid, worked out by hand from the placement rules.
    const char* mainCells;
    // The grid's length after the last result; -1 where it was not worked out.
    int cellCount;
};

void PrintTo(const PlacementCase& placementCase, std::ostream* out) { *out << placementCase.name; }

class BigRoadMainGrid : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(BigRoadMainGrid, PlacesEveryMarkInItsCell)
{
    const PlacementCase& placementCase = GetParam();
    BigRoadPlacement road = roadOf(placementCase.results);
    EXPECT_EQ(sideCells(road.grid()), placementCase.mainCells);
    if (placementCase.cellCount >= 0) {
        EXPECT_EQ(road.grid().cellCount(), placementCase.cellCount);
    }
}

const PlacementCase placementCases[] = {
    { "SideChangeStartsAColumn", "BBPPP", "0B 1B 6P 7P 8P", 12 },
    { "TieStaysInTheColumn", "BTB", "0B 1T 2B", 6 },
    { "TiesAtTheStartDoNotOpenAColumn", "TB", "0T 1B", 6 },
    { "LongStreakTurnsRightAlongTheLastRow", "BBBBBBBB", "0B 1B 2B 3B 4B 5B 11B 17B", 24 },
    { "NextColumnStartsBesideTheTurn", "BBBBBBBBPP", "0B 1B 2B 3B 4B 5B 6P 7P 11B 17B", 24 },
    // The sixth Player finds the Banker tail below it and turns right at once, along row 4.
    { "BlockedStreakTurnsRight", "BBBBBBBPPPPPPP", "0B 1B 2B 3B 4B 5B 6P 7P 8P 9P 10P 11B 16P 22P", 30 },
    // Each streak is blocked one row higher than the last, until a tail runs along row 0 and the
    // last Banker has to skip two columns whose top cells that tail took.
    { "NestedTailsAndAColumnWithItsTopTaken", "BBBBBBBPPPPPPPBBBBBBPPPPPBBBBPPPB",
        "0B 1B 2B 3B 4B 5B 6P 7P 8P 9P 10P 11B 12B 13B 14B 15B 16P 18P 19P 20P 21B 22P 24B 25B 26P "
        "27B 30P 31B 32P 36P 37B 42P 48B",
        -1 },
    // A result of no side opens a column like a side change, and then counts as the last side:
    // the Banker after it continues its column.
    { "UnknownSideOpensAColumnAndIsContinued", "BNB", "0B 6N 7B", 12 },
};

INSTANTIATE_TEST_SUITE_P(Cases, BigRoadMainGrid, ::testing::ValuesIn(placementCases),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST(BigRoadPlacement, TailKeepsItsAnchorOnTheTurningCell)
{
    BigRoadPlacement road = roadOf("BBBBBBBB");
    EXPECT_EQ(road.anchor(), 5);
    EXPECT_EQ(road.direction(), StreakDirection::Right);
    EXPECT_EQ(road.streakLength(), 8);

    BigRoadPlacement withTie = roadOf("BTB");
    EXPECT_EQ(withTie.streakLength(), 3);
    EXPECT_EQ(withTie.lastSide(), UserType::BANKER);
}

TEST(BigRoadPlacement, ReturnsTheCellsOfTheNewMark)
{
    BigRoadPlacement road = roadOf("BBBBBBB");
    auto placed = road.add(resultsOf("P").front());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cell, 6);
    EXPECT_EQ(placed->top.cell, 6);
    EXPECT_EQ(placed->top.scroll, StripScroll::None);
}

TEST(BigRoadPlacement, CountsSidesPairsAndRounds)
{
    BigRoadPlacement road;
    CardWinCountModel bothPairs;
    bothPairs.UserType = UserType::BANKER;
    bothPairs.isPlayerPair = true;
    bothPairs.isBankerPair = true;
    road.add(bothPairs);
    for (const CardWinCountModel& result : resultsOf("PTN"))
        road.add(result);

    const ShoeCounters& counters = road.counters();
    EXPECT_EQ(counters.rounds(), 4);
    EXPECT_EQ(counters.valueOf(ShoeCounter::Banker), 1);
    EXPECT_EQ(counters.valueOf(ShoeCounter::Player), 1);
    EXPECT_EQ(counters.valueOf(ShoeCounter::Tie), 1);
    EXPECT_EQ(counters.valueOf(ShoeCounter::PlayerPair), 1);
    EXPECT_EQ(counters.valueOf(ShoeCounter::BankerPair), 1);
    const CardWinCountModel* mark = road.grid().markAt(0);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isPlayerPair && mark->isBankerPair);
}

TEST(BigRoadPlacement, ClearBlanksBothGridsAndStartsAgainAtCellZero)
{
    BigRoadPlacement road = roadOf("BBPPPTPBBBBBBBB");
    int mainCells = road.grid().cellCount();
    int topCells = road.topStrip().grid().cellCount();

    road.clear();
    EXPECT_EQ(road.grid().cellCount(), mainCells);
    EXPECT_EQ(road.grid().markCount(), 0);
    EXPECT_EQ(road.topStrip().grid().cellCount(), topCells);
    EXPECT_EQ(road.topStrip().grid().markCount(), 0);
    EXPECT_EQ(road.counters().rounds(), 0);
    EXPECT_EQ(road.lastSide(), UserType::NONE);

    // A Player right after a Banker streak would open a column if the last side survived.
    auto placed = road.add(resultsOf("P").front());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cell, 0);
    EXPECT_EQ(placed->top.cell, 0);
    EXPECT_EQ(road.grid().cellCount(), mainCells);
}

TEST(BigRoadPlacement, TakesNoMoreResultsThanAShoeHolds)
{
    BigRoadPlacement road;
    // The longest possible dragon tail: the costliest shape for the grid.
    CardWinCountModel banker = resultsOf("B").front();
    for (int result = 0; result < MaxResultsPerShoe; ++result)
        ASSERT_TRUE(road.add(banker));
    EXPECT_FALSE(road.add(banker));
    EXPECT_EQ(road.grid().markCount(), MaxResultsPerShoe);
    EXPECT_EQ(road.counters().rounds(), MaxResultsPerShoe);
    // The tail ran along row 5 all the way.
    EXPECT_NE(road.grid().markAt(5 + 6 * (MaxResultsPerShoe - 6)), nullptr);
}

struct TopStripCase {
    const char* name;
    const char* results;
    const char* topCells;
};

void PrintTo(const TopStripCase& stripCase, std::ostream* out) { *out << stripCase.name; }

class BigRoadTopStripCells : public ::testing::TestWithParam<TopStripCase> { };

TEST_P(BigRoadTopStripCells, PlacesEveryMarkInItsCell)
{
    const TopStripCase& stripCase = GetParam();
    BigRoadPlacement road = roadOf(stripCase.results);
    EXPECT_EQ(sideCells(road.topStrip().grid()), stripCase.topCells);
}

const TopStripCase topStripCases[] = {
    { "SameAsMainGridForSideChanges", "BBPPP", "0B 1B 6P 7P 8P" },
    // Unlike the main grid, the first side after leading ties opens a column.
    { "SideAfterLeadingTiesOpensAColumn", "TB", "0T 6B" },
    { "LongStreakTurnsRight", "BBBBBBBBPP", "0B 1B 2B 3B 4B 5B 6P 7P 11B 17B" },
    { "UnknownSideOpensAColumnAndSoDoesTheNextSide", "BNB", "0B 6N 12B" },
    // Nine one-mark columns fill the strip; the tenth drops the first and takes column 9's
    // place, so the first Banker is gone and the last Player sits in column 8.
    { "TenthColumnScrollsTheFirstOut", "BPBPBPBPBP", "0P 6B 12P 18B 24P 30B 36P 42B 48P" },
    { "EveryFurtherColumnScrollsOnce", "BPBPBPBPBPBB", "0B 6P 12B 18P 24B 30P 36B 42P 48B 49B" },
    // A tail along row 5 runs off the strip's right edge: the strip scrolls with every mark and
    // the tail stays in row 5, over all nine columns.
    { "TailLongerThanTheStripStaysOnItsRow", "BBBBBBBBBBBBBBBBB", "5B 11B 17B 23B 29B 35B 41B 47B 53B" },
};

INSTANTIATE_TEST_SUITE_P(Cases, BigRoadTopStripCells, ::testing::ValuesIn(topStripCases),
    [](const ::testing::TestParamInfo<TopStripCase>& param) { return std::string(param.param.name); });

TEST(BigRoadTopStrip, ScrollIsReportedAndNoMarkPassesTheNinthColumn)
{
    BigRoadPlacement road = roadOf("BPBPBPBPB");
    EXPECT_EQ(grid_cells::lastMarkedColumn(road.topStrip().grid()), 8);
    auto placed = road.add(resultsOf("P").front());
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cell, 54);
    EXPECT_EQ(placed->top.cell, 48);
    EXPECT_EQ(placed->top.scroll, StripScroll::OneColumnLeft);
    EXPECT_EQ(grid_cells::lastMarkedColumn(road.topStrip().grid()), 8);
    EXPECT_EQ(road.grid().markCount(), 10);
    EXPECT_EQ(road.topStrip().grid().markCount(), 9);
}

} // namespace
} // namespace punto
