/*
 * Drives the betting part of a round through a complete scene and checks the messages it sends and
 * what its widgets show. A test opens a betting window, then either presses an area or calls a
 * betting operation, and reads the outgoing bet back from its JSON. Server answers are imitated by
 * handing a bet response or a clear response straight to the table, after which amounts, buttons,
 * chips and glows are compared. Every test or table case builds its own scene, so no state passes
 * between them. The window has to be opened before presses or responses, and the glow tests also
 * rely on scene time moved on by running frames.
 */
#include "client/foundation/RecordJson.h"
#include "tests/client/table/round/RoundScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace punto::testing {
namespace {

using engine::Color;

// Label colour of the chips that are not chosen; the chosen one is white.
const Color ChipBrown = Color::rgba8(99, 66, 0, 255);
// Label colour of the Player area while it takes bets. A stopped area turns black, so comparing
// with this tells whether the area is still lit.
const Color PlayerBlue = Color::rgba8(109, 164, 255, 255);

// Gives a default model when no bet was sent, which could pass for a real one in a comparison with
// zeros. Callers that depend on a bet having gone out check the count of sent messages as well.
BetModel lastBet(const RoundScene& s)
{
    auto bets = s.sent(GameEvent::PLAYER_BET);
    if (bets.empty())
        return {};
    auto read = fromJson<BetModel>(bets.back());
    // The error is streamed only when the check fails, so it is not read after a good parse. An
    // EXPECT is needed here because the ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(read) << read.error();
    return read ? read.value() : BetModel {};
}

// Keeps the order of the buttons, so a test can compare the whole row with one expected list and
// see a swapped label as well as a wrong one.
std::vector<std::string> chipLabels(const RoundScene& s)
{
    std::vector<std::string> labels;
    for (const auto& chip : s.refs().betCoinButtons)
        labels.push_back(chip.label->text());
    return labels;
}

// ---- The betting window ----------------------------------------------------------------------

TEST(BettingWindow, OpensBettingWithTheRoundTheButtonsTheTimerAndTheGlows)
{
    RoundScene s;
    // The last argument is the round number, expected below both as the text on the table and in
    // the stored coin list.
    s.openWindow(UsualChips, 20, 31);
    const auto& b = s.betting();
    EXPECT_TRUE(b.isBetEnable && b.isPlayerPlace && b.isBankerPlace);
    EXPECT_FALSE(b.isPass);
    EXPECT_EQ(s.refs().roundText->text(), "31");
    // Stops the test here if no list was stored, since the next line dereferences it.
    ASSERT_TRUE(b.betCoinList);
    EXPECT_EQ(b.betCoinList->Round, 31);
    for (auto* button : { s.refs().reBetPlayerButton.get(), s.refs().reBetBankerButton.get(), s.refs().betPassrButton.get() })
        EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(s.round().timerRoutine.isRunning());
    // Thousands are shortened to K, and the last button reads MAX in place of its amount.
    EXPECT_EQ(chipLabels(s), (std::vector<std::string> { "100", "500", "1K", "5K", "MAX" }));
    for (std::size_t k = 0; k < UsualChips.size(); ++k) {
        EXPECT_EQ(s.chipValue(k), UsualChips[k]) << "the MAX chip still bets its value";
        EXPECT_TRUE(s.chip(k).node->activeSelf());
        EXPECT_TRUE(s.chip(k).toggle->interactable());
    }
    // Coloured labels are the visible sign that an area accepts bets: blue for Player, green for
    // Tie, red for Banker Pair.
    EXPECT_EQ(s.labelColour(BetOn::PLAYER), PlayerBlue);
    EXPECT_EQ(s.labelColour(BetOn::TIE), Color(0, 1, 0, 1));
    EXPECT_EQ(s.labelColour(BetOn::BANKERPAIR), Color(1, 0, 0, 1));
}

// Sends a second coin list to a table that already holds the usual chips. Values go to the buttons
// by position: with 50, 250 and 2000 the first three change to 50, 250 and 2K, while the last two
// keep 5000 and 10000 but stay hidden. A sixth or seventh value has no button and is dropped, and
// -500 is taken as 500.
TEST(BettingWindow, ChipValuesBeyondTheButtonsAreIgnoredAndMissingOnesKeepTheOldChips)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> chips;
        std::vector<std::string> labels;
        std::vector<std::int32_t> values;
        // Whether the new list made each chip visible again, not whether the chip has a usable
        // value.
        std::vector<bool> shown;
    };
    const std::vector<Case> cases {
        { "longer", { 100, 200, 300, 400, 500, 600, 700 }, { "100", "200", "300", "400", "MAX" }, { 100, 200, 300, 400, 500 },
            { true, true, true, true, true } },
        { "shorter", { 50, 250, 2000 }, { "50", "250", "2K", "5K", "MAX" }, { 50, 250, 2000, 5000, 10000 },
            { true, true, true, false, false } },
        { "none", {}, { "100", "500", "1K", "5K", "MAX" }, UsualChips, { false, false, false, false, false } },
        { "a negative value", { 100, -500, 1000, 5000, 20000 }, { "100", "500", "1K", "5K", "MAX" }, { 100, 500, 1000, 5000, 20000 },
            { true, true, true, true, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundScene s;
        s.openWindow();
        // With all chips hidden first, a chip that is visible afterwards must have been turned on
        // by the new list.
        s.betting().hideAllCoins(false);
        BetCoinList next;
        next.BetAmountList = c.chips;
        next.TimeForGameStart = 20;
        s.table->setBetCoinList(next);
        EXPECT_EQ(chipLabels(s), c.labels);
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(s.chipValue(k), c.values[k]) << k;
            EXPECT_EQ(s.chip(k).node->activeSelf(), c.shown[k]) << k;
        }
    }
}

