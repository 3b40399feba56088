/*
 * Feeds road records to the scoreboard in its two ways, newest round only or whole shoe at once,
 * and checks where the marks land on the bead plate, the big road and the three derived roads.
 * Small helpers build the records, and grids are compared as text such as "0B 6P", a cell number
 * with its letter. Malformed records must still be placed as far as possible, with their problems
 * counted and logged once. The last test plays a shoe from the server's road code through both
 * ways and expects equal roads.
 */
#include "client/scoreboard/placement/ScoreboardPlacement.h"
#include "server/table/roads/RoadBook.h"
#include "tests/client/net/LogCapture.h"
#include "tests/client/scoreboard/placement/GridCells.h"
#include "tests/server/table/roads/RoadSequence.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace punto {
namespace {

using grid_cells::sideCells;

// The type may be null, which one of the bad records uses for a result that names no side. The
// number is text too; for a tie it ends up as the count of the mark.
WinnerData winner(const char* type, const char* number = "0")
{
    WinnerData data;
    data.Type = type;
    data.No = number;
    return data;
}

// The list is set even when it has no winners, so entryOf({}) is an entry with an empty list,
// while a bare BeadPlateModel has none. The bad records use both.
BeadPlateModel entryOf(std::vector<WinnerData> winners)
{
    BeadPlateModel entry;
    entry.WDList = std::move(winners);
    return entry;
}

// As with entryOf, the colour list is present even for no codes, unlike in a default BigEyeRoad.
BigEyeRoad colours(std::vector<const char*> codes)
{
    BigEyeRoad entry;
    auto& list = entry.ClrList.emplace();
    for (const char* code : codes)
        list.push_back(ColorData { code });
    return entry;
}

std::string colourCells(const DerivedRoadPlacement& road)
{
    // An unknown code shows its own first character, so a "G" in cell 6 reads "6G".
    return grid_cells::cellsText(road.grid(), [](const std::string& code) { return code.empty() ? '_' : code.front(); });
}

// The default logger writes into a capture for the test's lifetime.
class ScoreboardLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default logger is global to the process, so the old one is kept and put back in
        // TearDown; otherwise later tests would go on writing into this capture.
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", capture_));
    }
    void TearDown() override { spdlog::set_default_logger(previous_); }

    std::shared_ptr<testing::LogCapture> capture_ = std::make_shared<testing::LogCapture>();

private:
    std::shared_ptr<spdlog::logger> previous_;
};

TEST(ScoreboardPlacement, NewestRoundDrawsOnlyTheLastElementOfEachList)
{
    BeadPlateDataModel roads;
    // The newest entry holds two winners, and only the last of them, the tie with 5, may be drawn.
    // Drawing the whole entry would put a Player in cell 0 and the tie in cell 1; drawing the
    // earlier entries too would start with a Banker.
    roads.BPMList = std::vector { entryOf({ winner("B") }), entryOf({ winner("B") }),
        entryOf({ winner("P"), winner("T", "5") }) };
    roads.BERList = std::vector { colours({ "R", "R" }), colours({ "B" }) };
    roads.SRList = std::vector { colours({ "R" }) };

    ScoreboardPlacement scoreboard;
    EXPECT_FALSE(scoreboard.addNewestRound(roads, "3").any());

    EXPECT_EQ(sideCells(scoreboard.bigRoad().grid()), "0T");
    EXPECT_EQ(scoreboard.bigRoad().grid().markAt(0)->count, 5);
    EXPECT_EQ(scoreboard.beadPlate().filledSlotCount(), 1);
    ASSERT_TRUE(scoreboard.beadPlate().slot(3));
    EXPECT_EQ(scoreboard.beadPlate().slot(3)->UserType, UserType::TIE);
    EXPECT_EQ(colourCells(scoreboard.bigEye()), "0B");
    EXPECT_EQ(colourCells(scoreboard.smallRoad()), "0R");
    // The record has no list for this road at all, which is normal for a newest round: no mark is
    // placed and no problem is reported.
    EXPECT_EQ(scoreboard.cockroachPig().grid().markCount(), 0);
    EXPECT_FALSE(scoreboard.playerWin());
}

