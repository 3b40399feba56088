// GameController, fed by the real channel from the scripted plugin: the round-start rule in
// its two kinds, pause and resume, the notice in the current language and the replay for a
// client that joins during a round.
#include "client/net/GameController.h"

#include "client/foundation/framework/ToastView.h"
#include "engine/ui/Text.h"
#include "tests/client/net/events/GameEventChannelFixture.h"

#include <gmock/gmock.h>

namespace punto::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

PlayerCardListModel twoHands()
{
    PlayerCardListModel cards;
    cards.CardList.resize(2);
    cards.CardList[0].UserType = UserType::PLAYER;
    cards.CardList[1].UserType = UserType::BANKER;
    return cards;
}

NewUserGameData runningRound()
{
    NewUserGameData state;
    state.Cards = twoHands();
    state.PlayerBetList = std::vector<BetModel> { bet("a", 100), bet("b", 200), bet("c", 300) };
    return state;
}

using GameControllerTest = GameEventChannelTest;

TEST_F(GameControllerTest, aBetResponseBeforeAnyOpeningShowsTheMiddleJoinAndChangesNoBets)
{
    openTable();
    deliver({ eventOf(GameEvent::BET_RESPONSE, bet("u2", 500)) });
    EXPECT_THAT(table->calls, ElementsAre("joinAtMiddelEnable"));
    EXPECT_THAT(table->bets, IsEmpty());
    EXPECT_FALSE(router->isRoundStartForMe);

    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(7)), eventOf(GameEvent::BET_RESPONSE, bet("u2", 500)) });
    EXPECT_THAT(table->calls, ElementsAre("joinAtMiddelEnable", "setBetCoinList round 7", "betResponse u2 500"));
    EXPECT_TRUE(capture->has("BetCoinListResponse:3"));
}

TEST_F(GameControllerTest, roundEventsPassOnlyAfterAnOpeningWasSeen)
{
    openTable();
    CardCountModel count;
    count.Taem = 8;
    PairWins pairs;
    pairs.PairWinList = std::vector<BetOn> { BetOn::PLAYERPAIR, BetOn::BANKERPAIR };
    std::vector<ScriptedEvent> round {
        eventOf(GameEvent::NEW_CARD, twoHands()),
        eventOf(GameEvent::CARD_COUNT, count),
        eventOf(GameEvent::WINNER_HIGHLIGHT, std::vector<WinnerHighLight>(2)),
        eventOf(GameEvent::PAIR_WIN_LIST, pairs),
        eventOf(GameEvent::WINNER, WiningList {}),
    };
    deliver(round);
    EXPECT_THAT(table->calls, ElementsAre("joinAtMiddelEnable", "joinAtMiddelEnable", "joinAtMiddelEnable",
        "joinAtMiddelEnable", "joinAtMiddelEnable"));

    // BLANK_CARD opens a round as BET_COINS_LIST does; it turns the chips off either way.
    table->calls.clear();
    deliver({ eventOf(GameEvent::BLANK_CARD, BlankCardModel {}) });
    deliver(round);
    EXPECT_THAT(table->calls, ElementsAre("enableAllCoins off", "setBlankCards", "enableAllCoins off", "setCard 2",
        "setCountCount 8", "WinnerHighLightEvent 2", "WinnerHighEvent PLAYERPAIR BANKERPAIR", "Winner"));
}

TEST_F(GameControllerTest, afterAPauseOnlyAnOpeningAFullSecondAfterResumingStartsTheRound)
{
    openTable();
    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(1)) });
    ASSERT_TRUE(router->isRoundStartForMe);

    scene->setPaused(true);
    EXPECT_TRUE(router->isPauseGame);
    EXPECT_FALSE(router->isRoundStartForMe);
    scene->setPaused(false);
    table->calls.clear();

    // The rest of the round is not shown, and neither is an opening within the second.
    deliver({ eventOf(GameEvent::BET_RESPONSE, bet("u2", 100)), eventOf(GameEvent::BLANK_CARD, BlankCardModel {}) });
    scene->advanceTime(0.9);
    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(2)) });
    EXPECT_THAT(table->calls, ElementsAre("joinAtMiddelEnable", "enableAllCoins off", "joinAtMiddelEnable", "joinAtMiddelEnable"));
    EXPECT_TRUE(router->isPauseGame);

    // A second pause inside the wait starts it over.
    scene->setPaused(true);
    scene->setPaused(false);
    scene->advanceTime(0.5);
    EXPECT_TRUE(router->isPauseGame);
    scene->advanceTime(0.6);
    EXPECT_FALSE(router->isPauseGame);

    table->calls.clear();
    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(3)), eventOf(GameEvent::BET_RESPONSE, bet("u2", 100)) });
    EXPECT_THAT(table->calls, ElementsAre("setBetCoinList round 3", "betResponse u2 100"));
}