// ---- Presses on the areas ----------------------------------------------------------------------

TEST(BettingPress, APressSendsTheChosenChipAsABetFromTheUsersSeat)
{
    RoundScene s;
    s.openWindow();
    // Index 2 is the third of the usual chips, worth 1000, which is the amount expected in the
    // message below.
    s.chip(2).toggle->setIsOn(true);
    s.press(BetOn::TIE);
    ASSERT_EQ(s.sent(GameEvent::PLAYER_BET).size(), 1u);
    BetModel bet = lastBet(s);
    EXPECT_EQ(bet.UserId, MyUserId);
    EXPECT_EQ(bet.Pos, MyPos);
    EXPECT_EQ(bet.BetType, BetType::BET);
    EXPECT_EQ(bet.BetOn, BetOn::TIE);
    EXPECT_EQ(bet.BetAmount, 1000);
    EXPECT_EQ(bet.Chips, 0);
    EXPECT_EQ(bet.TotalBetOn, 0);
    EXPECT_TRUE(s.betting().TieBetPlaced);
    for (const auto& chip : s.refs().betCoinButtons)
        EXPECT_FALSE(chip.toggle->interactable()) << "locked until a bet is reported";
}

// Runs the same steps from both sides, because the exclusion has to hold whichever side is taken
// first.
TEST(BettingPress, PlayerAndBankerExcludeEachOtherUntilAClearResponse)
{
    struct Case {
        BetOn first, second;
    };
    for (const auto& c : { Case { BetOn::PLAYER, BetOn::BANKER }, Case { BetOn::BANKER, BetOn::PLAYER } }) {
        SCOPED_TRACE(static_cast<int>(c.first));
        RoundScene s;
        s.openWindow();
        s.press(c.first);
        s.press(c.second);
        ASSERT_EQ(s.sent(GameEvent::PLAYER_BET).size(), 1u) << "the other side sends nothing";
        EXPECT_EQ(lastBet(s).BetOn, c.first);
        // The pairs and the tie stay open whatever side was taken.
        for (BetOn free : { BetOn::PLAYERPAIR, BetOn::TIE, BetOn::BANKERPAIR })
            s.press(free);
        // One bet from the first side plus the three free areas makes four. The chips are locked
        // after the first press, yet these presses still bet with the chip that was left on.
        EXPECT_EQ(s.sent(GameEvent::PLAYER_BET).size(), 4u);

        ClearBetResModel cleared;
        // A clear response for the user's seat with a total of zero; it reopens the side that the
        // first press had closed.
        cleared.PlayerBetResponseModels = std::vector { RoundScene::reported(MyPos, MyUserId, c.first, 0, 0) };
        s.table->clearBetRes(cleared);
        s.press(c.second);
        // The fifth message proves that the excluded side can bet again without a new window being
        // opened.
        ASSERT_EQ(s.sent(GameEvent::PLAYER_BET).size(), 5u);
        EXPECT_EQ(lastBet(s).BetOn, c.second);
    }
}

