#include "tests/client/table/live/LiveTableScreen.h"

#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/StoredSettings.h"
#include "client/table/BettingController.h"
#include "client/table/CardDealer.h"
#include "client/table/PlayerCardController.h"
#include "client/table/PlayerView.h"
#include "client/table/RoundController.h"
#include "client/table/RoundResults.h"
#include "client/table/SeatPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/client/net/events/WireTap.h"

namespace punto::table::testing {
namespace {

using namespace std::chrono_literals;

class LiveTableScreenTest : public LiveTableScreen {
protected:
    engine::Node& area(BetOn betOn) { return *table->scene.betOnObjects[static_cast<std::size_t>(betOn)]; }
    engine::Node& amountBox(BetOn betOn) { return *area(betOn).child(3); }
    std::string amountText(BetOn betOn) { return amountBox(betOn).child(0)->getComponent<engine::Text>()->text(); }

    // The bets the table accepted from a user, as another player heard of them.
    int betsHeardFrom(const TablePlayer& listener, const std::string& userId)
    {
        int count = 0;
        for (const auto& event : listener.ofCode(GameEvent::BET_RESPONSE))
            if (event.as<BetModel>().UserId == userId)
                ++count;
        return count;
    }

    bool middleJoinDialogShown()
    {
        auto* dialog = table->round().cdv.get();
        return dialog && dialog->node().activeInHierarchy();
    }
};

// A whole round at a table with bots and a second player: the screen's user picks a chip and
// bets through the pointer, is refused the other side by the exclusion, sees another player's
// bet and clear, and the round is dealt, squeezed and settled. Three screenshots: the betting
// window, the Player's squeeze, the results.
TEST_F(LiveTableScreenTest, aWholeRoundIsBetDealtAndSettledOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(sitDownOnScreen());
    TablePlayer& other = newPlayer("other-player");
    ASSERT_NO_FATAL_FAILURE(sitDown(other));
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    EXPECT_FALSE(middleJoinDialogShown()) << "the opening of betting closes the middle-join dialog";
    ASSERT_TRUE(table->betting().isBetEnable);
    ASSERT_GE(positionOf(ScreenUser), 0);
    int otherPosition = positionOf(other.userId);
    ASSERT_GE(otherPosition, 0);

    // The user picks the second chip and presses the Player area, then the Banker area: the
    // second press is refused by the exclusion, so the table hears of one bet only.
    press(*table->scene.betCoinButtons[1].node);
    ASSERT_TRUE(table->scene.betCoinButtons[1].toggle->isOn());
    press(area(BetOn::PLAYER));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    press(area(BetOn::BANKER));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_EQ(betsHeardFrom(other, ScreenUser), 1) << "a Banker bet after a Player bet is not sent";
    EXPECT_TRUE(amountBox(BetOn::PLAYER).activeSelf());
    EXPECT_EQ(amountText(BetOn::PLAYER).substr(0, 4), "500/") << amountText(BetOn::PLAYER);
    EXPECT_TRUE(table->seats().getPlayerView(positionOf(ScreenUser))->wagerBox->activeSelf());

    // The other player bets on the Tie, which the bots never crowd out of the screenshot, then
    // clears it: his seat and the area show the clear.
    bet(other, otherPosition, BetOn::TIE, 1000);
    ASSERT_NO_FATAL_FAILURE(playScreen(2 * ClockStep));
    PlayerView* otherSeat = table->seats().getPlayerView(otherPosition);
    ASSERT_NE(otherSeat, nullptr);
    EXPECT_TRUE(otherSeat->wagerBox->activeSelf());
    EXPECT_TRUE(amountBox(BetOn::TIE).activeSelf());
    raise(other, GameEvent::CLEAR_BET, userBody(other.userId));
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_FALSE(otherSeat->wagerBox->activeSelf()) << "the clear empties his wager box";
    bet(other, otherPosition, BetOn::BANKER, 1000);
    ASSERT_NO_FATAL_FAILURE(playScreen(2 * ClockStep));
    screenshot("betting-window.png");

    // The timer counts the window down on the table's clock; at its "no more bets" moment the
    // chips and the clear button lock, and then the window closes.
    const int shownBefore = std::stoi(table->scene.timerText->text());
    ASSERT_NO_FATAL_FAILURE(playScreen(2s));
    EXPECT_EQ(std::stoi(table->scene.timerText->text()), shownBefore - 2);
    for (int step = 0; step < 400 && table->betting().isBetEnable; ++step)
        ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    EXPECT_FALSE(table->betting().isBetEnable) << "the window never closed";
    EXPECT_FALSE(table->scene.clearButton->interactable());
    EXPECT_FALSE(table->scene.betCoinButtons[1].toggle->interactable());

    // The cards: wait for the Player's second card to be squeezed in the middle of the table.
    bool squeezing = false;
    for (int step = 0; step < 120 && !squeezing; ++step) {
        ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
        PlayerCardController* player = table->cards().playerCards();
        squeezing = player && player->Cards[1] && player->Cards[1]->childCount() > 0
            && player->Cards[1]->child(0)->activeSelf();
    }
    ASSERT_TRUE(squeezing) << "the Player's second card was never squeezed";
    ASSERT_NO_FATAL_FAILURE(playScreen(ClockStep));
    screenshot("player-squeeze.png");

    // The results, a second after the seats' results arrived.
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::WINNER));
    EXPECT_TRUE(table->results().HighLightImage) << "the winning area blinks";
    ASSERT_NO_FATAL_FAILURE(playScreen(2 * ClockStep));
    screenshot("results.png");