TEST(ScoreboardPlacement, NextWinAloneRecoloursAndAddsNoMarks)
{
    BeadPlateDataModel roads;
    roads.PWin = NextWin { .BERR = "R", .SRR = "B", .CPR = "" };
    // The three codes fill the colours in the order big eye, small road, cockroach pig, so B, R, R
    // becomes blue, red, red.
    roads.BWin = NextWin { .BERR = "B", .SRR = "R", .CPR = "R" };
    ScoreboardPlacement scoreboard;
    EXPECT_FALSE(scoreboard.addNewestRound(roads, "1").any());

    ASSERT_TRUE(scoreboard.playerWin() && scoreboard.bankerWin());
    EXPECT_EQ(*scoreboard.playerWin(), (NextWinColours { mark_colours::Red, mark_colours::Blue, mark_colours::Blue }));
    EXPECT_EQ(*scoreboard.bankerWin(), (NextWinColours { mark_colours::Blue, mark_colours::Red, mark_colours::Red }));
    EXPECT_EQ(scoreboard.bigRoad().grid().markCount(), 0);
    EXPECT_EQ(scoreboard.beadPlate().filledSlotCount(), 0);

    // Neither a record without them nor the round reset takes them away.
    scoreboard.addNewestRound(BeadPlateDataModel {}, "2");
    // Clearing takes away marks, not the forecast colours; those stay until a record brings new
    // ones.
    scoreboard.clear();
    EXPECT_TRUE(scoreboard.playerWin() && scoreboard.bankerWin());
}

TEST(ScoreboardPlacement, WholeShoeNumbersTheRoundsAcrossEntries)
{
    BeadPlateDataModel roads;
    // Rounds are numbered through the entries: the first holds rounds 1 to 3, the second 4 and 5,
    // so the next round is 6. On the big road the tie stays under the two Bankers in cell 2, and
    // the Player opens the next column at cell 6.
    roads.BPMList = std::vector { entryOf({ winner("B"), winner("B"), winner("T") }), entryOf({ winner("P"), winner("P") }) };
    roads.CPList = std::vector { colours({ "R", "R" }), colours({ "B" }) };
    roads.PWin = NextWin { .BERR = "R" };

    ScoreboardPlacement scoreboard;
    ScoreboardPlacement::WholeShoe shoe = scoreboard.addWholeShoe(roads);
    EXPECT_EQ(shoe.nextRound, 6);
    EXPECT_FALSE(shoe.problems.any());
    for (int round = 1; round <= 5; ++round)
        EXPECT_TRUE(scoreboard.beadPlate().slot(round)) << round;
    EXPECT_EQ(scoreboard.beadPlate().slot(3)->UserType, UserType::TIE);
    EXPECT_EQ(sideCells(scoreboard.bigRoad().grid()), "0B 1B 2T 6P 7P");
    EXPECT_EQ(colourCells(scoreboard.cockroachPig()), "0R 1R 6B");
    // The record does carry a next-win code for the Player, but placing a whole shoe does not take
    // it over.
    EXPECT_FALSE(scoreboard.playerWin());

    ScoreboardPlacement withoutResults;
    // Without results there is no next round to name, so the answer is empty and not round 1.
    EXPECT_EQ(withoutResults.addWholeShoe(BeadPlateDataModel {}).nextRound, std::nullopt);
}

TEST(ScoreboardPlacement, ClearEmptiesEveryRoad)
{
    BeadPlateDataModel roads;
    roads.BPMList = std::vector { entryOf({ winner("B"), winner("P") }) };
    roads.BERList = std::vector { colours({ "R" }) };
    roads.SRList = std::vector { colours({ "R" }) };
    roads.CPList = std::vector { colours({ "R" }) };
    ScoreboardPlacement scoreboard;
    // The shoe puts at least one mark on each of the five roads, so every zero below is the work
    // of clear.
    scoreboard.addWholeShoe(roads);
    scoreboard.clear();
    EXPECT_EQ(scoreboard.beadPlate().filledSlotCount(), 0);
    EXPECT_EQ(scoreboard.bigRoad().grid().markCount(), 0);
    EXPECT_EQ(scoreboard.bigRoad().counters().rounds(), 0);
    EXPECT_EQ(scoreboard.bigEye().grid().cellCount(), 0);
    EXPECT_EQ(scoreboard.smallRoad().grid().cellCount(), 0);
    EXPECT_EQ(scoreboard.cockroachPig().grid().cellCount(), 0);
}

struct BadRecordCase {
    const char* name;
    // A captureless lambda converts to this plain function pointer, so each case builds its record
    // only when its test runs.
    BeadPlateDataModel (*record)();
    // Applied as a whole shoe, or else as the newest round with round text "1".
    bool wholeShoe;
    // The whole struct is compared, so a problem that a case does not name must not be reported
    // either.
    RoadRecordProblems problems;
    // What still got placed.
    const char* bigRoadCells;
    // Null in either cell text means that this grid is not compared; an empty text means it must
    // hold no marks.
    const char* bigEyeCells;
};

void PrintTo(const BadRecordCase& badCase, std::ostream* out) { *out << badCase.name; }