TEST(BettingPress, NoBetWithoutAChipOnAnAreaOrWhileTheWindowIsOpen)
{
    {
        SCOPED_TRACE("no chip on");
        RoundScene s;
        s.openWindow();
        // With no chip on, the press has no amount to bet and the side flags stay as they were.
        // That differs from the closed window further down, where the flags do move.
        s.betting().coinGroup->setAllTogglesOff();
        s.press(BetOn::PLAYER);
        EXPECT_TRUE(s.sent(GameEvent::PLAYER_BET).empty());
        EXPECT_FALSE(s.betting().PlayerBetPlaced);
        EXPECT_TRUE(s.betting().isBankerPlace);
    }
    {
        SCOPED_TRACE("off the areas");
        RoundScene s;
        s.openWindow();
        // Both points lie outside the five areas, one above or below them and one to the side, so
        // the press must not be matched to a nearest area.
        s.pressAt({ 0, 520 });
        s.pressAt({ -1100, 0 });
        EXPECT_TRUE(s.sent(GameEvent::PLAYER_BET).empty());
    }
    {
        SCOPED_TRACE("window closed");
        RoundScene s;
        // A window that starts with 10 seconds left is already closed to betting, which gives the
        // closed state without running the clock.
        s.openWindow(UsualChips, 10);
        ASSERT_FALSE(s.betting().isBetEnable);
        s.press(BetOn::PLAYER);
        EXPECT_TRUE(s.sent(GameEvent::PLAYER_BET).empty());
        EXPECT_TRUE(s.betting().PlayerBetPlaced) << "the flags move even when nothing is sent";
        EXPECT_FALSE(s.betting().isBankerPlace);
    }
}

// Calls the operations directly instead of pressing on the table. A press on Banker after Player
// sends nothing, whereas these two calls send two bets.
TEST(BettingPress, TheClickOperationsBetWithoutTheSideCheck)
{
    RoundScene s;
    s.openWindow();
    s.chip(1).toggle->setIsOn(true);
    s.betting().clickPlayer();
    s.betting().clickBanker();
    auto bets = s.sent(GameEvent::PLAYER_BET);
    ASSERT_EQ(bets.size(), 2u);
    EXPECT_EQ(lastBet(s).BetOn, BetOn::BANKER);
    EXPECT_EQ(lastBet(s).BetAmount, 500);
    // Each click closes the opposite side: the Player click shuts Banker and the Banker click
    // shuts Player, so neither is open at the end.
    EXPECT_FALSE(s.betting().isPlayerPlace);
    EXPECT_FALSE(s.betting().isBankerPlace);
    EXPECT_TRUE(s.betting().PlayerBetPlaced && s.betting().BankerBetPlaced);
}

// Fractions are dropped toward zero, so -7.9 gives -7 where rounding down would give -8. Amounts
// beyond the range stop at its ends: 1e12 becomes 2147483647. NaN becomes 0. The limits matter
// because a plain C++ cast of such a double to an integer is undefined behaviour.
TEST(BettingPress, AmountsAreCutTowardZeroInto32Bits)
{
    struct Case {
        double amount;
        std::int64_t sent;
    };
    for (const auto& c : { Case { 499.9, 499 }, Case { -7.9, -7 }, Case { 1e12, std::numeric_limits<std::int32_t>::max() },
             Case { -1e12, std::numeric_limits<std::int32_t>::min() }, Case { std::nan(""), 0 } }) {
        SCOPED_TRACE(c.amount);
        RoundScene s;
        s.openWindow();
        // The same value goes in for both amounts, so one call checks the conversion of BetAmount
        // and of Chips.
        s.betting().makeBet(c.amount, c.amount, BetOn::TIE, BetType::BET);
        BetModel bet = lastBet(s);
        EXPECT_EQ(bet.BetAmount, c.sent);
        EXPECT_EQ(bet.Chips, c.sent);
    }
}

TEST(BettingPress, RepeatAndClearAskTheServerWithTheUserAlone)
{
    RoundScene s;
    s.openWindow();
    s.betting().reBetPlayer();
    s.betting().reBetBanker();
    s.betting().clearBet();
    // Compared with the whole body below, so an extra field in the request fails the test just as
    // a missing one does.
    const Json user { { "UserId", MyUserId } };
    for (GameEvent event : { GameEvent::REBET_PLAYER, GameEvent::REBET_BANKER, GameEvent::CLEAR_BET }) {
        auto bodies = s.sent(event);
        ASSERT_EQ(bodies.size(), 1u) << enumName(event);
        EXPECT_EQ(bodies.front(), user);
    }
    EXPECT_TRUE(s.chip(0).toggle->interactable()) << "nothing changes until the server answers";
    EXPECT_TRUE(s.refs().reBetPlayerButton->interactable());
}

