/*
 * Drives TableRoads from its public calls and judges it by the marks, texts and log lines that
 * come out. Helpers build a BeadPlateDataModel, or JSON bodies are decoded into one, and it goes
 * in through BeadPlat, which places the newest result, or NewUserBeadPlat, which places a whole
 * shoe. The drawn_roads functions then turn the scene's cells back into short strings to compare.
 * BeadPlat files its bead under the round text, so tests that care about the slot set that text
 * first. Tables of one test share the fixture's settings store, and a derived fixture swaps the
 * default logger to count reports.
 */
#include "client/foundation/StoredSettings.h"
#include "client/scoreboard/placement/ShoeLimits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/client/net/LogCapture.h"
#include "tests/client/scoreboard/views/DealtShoe.h"
#include "tests/client/scoreboard/views/DrawnRoads.h"
#include "tests/client/scoreboard/views/RoadsTable.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace punto {
namespace {

using drawn_roads::lettersOf;
using drawn_roads::Road;
using testing::RoadsTable;

// One result as the server would send it. Type takes the side's letter, which the placement cases
// also use with an unknown one such as "X"; the defaults give number "0" and no pair, so a case
// names only what it tests.
WinnerData winner(const char* type, const char* number = "0", bool playerPair = false, bool bankerPair = false)
{
    WinnerData data;
    data.Type = type;
    data.No = number;
    data.IsPP = playerPair;
    data.IsBP = bankerPair;
    return data;
}

// Wraps results in one entry of the shoe. Rounds run on across entries, so how a test splits its
// results decides which one is the newest, not how they are numbered.
BeadPlateModel entryOf(std::vector<WinnerData> winners)
{
    BeadPlateModel entry;
    entry.WDList = std::move(winners);
    return entry;
}

// Gives each character its own one-letter colour code, so "RGR" becomes three marks in one entry.
// ClrList starts without a value and has to be emplaced before codes can be added. The same entry
// type serves the small road and cockroach pig lists in later tests.
BigEyeRoad colours(std::string_view codes)
{
    BigEyeRoad entry;
    auto& list = entry.ClrList.emplace();
    for (char code : codes)
        list.push_back(ColorData { std::string(1, code) });
    return entry;
}

class TableRoadsTest : public ::testing::Test {
protected:
    // Named after the running test, so each test asks for a store of its own. Tables built in one
    // test share it, which the test of the stored auto-open choice relies on.
    testing::ScratchSettings store { ::testing::UnitTest::GetInstance()->current_test_info()->name() };
};

// A joining player's whole shoe and the same shoe drawn round by round, from the BEAD_RESPONSE
// bodies of a shoe the table server's dealer dealt to its cut card: every mark of every road
// (cell, shape, colour, number, pair dots), the counters and the ratios must match.
TEST_F(TableRoadsTest, AWholeShoeDrawsTheSameRoadsAsTheShoeHandByHand)
{
    dealt_shoe::Shoe shoe = dealt_shoe::deal(20261224, 1000);
    const auto hands = shoe.beadResponses.size();
    // Fatal, because the checks further down, such as more than ten marks on each derived road,
    // only make sense for a long shoe.
    ASSERT_GE(hands, 60u) << "a shoe dealt to its cut card";

    RoadsTable byHand(store.settings);
    for (std::size_t hand = 0; hand < hands; ++hand) {
        // The round text must be set before BeadPlat, which reads it to choose the bead's slot.
        // Hands count from 0 and rounds from 1.
        byHand.roundText.setText(std::to_string(hand + 1));
        byHand.roads.BeadPlat(dealt_shoe::decoded(shoe.beadResponses[hand]));
        byHand.scene.advance(0.02);
    }
    RoadsTable joined(store.settings);
    joined.roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
    joined.scene.advance(0.02);

    const std::string shown = drawn_roads::everything(byHand.refs);
    EXPECT_EQ(drawn_roads::everything(joined.refs), shown);
    // Checked apart from the roads because the two tables differ here: this test wrote byHand's
    // text itself, ending at the number of hands, while joining moves the text on to the round now
    // being played.
    EXPECT_EQ(joined.roundText.text(), std::to_string(hands + 1));

    // Neither side drew nothing: a bead and a big road mark for every hand, marks on every
    // derived road, and the top strip within its nine columns.
    auto marks = [](const engine::Node& container) {
        // Cells stay in the container as empty nodes, so the container's child count would be the
        // grid's length. Only a cell with children of its own holds a mark.
        int count = 0;
        for (const auto& cell : container.children())
            count += cell->childCount() > 0 ? 1 : 0;
        return count;
    };
    // Ties count too: a tie takes a cell of its own on the big road, so marks and hands are equal.
    EXPECT_EQ(marks(*joined.refs.bigRoadContainer), static_cast<int>(hands));
    int beads = 0;
    for (const auto& slot : joined.refs.beadContainer->children())
        beads += slot->childCount() == 1 ? 1 : 0;
    // A slot counts only with exactly one child, so a bead drawn twice into one slot would lower
    // the total as surely as a missing one.
    EXPECT_EQ(beads, static_cast<int>(hands));
    for (const auto* road : { &joined.refs.bigEye, &joined.refs.smallRoad, &joined.refs.cockroachPig })
        EXPECT_GT(marks(*road->container), 10);
    int lastTopCell = -1;
    for (std::size_t cell = 0; cell < joined.refs.containerBleatTop->childCount(); ++cell)
        if (joined.refs.containerBleatTop->child(cell)->childCount() > 0)
            lastTopCell = static_cast<int>(cell);
    // Cells are numbered down columns of six, so dividing by 6 gives the column. Cell 53 is in
    // column 8, the ninth and last allowed; cell 54 would be in column 9 and fail.
    EXPECT_LT(lastTopCell / 6, 9);
}

// The placement rules as the roads draw them: each case is one NEW_USER_BEADPLATE with the
// results in one bead entry and the colours in one big eye road entry; the cells are read back
// from the drawn marks by their tint.
struct PlacementCase {
    // Inputs have one letter per mark. Expected roads list the filled cells in cell order as index
    // and letter, with "_" for a mark drawn transparent. An empty input leaves its list out of the
    // model, and an empty expectation means that the road has no marks.
    const char* name;
    const char* results;
    const char* colours;
    const char* bigRoad;
    const char* topStrip; // null: not checked
    const char* bigEye;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const PlacementCase& placement, std::ostream* out) { *out << placement.name; }

// A column holds cells 6c to 6c+5. Eight bankers fill 0 to 5, then turn right along the bottom row
// to 11 and 17. With seven bankers the tail sits in 11, so six players fill 6 to 10, find 11 taken
// and turn right from 10 to 16. An unknown side starts a column and the next result goes on below
// it (6_, then 7B), whereas after an unknown colour the next mark starts another column (6_, then
// 12R).
const PlacementCase placementCases[] = {
    { "ASideChangeStartsAColumn", "BBPPP", "RRBBB", "0B 1B 6P 7P 8P", "0B 1B 6P 7P 8P", "0R 1R 6B 7B 8B" },
    { "ATieTakesTheNextCellOfTheStreak", "BTB", "", "0B 1T 2B", "0B 1T 2B", "" },
    { "EightBankersTurnRightAlongTheBottomRow", "BBBBBBBBPP", "", "0B 1B 2B 3B 4B 5B 6P 7P 11B 17B", nullptr, "" },
    { "AStreakBlockedByAnOlderTailTurnsRightAtOnce", "BBBBBBBPPPPPP", "", "0B 1B 2B 3B 4B 5B 6P 7P 8P 9P 10P 11B 16P", nullptr, "" },
    { "TiesBeforeTheFirstSideStayInTheFirstColumnOnTheMainGridOnly", "TB", "", "0T 1B", "0T 6B", "" },
    { "AResultOfNoKnownSideKeepsItsCellTransparent", "BXB", "", "0B 6_ 7B", nullptr, "" },
    { "SevenRedsTurnRight", "", "RRRRRRR", "", "", "0R 1R 2R 3R 4R 5R 11R" },
    { "BluesAfterATailLeaveItWhereItIs", "", "RRRRRRRBB", "", "", "0R 1R 2R 3R 4R 5R 6B 7B 11R" },
    { "AnUnknownCodeTakesAColumnInvisibly", "", "RGR", "", "", "0R 6_ 12R" },
};

// Joins the plain fixture with GoogleTest's parameter interface, so the placement cases get the
// same settings store as the other tests.
class TableRoadsPlacement : public TableRoadsTest, public ::testing::WithParamInterface<PlacementCase> { };

TEST_P(TableRoadsPlacement, DrawsTheMarksInTheirCells)
{
    const PlacementCase& placement = GetParam();
    BeadPlateDataModel roads;
    std::vector<WinnerData> results;
    for (char side : std::string_view(placement.results))
        results.push_back(winner(std::string(1, side).c_str()));
    // An empty case string leaves the optional list unset, rather than sending an entry with
    // nothing in it, which is a different input that the bad record cases cover.
    if (!results.empty())
        roads.BPMList = std::vector { entryOf(results) };
    if (*placement.colours)
        roads.BERList = std::vector { colours(placement.colours) };
    RoadsTable table(store.settings);
    table.roads.NewUserBeadPlat(roads);

    EXPECT_EQ(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), placement.bigRoad);
    if (placement.topStrip) {
        EXPECT_EQ(lettersOf(*table.refs.containerBleatTop, Road::TopStrip), placement.topStrip);
    }
    EXPECT_EQ(lettersOf(*table.refs.bigEye.container, Road::Derived), placement.bigEye);
}