const BadRecordCase badRecordCases[] = {
    { "UnknownSidesAreDrawnTransparent",
        [] {
            BeadPlateDataModel roads;
            // The lower-case letter and the null type both count as unknown. The first opens a
            // column at cell 6, the second continues it at 7, and the Banker after them goes on in
            // the same column at 8.
            roads.BPMList = std::vector { entryOf({ winner("B"), winner("b"), winner(nullptr), winner("B") }) };
            return roads;
        },
        true, { .unknownSides = 2 }, "0B 6N 7N 8B", "" },
    { "UnknownColoursKeepTheirCells",
        [] {
            BeadPlateDataModel roads;
            // G is counted as unknown but still acts as a colour of its own: it opens the column
            // at cell 6, and the red after it opens another at 12.
            roads.BERList = std::vector { colours({ "R", "G" }), colours({ "R" }) };
            return roads;
        },
        true, { .unknownColours = 1 }, "", "0R 6G 12R" },
    { "EntriesWithoutListsAreSkippedAndTheRestPlaced",
        [] {
            BeadPlateDataModel roads;
            // The second entry has no list and the third an empty one; both count as entries
            // without results. The Player still lands beside the Banker at cell 6, as if the two
            // were not there.
            roads.BPMList = std::vector { entryOf({ winner("B") }), BeadPlateModel {}, entryOf({}), entryOf({ winner("P") }) };
            roads.BERList = std::vector { BigEyeRoad {}, colours({}), colours({ "B" }) };
            return roads;
        },
        true, { .entriesWithoutResults = 2, .entriesWithoutColours = 2 }, "0B 6P", "0B" },
    { "NewestEntriesWithoutListsAreSkipped",
        [] {
            BeadPlateDataModel roads;
            // The last entry has no list, and the scoreboard does not fall back on the Banker
            // before it, so the big road stays empty. The big eye road behaves the same way.
            roads.BPMList = std::vector { entryOf({ winner("B") }), BeadPlateModel {} };
            roads.BERList = std::vector { colours({ "R" }), BigEyeRoad {} };
            roads.SRList = std::vector { colours({ "B" }) };
            return roads;
        },
        false, { .entriesWithoutResults = 1, .entriesWithoutColours = 1 }, "", "" },
    { "ResultsBeyondOneShoeAreLeftOff",
        [] {
            BeadPlateDataModel roads;
            // The excess of all roads goes into one sum: 20 results too many and one colour too
            // many make 21.
            roads.BPMList = std::vector<BeadPlateModel>(MaxResultsPerShoe + 20, entryOf({ winner("T") }));
            roads.BERList = std::vector<BigEyeRoad>(MaxResultsPerShoe + 1, colours({ "R" }));
            return roads;
        },
        true, { .beyondShoe = 21 }, nullptr, nullptr },
};

// ScoreboardLog already derives from the test base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ScoreboardBadRecord : public ScoreboardLog, public ::testing::WithParamInterface<BadRecordCase> { };