// ---- Bet responses ---------------------------------------------------------------------------

TEST(BettingResponse, TheAmountTextShowsTheUsersPartAndEveryonesTotal)
{
    // keptBefore is the user's own stake on Player remembered from earlier, and keptAfter is what
    // must be remembered once the response has been handled.
    struct Case {
        const char* name;
        BetModel bet;
        std::int32_t keptBefore;
        std::string text;
        std::int32_t keptAfter;
    };
    // The last two numbers of a report are the bettor's part and the total of everyone. A user's
    // own report of 1000 and 3000 shows 1K/3K and stores 1000. Another player's 250 of 600 is not
    // shown as a part: the stored 100 is used, giving 100/600. The last case is 2^32 + 100, shown
    // in full as text while 100 is what remains in the 32-bit store.
    const std::vector<Case> cases {
        { "own bet", RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 1000, 3000), 0, "1K/3K", 1000 },
        { "own bet, nothing of the user's", RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 0, 300), 50, "300", 50 },
        { "another's bet, the user has some", RoundScene::reported(OtherPos, OtherUserId, BetOn::PLAYER, 250, 600), 100, "100/600", 100 },
        { "another's bet, the user has none", RoundScene::reported(OtherPos, OtherUserId, BetOn::PLAYER, 250, 600), 0, "600", 0 },
        { "another's first bet", RoundScene::reported(OtherPos, OtherUserId, BetOn::PLAYER, 0, 600), 100, "600", 100 },
        { "a negative total", RoundScene::reported(OtherPos, OtherUserId, BetOn::PLAYER, 0, -40), 0, "0", 0 },
        { "own total beyond 32 bits", RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 4294967396, 4294967396), 0,
            "4294967396/4294967396", 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundScene s;
        s.openWindow();
        // Slot 1 of the array belongs to the Player area, the one these cases bet on.
        s.betting().betOnvalueByMe[1] = c.keptBefore;
        s.table->betResponse(c.bet);
        EXPECT_TRUE(s.amountShown(BetOn::PLAYER));
        EXPECT_EQ(s.amountText(BetOn::PLAYER), c.text);
        EXPECT_EQ(s.betting().betOnvalueByMe[1], c.keptAfter);
    }
}

// A report from either seat opens Clear and the chips; the repeat and pass buttons close only when
// the report is for the user's own seat.
TEST(BettingResponse, AnyAreaBetEnablesClearAndUnlocksTheChipsAndTheUsersOwnDisablesRepeatAndPass)
{
    struct Case {
        std::int32_t pos;
        bool ownButtonsOn;
    };
    for (const auto& c : { Case { MyPos, false }, Case { OtherPos, true } }) {
        SCOPED_TRACE(c.pos);
        RoundScene s;
        s.openWindow();
        // The press locks the chips, so finding them open later shows that the response unlocked
        // them.
        s.press(BetOn::TIE);
        // Turned off beforehand for the same reason: the response has to be what turns it on.
        s.refs().clearButton->setInteractable(false);
        s.table->betResponse(RoundScene::reported(c.pos, c.pos == MyPos ? MyUserId : OtherUserId, BetOn::TIE, 0, 100));
        EXPECT_TRUE(s.refs().clearButton->interactable());
        EXPECT_TRUE(s.chip(0).toggle->interactable());
        EXPECT_EQ(s.refs().reBetPlayerButton->interactable(), c.ownButtonsOn);
        EXPECT_EQ(s.refs().reBetBankerButton->interactable(), c.ownButtonsOn);
        EXPECT_EQ(s.refs().betPassrButton->interactable(), c.ownButtonsOn);
    }
}

TEST(BettingResponse, NothingIsShownBeforeTheUsersSeatIsKnown)
{
    RoundScene s;
    s.openWindow();
    // Without this data the table cannot tell the user's bets from those of others, and the
    // response is expected to leave the scene alone.
    s.table->seats().myPlayerData.reset();
    // Locked by hand so that an unlock by the response would be noticed.
    s.betting().enableAllCoins(false);
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::TIE, 0, 100));
    EXPECT_FALSE(s.amountShown(BetOn::TIE));
    EXPECT_FALSE(s.chip(0).toggle->interactable());
}