// The case name becomes part of the test's name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, TableRoadsPlacement, ::testing::ValuesIn(placementCases),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST_F(TableRoadsTest, ABeadResponseDrawsOnlyTheNewestResultInTheRoundShown)
{
    RoadsTable table(store.settings);
    BeadPlateDataModel roads;
    // Four results in three entries. Only the last result of the last entry, the tie, may be
    // drawn; the three before it must leave no mark and no count.
    roads.BPMList = std::vector { entryOf({ winner("B") }), entryOf({ winner("P") }),
        entryOf({ winner("B"), winner("T", "6", true, false) }) };
    // The blanks around the number are deliberate: the bead must still land under round 7.
    table.roundText.setText(" 7 ");
    table.roads.BeadPlat(roads);

    // A tie with a Player Pair: the tie's picture and letter with the Player Pair dot only.
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer), "7:Tie:ffffffff:T:pp ");
    // The sprite's name is read from the drawn mark itself, so this pins the cell, tint, number
    // and pair dots but not which picture is used.
    EXPECT_EQ(drawn_roads::marksOf(*table.refs.bigRoadContainer, Road::BigRoad),
        "0:" + table.refs.bigRoadContainer->child(0)->child(0)->getComponent<engine::Image>()->spriteName() + ":01b400ff:6:pp ");
    EXPECT_EQ(table.refs.tCount->text(), "1");
    EXPECT_EQ(table.refs.tieValue->text(), "1(100.00 %)");
    EXPECT_EQ(table.refs.playerPairValue->text(), "1(100.00 %)");
    // Ratios cover the drawn results only. One tie out of one result is 100 %, and the banker
    // result in the same entry is not counted.
    EXPECT_EQ(table.refs.bankerValue->text(), "0(0.00 %)");
}