    // The next round's reset clears it all, and the next window opens.
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    EXPECT_FALSE(table->results().HighLightImage);
    EXPECT_FALSE(amountBox(BetOn::PLAYER).activeSelf());
}

// A client that sits down, or comes back, while a round runs sees the middle-join dialog, not
// half a round, until the next window opens.
TEST_F(LiveTableScreenTest, aDropAndReturnMidRoundShowsTheMiddleJoinDialogUntilTheNextWindow)
{
    auto tap = std::make_unique<punto::testing::WireTap>(server->port());
    ASSERT_NO_FATAL_FAILURE(sitDownOnScreen(tap->port()));
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BLANK_CARD));
    ASSERT_NE(manager->service().currentRoom(), nullptr);
    std::string room = manager->service().currentRoom()->name;

    // The network drops in the middle of the deal: the room is reported left, the stored room
    // name is kept for the lobby's rejoin, and the table screen finishes.
    engine::Ref<TableView> screen = table;
    tap.reset();
    ASSERT_TRUE(screenUntil([&] { return !screen; }, Frame)) << "the table screen stayed after the drop";
    EXPECT_EQ(StoredSettings::read(StoredSettings::RoomName), room);

    // Back in the same room while the round still runs: the dialog, and no cards.
    ASSERT_NO_FATAL_FAILURE(returnToRoom(room));
    EXPECT_TRUE(middleJoinDialogShown());
    ASSERT_NO_FATAL_FAILURE(playScreen(4 * ClockStep));
    EXPECT_TRUE(middleJoinDialogShown());
    PlayerCardController* player = table->cards().playerCards();
    EXPECT_TRUE(!player || !player->node().activeSelf()) << "no half round is dealt";
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    EXPECT_FALSE(middleJoinDialogShown());
    EXPECT_TRUE(table->betting().isBetEnable);
}

TEST_F(LiveTableScreenTest, aPauseAndResumeMidRoundShowsTheMiddleJoinDialogInsteadOfTheRestOfTheRound)
{
    ASSERT_NO_FATAL_FAILURE(sitDownOnScreen());
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    ASSERT_FALSE(middleJoinDialogShown());
    scene->setPaused(true);
    ASSERT_NO_FATAL_FAILURE(playScreen(2 * ClockStep));
    scene->setPaused(false);
    ASSERT_NO_FATAL_FAILURE(playScreen(4 * ClockStep));
    EXPECT_TRUE(middleJoinDialogShown());
    ASSERT_NO_FATAL_FAILURE(playScreenUntilNext(GameEvent::BET_COINS_LIST));
    EXPECT_FALSE(middleJoinDialogShown());
}

} // namespace
} // namespace punto::table::testing
