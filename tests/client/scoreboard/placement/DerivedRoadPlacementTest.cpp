#include "client/scoreboard/placement/BigEyePlacement.h"
#include "client/scoreboard/placement/CockroachPigPlacement.h"
#include "client/scoreboard/placement/ShoeLimits.h"
#include "client/scoreboard/placement/SmallRoadPlacement.h"
#include "tests/client/scoreboard/placement/GridCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace punto {
namespace {

// The code as one letter: R, B, x for any other code, _ for the empty one.
char codeLetter(const std::string& code)
{
    if (code == "R" || code == "B")
        return code.front();
    return code.empty() ? '_' : 'x';
}

std::string codeCells(const DerivedRoadPlacement& road) { return grid_cells::cellsText(road.grid(), codeLetter); }

struct DerivedCase {
    const char* name;
    std::vector<NullableText> codes;
    // Worked out by hand from the placement rules.
    const char* cells;
    int cellCount;
};

const DerivedCase derivedCases[] = {
    { "ColourChangeStartsAColumn", { "R", "R", "B", "B", "B" }, "0R 1R 6B 7B 8B", 18 },
    { "SeventhOfAColourTurnsRight", { "R", "R", "R", "R", "R", "R", "R" }, "0R 1R 2R 3R 4R 5R 11R", 18 },
    { "TailStaysWhenTheNextColumnStarts", { "R", "R", "R", "R", "R", "R", "R", "B", "B" },
        "0R 1R 2R 3R 4R 5R 6B 7B 11R", 18 },
    // The sixth blue finds the red tail below it and turns right along row 4; the next red
    // starts beside the turning cell.
    { "BlockedStreakTurnsRight", { "R", "R", "R", "R", "R", "R", "R", "B", "B", "B", "B", "B", "B", "R" },
        "0R 1R 2R 3R 4R 5R 6B 7B 8B 9B 10B 11R 12R 16B", 24 },
    { "UnknownCodeTakesACellAndIsAColourOfItsOwn", { "R", "X", "R" }, "0R 6x 12R", 24 },
    { "LowerCaseCodeIsUnknown", { "r", "R" }, "0x 6R", 18 },
    // The empty code (or a missing one) is "no colour yet": whatever follows continues it.
    { "MarkAfterAnEmptyCodeContinuesItsColumn", { "R", "", "B" }, "0R 6_ 7B", 18 },
    { "MissingCodeIsTheEmptyCode", { "R", std::nullopt, "B" }, "0R 6_ 7B", 18 },
};

template<typename Road>
class DerivedRoad : public ::testing::Test { };

using DerivedRoadTypes = ::testing::Types<BigEyePlacement, SmallRoadPlacement, CockroachPigPlacement>;
TYPED_TEST_SUITE(DerivedRoad, DerivedRoadTypes);

TYPED_TEST(DerivedRoad, PlacesEveryMarkInItsCell)
{
    for (const DerivedCase& derivedCase : derivedCases) {
        SCOPED_TRACE(derivedCase.name);
        TypeParam road;
        for (const NullableText& code : derivedCase.codes)
            EXPECT_TRUE(road.add(code).has_value());
        EXPECT_EQ(codeCells(road), derivedCase.cells);
        EXPECT_EQ(road.grid().cellCount(), derivedCase.cellCount);
    }
}

TYPED_TEST(DerivedRoad, ClearRemovesEveryCell)
{
    TypeParam road;
    for (const char* code : { "R", "R", "B", "R", "R", "R", "R", "R", "R", "R" })
        road.add(code);
    road.clear();
    EXPECT_EQ(road.grid().cellCount(), 0);
    EXPECT_EQ(road.lastColourCode(), "");
    EXPECT_EQ(road.anchor(), -1);

    // Had the last code survived, this blue would open a second column.
    EXPECT_EQ(road.add("B"), 0);
    EXPECT_EQ(road.grid().cellCount(), 6);
    EXPECT_EQ(codeCells(road), "0B");
}

TYPED_TEST(DerivedRoad, TakesNoMoreMarksThanAShoeHolds)
{
    TypeParam road;
    for (int mark = 0; mark < MaxResultsPerShoe; ++mark)
        ASSERT_TRUE(road.add(mark % 2 == 0 ? "R" : "B"));
    int cells = road.grid().cellCount();
    EXPECT_FALSE(road.add("R"));
    EXPECT_EQ(road.grid().markCount(), MaxResultsPerShoe);
    EXPECT_EQ(road.grid().cellCount(), cells);
}

TEST(DerivedRoads, EachReadsItsOwnListAndNextWinCode)
{
    BeadPlateDataModel roads;
    roads.BERList.emplace(1);
    roads.SRList.emplace(2);
    roads.CPList.emplace(3);
    EXPECT_EQ(BigEyePlacement::marksOf(roads)->size(), 1U);
    EXPECT_EQ(SmallRoadPlacement::marksOf(roads)->size(), 2U);
    EXPECT_EQ(CockroachPigPlacement::marksOf(roads)->size(), 3U);

    NextWin next { .BERR = "1", .SRR = "2", .CPR = "3" };
    EXPECT_EQ(BigEyePlacement::nextWinCodeOf(next), "1");
    EXPECT_EQ(SmallRoadPlacement::nextWinCodeOf(next), "2");
    EXPECT_EQ(CockroachPigPlacement::nextWinCodeOf(next), "3");
}

} // namespace
} // namespace punto