TEST_F(TableRoadsTest, BothPairsShowBothDotsAndCountOnce)
{
    RoadsTable table(store.settings);
    BeadPlateDataModel roads;
    roads.BPMList = std::vector { entryOf({ winner("P", "9", true, true) }) };
    table.roads.BeadPlat(roads);
    const engine::Node& mark = *table.refs.bigRoadContainer->child(0);
    // The dots are found by child position: 2 and 3 in a main grid cell, but 1 and 2 in a top
    // strip cell. Changing the order of a mark's children breaks these checks.
    EXPECT_TRUE(mark.child(2)->activeSelf() && mark.child(3)->activeSelf());
    const engine::Node& top = *table.refs.containerBleatTop->child(0);
    EXPECT_TRUE(top.child(1)->activeSelf() && top.child(2)->activeSelf());
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer), "1:Player:ffffffff:P:ppbp ");
    // One hand raises three counters by one each: both pair counters and the winner's own.
    EXPECT_EQ(table.refs.ppCount->text(), "1");
    EXPECT_EQ(table.refs.bpCount->text(), "1");
    EXPECT_EQ(table.refs.pCount->text(), "1");
}

TEST_F(TableRoadsTest, NextWinAloneRecoloursTheSixIndicatorsAndAJoiningShoeLeavesThem)
{
    RoadsTable table(store.settings);
    BeadPlateDataModel roads;
    roads.PWin = NextWin { .BERR = "R", .SRR = "B", .CPR = "" };
    roads.BWin = NextWin { .BERR = "B", .SRR = "R", .CPR = "R" };
    table.roads.BeadPlat(roads);

    // Reads the six tints afresh on each call, the three of PWin first and then the three of BWin.
    // Within this test the name hides the colours helper above.
    auto colours = [&] {
        std::string out;
        for (const auto* image : { &table.refs.pBERR, &table.refs.pSRR, &table.refs.pCPR, &table.refs.bBERR, &table.refs.bSRR, &table.refs.bCPR })
            out += drawn_roads::letterOf((*image)->color(), Road::Derived);
        return out;
    };
    // PWin's R, B and empty code read as "RBB", so an empty code shows as B. BWin's B, R and R
    // give the rest.
    EXPECT_EQ(colours(), "RBBBRR");
    EXPECT_EQ(drawn_roads::lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), "");
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer), "");

    BeadPlateDataModel shoe;
    shoe.BPMList = std::vector { entryOf({ winner("B") }) };
    // All B on purpose: had joining applied it, the string would turn into "BBBBRR". The reset
    // that follows must leave the indicators alone as well.
    shoe.PWin = NextWin { .BERR = "B", .SRR = "B", .CPR = "B" };
    table.roads.NewUserBeadPlat(shoe);
    table.roads.resetStaticalTables();
    EXPECT_EQ(colours(), "RBBBRR");
}