TEST_F(GameControllerTest, aFlashMessageShowsTheNoticeOfTheCurrentLanguage)
{
    openTable();
    auto toastNode = std::make_unique<engine::Node>("Toast");
    auto& toast = toastNode->addComponent<ToastView>();
    auto textNode = std::make_unique<engine::Node>("Message");
    auto& text = textNode->addComponent<engine::Text>();
    toastNode->addChild(std::move(textNode));
    toast.messageText = &text;
    scene->root().addChild(std::move(toastNode));

    MsgModel notice;
    notice.Msg = "a";
    notice.KoreMsg = "b";
    struct Case {
        std::string_view language;
        std::string shown;
    };
    for (const Case& c : { Case { engine::Localization::English, "a" }, Case { engine::Localization::Korean, "b" } }) {
        SCOPED_TRACE(std::string(c.language));
        ASSERT_TRUE(engine::Localization::instance().setLanguage(c.language));
        text.setText("");
        deliver({ eventOf(GameEvent::FLASH_MESSAGE, notice) });
        EXPECT_EQ(text.text(), c.shown);
        EXPECT_TRUE(toast.node().activeSelf());
    }
    // The notice stays for a second and a half.
    scene->advanceTime(1.4);
    EXPECT_TRUE(toast.node().activeSelf());
    scene->advanceTime(0.2);
    EXPECT_FALSE(toast.node().activeSelf());
}

TEST_F(GameControllerTest, aJoiningClientSeesTheCardsFirstThenEveryBetInOrder)
{
    openTable();
    // Before any opening, every replayed part meets the round-start rule and is refused.
    deliver({ eventOf(GameEvent::NEW_USER_GAME_UPDATE, runningRound()) });
    EXPECT_THAT(table->calls, ElementsAre("joinAtMiddelEnable", "joinAtMiddelEnable", "joinAtMiddelEnable", "joinAtMiddelEnable"));

    table->calls.clear();
    deliver({ eventOf(GameEvent::BET_COINS_LIST, opening(4)), eventOf(GameEvent::NEW_USER_GAME_UPDATE, runningRound()) });
    EXPECT_THAT(table->calls, ElementsAre("setBetCoinList round 4", "enableAllCoins off", "setCard 2", "betResponse a 100",
        "betResponse b 200", "betResponse c 300"));

    // A round without cards or bets so far, and no round at all, replay nothing.
    table->calls.clear();
    deliver({ eventWithBody(GameEvent::NEW_USER_GAME_UPDATE, "{}"), eventWithBody(GameEvent::NEW_USER_GAME_UPDATE, "null") });
    EXPECT_THAT(table->calls, IsEmpty());
}

// The router finds the table anew at every event: a destroyed screen counts as absent at once,
// and a screen opened later receives the events from then on.
TEST_F(GameControllerTest, eventsForADestroyedTableScreenAreDroppedAndANewScreenGetsTheNextOnes)
{
    openTable();
    table->node().destroy();
    scene->advance(Frame);
    table = nullptr;
    deliver({ eventOf(GameEvent::PLAYER_DATA, std::vector<PlayerData>(2)), eventWithBody(GameEvent::RESET_DATA, "") });
    EXPECT_TRUE(capture->has("GameController::SetPlayersData: no table screen is open; the event is dropped"));
    EXPECT_TRUE(capture->has("GameController::ResetData: no table screen is open; the event is dropped"));
    ASSERT_TRUE(router->playerDataList);
    EXPECT_EQ(router->playerDataList->size(), 2u) << "the router keeps the table data while no screen is open";

    auto tableNode = std::make_unique<engine::Node>("Table");
    auto& reopened = tableNode->addComponent<RecordingTableView>();
    scene->root().addChild(std::move(tableNode));
    deliver({ eventWithBody(GameEvent::RESET_DATA, "") });
    EXPECT_THAT(reopened.calls, ElementsAre("ResetAllData"));
}

TEST_F(GameControllerTest, keepsItselfAsInstanceWhileItLives)
{
    openTable();
    EXPECT_EQ(GameController::Instance.get(), router);
    EXPECT_EQ(EventController::Instance.get(), channel);
    router->node().destroy();
    channel->node().destroy();
    scene->advance(Frame);
    EXPECT_FALSE(GameController::Instance);
    EXPECT_FALSE(EventController::Instance);
}

} // namespace
} // namespace punto::testing