// The five areas have the numbers 0 to 4. The cases take the values just outside on both sides,
// one a little further and the two extremes of 32 bits, and send them through the bet response,
// the clear response and the label colouring.
TEST(BettingResponse, AreasOutsideTheTableAreNeverUsedAsIndices)
{
    for (std::int32_t raw : { -1, 5, 7, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min() }) {
        SCOPED_TRACE(raw);
        RoundScene s;
        s.openWindow();
        s.refs().clearButton->setInteractable(false);
        s.betting().enableAllCoins(false);
        const auto area = static_cast<BetOn>(raw);
        // Reported for the user's own seat with a real amount, because that is the path which
        // stores the user's part by area.
        s.table->betResponse(RoundScene::reported(MyPos, MyUserId, area, 500, 500));
        for (int k = 0; k < 5; ++k)
            EXPECT_FALSE(s.amountShown(static_cast<BetOn>(k)));
        EXPECT_EQ(s.betting().betOnvalueByMe, (std::array<std::int32_t, 5> {}));
        EXPECT_FALSE(s.refs().clearButton->interactable());
        EXPECT_TRUE(s.chip(0).toggle->interactable()) << "a response still unlocks the chips";

        ClearBetResModel cleared;
        cleared.PlayerBetResponseModels = std::vector { RoundScene::reported(OtherPos, OtherUserId, area, 0, 300) };
        s.table->clearBetRes(cleared);
        s.betting().SetTextColorBetOn(area, Color::white());
        EXPECT_EQ(s.labelColour(BetOn::PLAYER), PlayerBlue);
    }
}

TEST(BettingResponse, APassKeepsTheChipsOpenAndTheButtonsClosedForTheRestOfTheRound)
{
    RoundScene s;
    s.openWindow();
    s.betting().betPass();
    ASSERT_EQ(s.sent(GameEvent::PLAYER_BET).size(), 1u);
    BetModel pass = lastBet(s);
    EXPECT_EQ(pass.BetType, BetType::PASS);
    EXPECT_EQ(pass.BetOn, BetOn::NONE);
    EXPECT_EQ(pass.BetAmount, 0);
    EXPECT_TRUE(s.betting().isPass);
    EXPECT_FALSE(s.chip(0).toggle->interactable());

    // Checked twice, after the user's own pass is reported and again after another player bets.
    // The second time matters because a bet on an area normally enables Clear, and the pass has to
    // override that.
    auto expectPassed = [&] {
        EXPECT_TRUE(s.chip(0).toggle->interactable());
        for (auto* button : { s.refs().clearButton.get(), s.refs().reBetPlayerButton.get(), s.refs().reBetBankerButton.get(),
                 s.refs().betPassrButton.get() })
            EXPECT_FALSE(button->interactable()) << button->node().name();
    };
    s.table->betResponse(RoundScene::reported(MyPos, MyUserId, BetOn::NONE, 0, 0, BetType::PASS));
    expectPassed();
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::BANKER, 200, 200));
    expectPassed();
    // The pass closes the buttons but does not stop amounts of other players from being shown.
    EXPECT_EQ(s.amountText(BetOn::BANKER), "200");

    s.openWindow();
    EXPECT_FALSE(s.betting().isPass) << "the next window";
}

TEST(BettingResponse, AnotherPlayersPassLocksTheChips)
{
    RoundScene s;
    s.openWindow();
    s.table->betResponse(RoundScene::reported(OtherPos, OtherUserId, BetOn::NONE, 0, 0, BetType::PASS));
    EXPECT_FALSE(s.chip(0).toggle->interactable());
}

// ---- Clear responses -------------------------------------------------------------------------