TEST_F(TableRoadsTest, AJoiningShoeNumbersItsRoundsAcrossEntriesAndSetsTheRoundBeingPlayed)
{
    RoadsTable table(store.settings);
    BeadPlateDataModel roads;
    // Three results and then two: the second entry goes on with round 4 instead of starting again
    // at 1, and the round being played becomes 5 + 1 = 6.
    roads.BPMList = std::vector { entryOf({ winner("B"), winner("B"), winner("T") }), entryOf({ winner("P"), winner("P") }) };
    table.roads.NewUserBeadPlat(roads);
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer),
        "1:Banker:ffffffff:B: 2:Banker:ffffffff:B: 3:Tie:ffffffff:T: 4:Player:ffffffff:P: 5:Player:ffffffff:P: ");
    EXPECT_EQ(table.roundText.text(), "6");

    RoadsTable withoutResults(store.settings);
    withoutResults.roundText.setText("12");
    BeadPlateDataModel marksOnly;
    // A model with marks but no results gives no round to count from, so the text stays at 12
    // while the small road is still drawn.
    marksOnly.SRList = std::vector { colours("RB") };
    withoutResults.roads.NewUserBeadPlat(marksOnly);
    EXPECT_EQ(withoutResults.roundText.text(), "12");
    EXPECT_EQ(lettersOf(*withoutResults.refs.smallRoad.container, Road::Derived), "0R 6B");
}