TEST_P(ScoreboardBadRecord, IsPlacedAsFarAsItGoesAndLoggedOnce)
{
    const BadRecordCase& badCase = GetParam();
    ScoreboardPlacement scoreboard;
    BeadPlateDataModel roads = badCase.record();
    RoadRecordProblems problems
        = badCase.wholeShoe ? scoreboard.addWholeShoe(roads).problems : scoreboard.addNewestRound(roads, "1");
    EXPECT_EQ(problems, badCase.problems) << problems.describe();
    if (badCase.bigRoadCells) {
        EXPECT_EQ(sideCells(scoreboard.bigRoad().grid()), badCase.bigRoadCells);
    }
    if (badCase.bigEyeCells) {
        EXPECT_EQ(colourCells(scoreboard.bigEye()), badCase.bigEyeCells);
    }
    // However many problems a record has, they share one log line, and the next check requires
    // that line to contain the full description.
    EXPECT_EQ(capture_->count("ScoreboardPlacement"), 1);
    EXPECT_EQ(capture_->count(problems.describe()), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreboardBadRecord, ::testing::ValuesIn(badRecordCases),
    [](const ::testing::TestParamInfo<BadRecordCase>& param) { return std::string(param.param.name); });

TEST_F(ScoreboardLog, ResultBeyondTheBeadPlateIsKeptOffThePlateOnly)
{
    BeadPlateDataModel roads;
    roads.BPMList = std::vector { entryOf({ winner("B") }) };
    ScoreboardPlacement scoreboard;
    // The round text is not a bare number, so the bead has no slot. The big road does not depend
    // on that text and takes the result all the same.
    EXPECT_EQ(scoreboard.addNewestRound(roads, "round 9"), (RoadRecordProblems { .beadsWithoutSlot = 1 }));
    EXPECT_EQ(scoreboard.bigRoad().grid().markCount(), 1);
    EXPECT_EQ(scoreboard.beadPlate().filledSlotCount(), 0);
    EXPECT_EQ(capture_->count("ScoreboardPlacement"), 1);
}

TEST_F(ScoreboardLog, GoodRecordsLogNothing)
{
    BeadPlateDataModel roads;
    roads.BPMList = std::vector { entryOf({ winner("B") }) };
    ScoreboardPlacement scoreboard;
    scoreboard.addWholeShoe(roads);
    // The same record serves both ways: as a whole shoe it fills round 1, and its last result is
    // then added again as round 2.
    scoreboard.addNewestRound(roads, "2");
    EXPECT_TRUE(capture_->lines().empty());
}

// Every road of a whole shoe made by the table server's own road code, once as a player sees
// it round by round and once as a player who joins at the end: both must show the same roads,
// with every result and every derived mark placed in a cell of its own.
TEST(ScoreboardPlacement, ServerShoeGivesTheSameRoadsRoundByRoundAndAllAtOnce)
{
    using namespace table;
    // Four results short of the limit, so nothing is left off as beyond the shoe and the problem
    // checks below can demand none.
    std::vector<RoundResult> shoe = road_sequence::sampleShoe(MaxResultsPerShoe - 4);
    RoadBook book;
    ScoreboardPlacement roundByRound;
    for (std::size_t round = 0; round < shoe.size(); ++round) {
        ASSERT_EQ(book.add(shoe[round]), AddOutcome::Added);
        BeadPlateData body = book.afterLastHand();
        ASSERT_TRUE(body.BeadPlateDataModel);
        // Rounds count from 1 while the index counts from 0, hence the added one. The test stops
        // at the first round with a problem, since the two scoreboards could no longer be
        // compared.
        ASSERT_FALSE(roundByRound.addNewestRound(*body.BeadPlateDataModel, std::to_string(round + 1)).any());
    }
    ScoreboardPlacement joined;
    BeadPlateData everything = book.everything();
    ASSERT_TRUE(everything.BeadPlateDataModel);
    ScoreboardPlacement::WholeShoe whole = joined.addWholeShoe(*everything.BeadPlateDataModel);
    EXPECT_FALSE(whole.problems.any()) << whole.problems.describe();
    EXPECT_EQ(whole.nextRound, static_cast<int>(shoe.size()) + 1);

    int results = static_cast<int>(shoe.size());
    for (const ScoreboardPlacement* scoreboard : { &roundByRound, &joined }) {
        EXPECT_EQ(scoreboard->beadPlate().filledSlotCount(), results);
        // One mark per result on the main grid means that no result was dropped or written over
        // another.
        EXPECT_EQ(scoreboard->bigRoad().grid().markCount(), results);
        EXPECT_EQ(scoreboard->bigRoad().counters().rounds(), results);
        // The top strip scrolls old columns out, so its marks are not counted against the results;
        // it only has to stay within its visible columns.
        EXPECT_LT(grid_cells::lastMarkedColumn(scoreboard->bigRoad().topStrip().grid()), BigRoadTopStrip::VisibleColumns);
        // The derived roads are measured against the server's own lists of marks, because they
        // hold fewer marks than there are results.
        EXPECT_EQ(static_cast<std::size_t>(scoreboard->bigEye().grid().markCount()),
            book.road(DerivedRoadKind::BigEye).marks().size());
        EXPECT_EQ(static_cast<std::size_t>(scoreboard->smallRoad().grid().markCount()),
            book.road(DerivedRoadKind::Small).marks().size());
        EXPECT_EQ(static_cast<std::size_t>(scoreboard->cockroachPig().grid().markCount()),
            book.road(DerivedRoadKind::CockroachPig).marks().size());
    }
    // Equal counts could still hide marks in different places, so the cells themselves are
    // compared as well.
    EXPECT_EQ(sideCells(roundByRound.bigRoad().grid()), sideCells(joined.bigRoad().grid()));
    EXPECT_EQ(sideCells(roundByRound.bigRoad().topStrip().grid()), sideCells(joined.bigRoad().topStrip().grid()));
    EXPECT_EQ(colourCells(roundByRound.bigEye()), colourCells(joined.bigEye()));
    EXPECT_EQ(colourCells(roundByRound.smallRoad()), colourCells(joined.smallRoad()));
    EXPECT_EQ(colourCells(roundByRound.cockroachPig()), colourCells(joined.cockroachPig()));
    // The cockroach pig road must have marks here, or the comparison above would pass on two empty
    // grids.
    EXPECT_GT(joined.cockroachPig().grid().markCount(), 0);
    // Only the scoreboard fed round by round is asked for the forecast colours, as placing a whole
    // shoe leaves them unset.
    EXPECT_TRUE(roundByRound.playerWin() && roundByRound.bankerWin());
}

} // namespace
} // namespace punto