TEST(BettingClear, TheClearedSeatsAmountsGoAndTheUsersOwnPartStays)
{
    // The text in the box before the clear is the starting state, and the response carries just
    // the new total. From 100/600, another player's clear down to 300 gives 100/300, while the
    // user's own clear down to 500 drops the part and gives 500. A total of zero empties the text
    // and hides the box.
    struct Case {
        const char* name;
        std::int32_t clearedPos;
        std::string before;
        std::int64_t newTotal;
        std::string after;
        bool shown;
    };
    const std::vector<Case> cases {
        { "another's clear keeps the user's part", OtherPos, "100/600", 300, "100/300", true },
        { "another's clear, no part of the user's", OtherPos, "600", 300, "300", true },
        { "the user's own clear", MyPos, "100/600", 500, "500", true },
        { "nothing left", OtherPos, "100/600", 0, "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundScene s;
        s.openWindow();
        s.amountBox(BetOn::TIE).setActive(true);
        // Only the text is set, not the stored stake, so the 100 that survives in 100/300 has to
        // come from the text itself.
        s.amountBox(BetOn::TIE).child(0)->getComponent<engine::Text>()->setText(c.before);
        ClearBetResModel cleared;
        // The second record names an area that does not exist; it must be passed over without
        // spoiling the result of the first.
        cleared.PlayerBetResponseModels = std::vector {
            RoundScene::reported(c.clearedPos, "", BetOn::TIE, 0, c.newTotal),
            RoundScene::reported(c.clearedPos, "", static_cast<BetOn>(9), 0, 300),
        };
        s.table->clearBetRes(cleared);
        EXPECT_EQ(s.amountText(BetOn::TIE), c.after);
        EXPECT_EQ(s.amountShown(BetOn::TIE), c.shown);
    }
}

TEST(BettingClear, ReopensBothSidesUnlocksAndShowsTheChipsAndDisablesClear)
{
    // The records are optional. Running without them shows that the reopening and unlocking do not
    // depend on any area being listed.
    for (bool withRecords : { true, false }) {
        SCOPED_TRACE(withRecords);
        RoundScene s;
        s.openWindow();
        s.press(BetOn::PLAYER);
        s.press(BetOn::TIE);
        // Clear is switched on and the chips are hidden so that both checks at the end start from
        // the opposite state.
        s.refs().clearButton->setInteractable(true);
        s.betting().hideAllCoins(false);
        ClearBetResModel cleared;
        if (withRecords)
            cleared.PlayerBetResponseModels = std::vector { RoundScene::reported(MyPos, MyUserId, BetOn::PLAYER, 0, 0) };
        s.table->clearBetRes(cleared);
        const auto& b = s.betting();
        EXPECT_TRUE(b.isPlayerPlace && b.isBankerPlace);
        EXPECT_FALSE(b.PlayerBetPlaced || b.BankerBetPlaced || b.TieBetPlaced);
        EXPECT_FALSE(s.refs().clearButton->interactable());
        for (const auto& chip : s.refs().betCoinButtons) {
            EXPECT_TRUE(chip.node->activeSelf());
            EXPECT_TRUE(chip.toggle->interactable());
        }
    }
}

// ---- The chip selector -----------------------------------------------------------------------

TEST(BettingChips, TheChosenChipsLabelIsWhiteAndTheOthersBrown)
{
    RoundScene s;
    s.openWindow();
    EXPECT_EQ(s.chip(0).label->color(), Color::white()) << "the group starts with the first chip on";
    // Chips are selected by name, counted from zero, so Coin3 is the fourth chip.
    ASSERT_TRUE(s.betting().coinGroup->select("Coin3"));
    EXPECT_EQ(s.betting().coinGroup->Active(), s.chip(3).toggle.get());
    for (std::size_t k = 0; k < s.refs().betCoinButtons.size(); ++k)
        EXPECT_EQ(s.chip(k).label->color(), k == 3 ? Color::white() : ChipBrown) << k;
    // An unknown name is refused with false, and the earlier choice stays active.
    EXPECT_FALSE(s.betting().coinGroup->select("Coin9"));
    EXPECT_EQ(s.betting().coinGroup->Active(), s.chip(3).toggle.get());
}

// ---- Area glows ------------------------------------------------------------------------------

// The times at which the glow stopped growing brighter and began to fade, over a run of frames.
std::vector<double> glowPeaks(RoundScene& s, BetOn betOn, double seconds)
{
    std::vector<double> peaks;
    // Times are measured from the moment of the call. The function runs the scene's frames itself,
    // so a test that calls it twice looks at two consecutive stretches of time.
    const double start = s.scene.clock().time();
    float before = s.innerGlow(betOn).color().a;
    double beforeAt = 0;
    // A peak needs a rise first. A glow that is already fading when the call begins therefore adds
    // none, and neither does one that stays dark.
    bool rising = false;
    while (s.scene.clock().time() - start < seconds) {
        s.frame();
        const float alpha = s.innerGlow(betOn).color().a;
        const double at = s.scene.clock().time() - start;
        if (alpha > before)
            rising = true;
        else if (alpha < before && rising) {
            // The fall is noticed one frame late, so the time of the previous frame, the last at
            // full brightness, is recorded.
            peaks.push_back(beforeAt);
            rising = false;
        }
        before = alpha;
        beforeAt = at;
    }
    return peaks;
}

TEST(BettingGlow, AnAreaPulsesOnceASecondWhileItAcceptsBets)
{
    RoundScene s;
    s.openWindow();
    // With a peak at 0.8 seconds in each one-second cycle, 3.5 seconds hold those at 0.8, 1.8 and
    // 2.8; the next would come at 3.8. The tolerance leaves room for the length of a frame.
    auto peaks = glowPeaks(s, BetOn::PLAYERPAIR, 3.5);
    ASSERT_EQ(peaks.size(), 3u);
    EXPECT_NEAR(peaks[0], 0.8, 0.05);
    EXPECT_NEAR(peaks[1] - peaks[0], 1.0, 0.05);
    EXPECT_NEAR(peaks[2] - peaks[1], 1.0, 0.05);
}

TEST(BettingGlow, ASideThatWasExcludedEndsItsCycleThenStops)
{
    RoundScene s;
    s.openWindow(UsualChips, 30);
    // Puts the press in the middle of the second cycle. The Player label is still blue right after
    // it, and by 2.3 seconds the cycle that ended at 2.0 has turned it black.
    s.run(1.3);
    s.press(BetOn::BANKER);
    EXPECT_EQ(s.labelColour(BetOn::PLAYER), PlayerBlue) << "until the cycle ends";
    s.run(1.0);
    EXPECT_EQ(s.labelColour(BetOn::PLAYER), Color::black());
    EXPECT_TRUE(glowPeaks(s, BetOn::PLAYER, 2.0).empty());
    EXPECT_LT(s.innerGlow(BetOn::PLAYER).color().a, 0.01f);
    // The Player check before it has used up two seconds, so this looks at about 4.3 to 6.3
    // seconds, with peaks at 4.8 and 5.8. The window is opened with 30 seconds to keep betting
    // open that long.
    EXPECT_EQ(glowPeaks(s, BetOn::BANKER, 2.0).size(), 2u) << "the side taken goes on";
}

TEST(BettingGlow, WhenBettingClosesTheLabelsOfTheAreasBetOnKeepTheirColour)
{
    RoundScene s;
    s.openWindow(UsualChips, 20);
    s.press(BetOn::BANKER);
    // Long enough for a window of 20 seconds to close to bets, which the next line confirms before
    // the colours are compared.
    s.run(8);
    ASSERT_FALSE(s.betting().isBetEnable);
    EXPECT_EQ(s.labelColour(BetOn::BANKER), Color(1, 0, 0, 1));
    for (BetOn idle : { BetOn::PLAYERPAIR, BetOn::PLAYER, BetOn::TIE, BetOn::BANKERPAIR })
        EXPECT_EQ(s.labelColour(idle), Color::black()) << static_cast<int>(idle);
    // The Banker label keeps its red, but its glow ends with the others.
    EXPECT_TRUE(glowPeaks(s, BetOn::BANKER, 2.0).empty());
}

TEST(BettingGlow, AClearRestartsOnlyTheGlowsThatHadStopped)
{
    RoundScene s;
    s.openWindow();
    s.press(BetOn::BANKER);
    s.run(1.5);
    // Confirms that the Player glow has ended before the clear. Otherwise the count of tweens
    // below would have no stopped glow to restart.
    ASSERT_TRUE(glowPeaks(s, BetOn::PLAYER, 1.0).empty());
    // Taken right before the clear with no frame run in between, so the difference comes from the
    // clear alone.
    const std::size_t before = s.scene.tweens().activeCount();
    ClearBetResModel cleared;
    cleared.PlayerBetResponseModels = std::vector { RoundScene::reported(MyPos, MyUserId, BetOn::BANKER, 0, 0) };
    s.table->clearBetRes(cleared);
    EXPECT_EQ(s.scene.tweens().activeCount(), before + 1) << "the Player glow again, the Banker one not twice";
    // The restarted glow begins a new cycle at the clear, so peaks at 0.8 and 1.8 fall within 2.1
    // seconds.
    auto peaks = glowPeaks(s, BetOn::PLAYER, 2.1);
    EXPECT_EQ(peaks.size(), 2u);
}

} // namespace
} // namespace punto::testing