TEST_F(TableRoadsTest, TheResetEmptiesEveryRoadAndZeroesTheCounters)
{
    RoadsTable table(store.settings);
    dealt_shoe::Shoe shoe = dealt_shoe::deal(7, 40);
    table.roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
    // Taken before the reset, because the main grid may have grown with the shoe and has to keep
    // that length when its marks go.
    const std::size_t bigRoadCells = table.refs.bigRoadContainer->childCount();

    table.roads.resetStaticalTables();
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer), "");
    EXPECT_EQ(table.refs.beadContainer->childCount(), static_cast<std::size_t>(layout::BeadSlotCount)) << "the slots stay";
    EXPECT_EQ(table.refs.bigRoadContainer->childCount(), bigRoadCells) << "the main grid keeps its length";
    EXPECT_EQ(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), "");
    EXPECT_EQ(lettersOf(*table.refs.containerBleatTop, Road::TopStrip), "");
    for (const auto* road : { &table.refs.bigEye, &table.refs.smallRoad, &table.refs.cockroachPig })
        EXPECT_EQ(road->container->childCount(), 0u) << "a derived road starts again from no cells";
    for (const auto* text : { &table.refs.pCount, &table.refs.ppCount, &table.refs.tCount, &table.refs.bCount, &table.refs.bpCount })
        EXPECT_EQ((*text)->text(), "0");
    EXPECT_EQ(table.refs.playerValue->text(), "0(0.00 %)");

    // The next result starts the roads again at their first cell.
    BeadPlateDataModel next;
    next.BPMList = std::vector { entryOf({ winner("B") }) };
    next.CPList = std::vector { colours("B") };
    // Joining had moved the round text past the shoe's rounds, so the test puts it back for the
    // first round of a new shoe.
    table.roundText.setText("1");
    table.roads.BeadPlat(next);
    EXPECT_EQ(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), "0B");
    EXPECT_EQ(lettersOf(*table.refs.cockroachPig.container, Road::Derived), "0B");
    // One mark brings a whole column of six cells, although only the first is filled.
    EXPECT_EQ(table.refs.cockroachPig.container->childCount(), 6u);
}

// --- The statistics panel ----------------------------------------------------------------

float panelY(const RoadsTable& table) { return table.refs.tableStatiscal->localPosition().y; }

TEST_F(TableRoadsTest, ThePanelSlidesInHalfASecondAndDropsRequestsWhileItMoves)
{
    RoadsTable table(store.settings);
    // Closed means lowered by the panel's own height, and open means y = 0.
    const float closed = -table.refs.tableStatiscal->size().y;
    ASSERT_EQ(panelY(table), closed) << "it starts closed";

    table.roads.openStatiscal();
    table.run(0.2);
    EXPECT_FALSE(table.roads.isMovable());
    // Both requests arrive in mid-slide and must be dropped. A restarted slide would end at 0.7 s
    // instead of 0.5 s, and an accepted close would not leave the panel at 0.
    table.roads.openStatiscal();
    table.roads.closeStatiscal();
    // This makes 0.49 s in all, just short of the end; the next 0.02 s carries it past 0.5 s.
    table.run(0.29);
    EXPECT_LT(panelY(table), 0.0f);
    EXPECT_GT(panelY(table), closed);
    table.run(0.02);
    EXPECT_EQ(panelY(table), 0.0f) << "one slide, not restarted by the second open";
    EXPECT_TRUE(table.roads.isMovable());

    // Its close control slides it back down by its own height.
    table.refs.closeButton->onClick();
    table.run(0.51);
    EXPECT_EQ(panelY(table), closed);
    // The top plate opens it.
    table.refs.topBeatPlatButton->onClick();
    table.run(0.51);
    EXPECT_EQ(panelY(table), 0.0f);
}

TEST_F(TableRoadsTest, TheAutoOpenChoiceIsStoredAndKeptByTheNextTable)
{
    {
        // This table lives only within the block, so the next one can learn the choice from the
        // settings store alone.
        RoadsTable table(store.settings);
        table.roads.onStart();
        EXPECT_TRUE(table.roads.autoStaticalEnable()) << "on when nothing is stored";
        EXPECT_TRUE(table.refs.autoStaticalToggle->isOn());
        table.roads.bettingWindowOpened();
        table.run(0.51);
        EXPECT_EQ(panelY(table), 0.0f);

        table.refs.closeButton->onClick();
        table.run(0.51);
        // Changing the toggle is enough: its handler writes "N" at once, with no separate save.
        table.refs.autoStaticalToggle->setIsOn(false);
        EXPECT_EQ(store.settings.getString(StoredSettings::AutoStatical.key), "N");
        table.roads.bettingWindowOpened();
        table.run(0.51);
        EXPECT_LT(panelY(table), 0.0f) << "the next betting window leaves it closed";
    }
    RoadsTable next(store.settings);
    next.roads.onStart();
    EXPECT_FALSE(next.roads.autoStaticalEnable());
    EXPECT_FALSE(next.refs.autoStaticalToggle->isOn());

    next.roads.autoStaticalOpenChange(true);
    EXPECT_EQ(store.settings.getString(StoredSettings::AutoStatical.key), "Y");
}

