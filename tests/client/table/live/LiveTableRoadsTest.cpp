#include "tests/client/table/live/LiveTableScreen.h"

#include "client/foundation/RecordJson.h"
#include "client/scoreboard/records/BeadPlateData.h"
#include "client/scoreboard/views/TableRoads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/client/scoreboard/views/DrawnRoads.h"
#include "tests/client/scoreboard/views/RoadsTable.h"

#include <string>

namespace punto::table::testing {
namespace {

using namespace std::chrono_literals;

class LiveTableRoadsTest : public LiveTableScreen {
protected:
    static BeadPlateDataModel roadsOf(const TimedEvent& event)
    {
        auto data = fromJsonText<BeadPlateData>(event.body);
        EXPECT_TRUE(data && data.value().BeadPlateDataModel) << event.body;
        return data && data.value().BeadPlateDataModel ? *data.value().BeadPlateDataModel : BeadPlateDataModel {};
    }

    std::size_t beadsPlaced() const { return static_cast<std::size_t>(table->roads()->placement().beadPlate().filledSlotCount()); }
};

// Hands played at the real table reach the screen's roads one BEAD_RESPONSE at a time; a
// player who joins later gets the whole shoe at once in NEW_USER_BEADPLATE, and that draws
// the very same roads. Each betting window opens the statistics panel (the switch is on by
// default): the screenshot shows it open over the felt after the hands.
TEST_F(LiveTableRoadsTest, theHandsOfTheTableFillTheRoadsAndTheBettingWindowOpensThePanel)
{
    ASSERT_NO_FATAL_FAILURE(sitDownOnScreen());
    ASSERT_NE(table->roads(), nullptr) << "the template gives the screen its roads";
    punto::layout::RoadLayoutRefs& roads = table->roadScene;
    ASSERT_TRUE(roads.tableStatiscal && roads.beadContainer && roads.bigRoadContainer);
    EXPECT_TRUE(table->roads()->autoStaticalEnable());

    constexpr std::size_t Hands = 5;
    for (std::size_t hand = 1; hand <= Hands; ++hand) {
        ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BEAD_RESPONSE));
        EXPECT_EQ(beadsPlaced(), hand);
    }
    EXPECT_EQ(capture->count("not shown by this table screen"), 0);

    // The next window: the panel slides up into view, the cards of the last hand gone.
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    scene->advanceTime(0.6, Frame);
    EXPECT_FLOAT_EQ(roads.tableStatiscal->localPosition().y, 0) << "the betting window opens the panel";
    EXPECT_EQ(table->scene.roundText->text(), std::to_string(Hands + 1));
    const std::string drawn = drawn_roads::everything(roads);
    for (std::size_t slot = 0; slot < Hands; ++slot)
        EXPECT_NE(roads.beadContainer->child(slot)->child(0), nullptr) << "bead " << slot + 1 << " is drawn";
    EXPECT_EQ(roads.beadContainer->child(Hands)->child(0), nullptr);
    screenshot("statistics-panel-open.png");

    // A player joining now: his NEW_USER_BEADPLATE, on roads of their own, draws the same.
    TablePlayer& late = newPlayer("late-player");
    ASSERT_NO_FATAL_FAILURE(sitDown(late));
    auto wholeShoe = late.ofCode(GameEvent::NEW_USER_BEADPLATE);
    ASSERT_EQ(wholeShoe.size(), 1u);
    punto::testing::ScratchSettings store("live-late");
    punto::testing::RoadsTable fresh(store.settings);
    fresh.roads.NewUserBeadPlat(roadsOf(wholeShoe[0]));
    EXPECT_EQ(drawn_roads::everything(fresh.refs), drawn);
    EXPECT_EQ(fresh.roundText.text(), std::to_string(Hands + 1)) << "the whole shoe gives the round to come";

    // The switch off: the next window leaves the panel where the user put it.
    table->roads()->closeStatiscal();
    roads.autoStaticalToggle->setIsOn(false);
    EXPECT_FALSE(table->roads()->autoStaticalEnable());
    scene->advanceTime(0.6, Frame);
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    scene->advanceTime(0.6, Frame);
    EXPECT_LT(roads.tableStatiscal->localPosition().y, 0) << "closed, and kept closed";
    // The top plate's press opens it by hand.
    press(roads.topBeatPlatButton->node());
    scene->advanceTime(0.6, Frame);
    EXPECT_FLOAT_EQ(roads.tableStatiscal->localPosition().y, 0) << "the top plate opens the panel";

    // The shoe's refresh empties every road and sets the round back to 1.
    table->resetTable();
    EXPECT_EQ(beadsPlaced(), 0u);
    EXPECT_EQ(roads.beadContainer->child(0)->child(0), nullptr);
    EXPECT_EQ(table->scene.roundText->text(), "1");
}

} // namespace
} // namespace punto::table::testing