TEST_F(TableRoadsTest, TheTopPlateHidesAndShows)
{
    RoadsTable table(store.settings);
    table.roads.topBeatPlatChange(false);
    EXPECT_FALSE(table.refs.topBeatPlat->activeSelf());
    table.roads.topBeatPlatChange(true);
    EXPECT_TRUE(table.refs.topBeatPlat->activeSelf());
}

// --- Bad input ---------------------------------------------------------------------------

class TableRoadsLog : public TableRoadsTest {
protected:
    // The default logger belongs to the whole process, so the old one is kept and put back in
    // TearDown, which also runs after a failed assertion. Without that, later tests would log into
    // this fixture's capture.
    void SetUp() override
    {
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", capture_));
    }
    void TearDown() override { spdlog::set_default_logger(previous_); }

    std::shared_ptr<punto::testing::LogCapture> capture_ = std::make_shared<punto::testing::LogCapture>();

private:
    std::shared_ptr<spdlog::logger> previous_;
};

// Writes a response body with one banker result per entry. The comma goes before every entry but
// the first, so a count of 0 still gives valid JSON with an empty list.
std::string manyResults(int count)
{
    std::string body = R"({"BeadPlateDataModel":{"BPMList":[)";
    for (int k = 0; k < count; ++k)
        body += std::string(k ? "," : "") + R"({"WDList":[{"Type":"B","No":"1"}]})";
    return body + "]}}";
}

// A null bigRoad means that road is not checked. beads is the number of plate slots expected to be
// filled.
struct BadRecordCase {
    const char* name;
    std::string body;
    // Applied as a whole shoe, or else as the newest round with round text "1".
    bool wholeShoe;
    const char* bigRoad;
    const char* bigEye;
    int beads;
};

void PrintTo(const BadRecordCase& bad, std::ostream* out) { *out << bad.name; }

// In the second case three entries without results stand between B and P, so P takes round 2 and
// cell 6. In the third, BeadPlat looks at the last entry only and does not fall back to the B
// before it. The last case sends 16 results too many and expects exactly MaxResultsPerShoe beads.
const BadRecordCase badRecordCases[] = {
    { "UnknownColourCodesTakeTheirCellsInvisibly",
        // "r" starts a column; the missing code is the empty code, which starts another, and
        // after an empty code the next mark continues the column whatever its colour.
        R"({"BeadPlateDataModel":{"BERList":[{"ClrList":[{"Clr":"R"},{"Clr":"r"},{"Clr":null}]},{"ClrList":[{"Clr":"R"}]}]}})", true, "",
        "0R 6_ 12_ 13R", 0 },
    { "EntriesWithoutListsAreSkipped",
        R"({"BeadPlateDataModel":{"BPMList":[{"WDList":[{"Type":"B","No":"3"}]},{},{"WDList":null},{"WDList":[]},{"WDList":[{"Type":"P"}]}],"BERList":[{},{"ClrList":[]},{"ClrList":[{"Clr":"B"}]}]}})",
        true, "0B 6P", "0B", 2 },
    { "TheNewestEntryWithoutAListAddsNothing", R"({"BeadPlateDataModel":{"BPMList":[{"WDList":[{"Type":"B"}]},{}],"BERList":[{"ClrList":[{"Clr":"R"}]},{}]}})",
        false, "", "", 0 },
    { "ResultsBeyondOneShoeAreLeftOff", manyResults(MaxResultsPerShoe + 16), true, nullptr, "", MaxResultsPerShoe },
};

class TableRoadsBadRecord : public TableRoadsLog, public ::testing::WithParamInterface<BadRecordCase> { };

TEST_P(TableRoadsBadRecord, IsDrawnAsFarAsItGoesAndLoggedOnce)
{
    const BadRecordCase& bad = GetParam();
    RoadsTable table(store.settings);
    BeadPlateDataModel roads = dealt_shoe::decoded(bad.body);
    if (bad.wholeShoe)
        table.roads.NewUserBeadPlat(roads);
    else
        table.roads.BeadPlat(roads);
    table.scene.advance(0.02);

    if (bad.bigRoad) {
        EXPECT_EQ(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), bad.bigRoad);
    }
    EXPECT_EQ(lettersOf(*table.refs.bigEye.container, Road::Derived), bad.bigEye);
    int beads = 0;
    for (const auto& slot : table.refs.beadContainer->children())
        beads += slot->childCount() > 0 ? 1 : 0;
    EXPECT_EQ(beads, bad.beads);
    // One line per record, not per fault: the case with several entries lacking lists must also
    // log once.
    EXPECT_EQ(capture_->count("placed in part"), 1) << "one line for the record";
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRoadsBadRecord, ::testing::ValuesIn(badRecordCases),
    [](const ::testing::TestParamInfo<BadRecordCase>& param) { return std::string(param.param.name); });

TEST_F(TableRoadsLog, ARoundTextThatIsNoRoundKeepsTheBeadOffThePlateOnly)
{
    RoadsTable table(store.settings);
    // Unlike " 7 ", this is not a number, so the bead has no slot. The big road places by the
    // order of results and needs no round.
    table.roundText.setText("round 9");
    BeadPlateDataModel roads;
    roads.BPMList = std::vector { entryOf({ winner("B") }) };
    table.roads.BeadPlat(roads);
    EXPECT_EQ(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad), "0B");
    EXPECT_EQ(drawn_roads::beadsOf(*table.refs.beadContainer), "");
    EXPECT_EQ(capture_->count("placed in part"), 1);
}

// A scene without the road objects (an older layout, or objects already destroyed): every
// operation goes through, and each missing part is reported once.
TEST_F(TableRoadsLog, MissingSceneObjectsAreReportedOnceAndNothingBreaks)
{
    engine::Scene scene;
    TableRoads roads(layout::RoadLayoutRefs {}, nullptr, &store.settings);
    // Read straight after construction, which does this reporting. The operations below must not
    // add to it.
    const int reportedAtStart = capture_->count("TableRoads: the scene has no");
    EXPECT_GE(reportedAtStart, 5);

    dealt_shoe::Shoe shoe = dealt_shoe::deal(3, 10);
    // The second pass is the point of the loop: a report repeated on each call would raise the
    // counts checked below.
    for (int twice = 0; twice < 2; ++twice) {
        roads.onStart();
        roads.BeadPlat(dealt_shoe::decoded(shoe.beadResponses.back()));
        roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
        roads.resetStaticalTables();
        roads.openStatiscal();
        roads.closeStatiscal();
        roads.autoStaticalOpenChange(false);
        roads.bettingWindowOpened();
        roads.topBeatPlatChange(false);
    }
    EXPECT_EQ(capture_->count("TableRoads: the scene has no"), reportedAtStart);
    EXPECT_EQ(capture_->count("the statistics panel is gone"), 1);
    EXPECT_EQ(capture_->count("no round text"), 1);
    // Each pass of the loop reset the roads after joining, so the shoe is applied again before the
    // marks are counted.
    roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
    EXPECT_EQ(roads.placement().bigRoad().grid().markCount(), static_cast<int>(shoe.beadResponses.size()))
        << "the placement still follows the shoe";

    // The top strip destroyed under a drawn big road: the main grid is still drawn.
    RoadsTable table(store.settings);
    table.refs.containerBleatTop->destroyNow();
    table.roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
    // Applied twice so that a report made on every draw would be counted as 2.
    table.roads.NewUserBeadPlat(dealt_shoe::decoded(shoe.newUserBeadPlate));
    EXPECT_EQ(capture_->count("BigRoadView: no top strip"), 1);
    EXPECT_FALSE(lettersOf(*table.refs.bigRoadContainer, Road::BigRoad).empty());
}

} // namespace
} // namespace punto
