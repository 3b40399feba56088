/*
 * Runs chip flights on a table opened by the fixture and checks them by counting the nodes under
 * the stack holders. A holder's first two children are its big and small stack images, and further
 * children count as chips in flight. Bets and payouts add such chips, landing chips bring up the
 * stack images, and removeChipCoin takes both away. The checks rest on simulated time: run() calls
 * in a test add up, so changing one shifts the moment of those after it.
 */
#include "tests/client/table/seats/SeatsScene.h"

#include "client/foundation/Util.h"
#include "client/table/BettingController.h"
#include "engine/ui/Shine.h"

#include <cmath>
#include <limits>
#include <set>

namespace punto::testing {
namespace {

using ChipFlightsTest = SeatsTest;

enum class Deck { Hidden, Small, Big };

// One row of the stack rule: an amount and the deck expected on the holder's first and second
// image.
struct StackCase {
    double amount;
    Deck big;
    Deck small; // with the small image hidden before
};

float distance(engine::Vec3 a, engine::Vec3 b)
{
    return (a - b).length();
}

// Tells which deck a stack image shows by comparing its sprite with the two deck sprites of the
// table's scene.
class Stacks {
public:
    explicit Stacks(TableView& table) : table_(table) { }

    // An inactive image counts as Hidden whatever sprite it still carries. For active ones the
    // pictures are compared, so two sprites cut from the same picture match.
    Deck deckOf(engine::Node& image) const
    {
        if (!image.activeSelf())
            return Deck::Hidden;
        auto* picture = image.getComponent<engine::Image>();
        const auto& sprite = picture->sprite();
        if (sprite && table_.scene.chipDeckSmall && sprite->picture == table_.scene.chipDeckSmall->picture)
            return Deck::Small;
        if (sprite && table_.scene.chipDeckBig && sprite->picture == table_.scene.chipDeckBig->picture)
            return Deck::Big;
        // The failure is recorded here because the returned Hidden could otherwise satisfy a row
        // that expects a hidden image.
        ADD_FAILURE() << image.name() << " shows neither deck";
        return Deck::Hidden;
    }

private:
    TableView& table_;
};

TEST_F(ChipFlightsTest, TheStackRuleShowsMoreChipsForMore)
{
    // The rows sit on both sides of the limits 20, 100 and 400. 19.9 shows the small deck and 20
    // the big one; 99 leaves the second image hidden, 100 gives it the small deck and 400 the big
    // one.
    const StackCase cases[] {
        { 0, Deck::Small, Deck::Hidden },
        { 19.9, Deck::Small, Deck::Hidden },
        { 20, Deck::Big, Deck::Hidden },
        { 99, Deck::Big, Deck::Hidden },
        { 100, Deck::Big, Deck::Small },
        { 399, Deck::Big, Deck::Small },
        { 400, Deck::Big, Deck::Big },
        { 1e12, Deck::Big, Deck::Big },
    };
    Stacks stacks(table());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        engine::Node& holder = this->holder(BetOn::TIE, 3);
        // All rows share one holder, so it is emptied first. The rule leaves the second image
        // alone below 100, and a deck left by an earlier row would be read as this row's result.
        flights().removeChipCoin();
        ChipFlights::applyStackRule(holder, c.amount, table());
        EXPECT_EQ(stacks.deckOf(*holder.child(0)), c.big);
        EXPECT_EQ(stacks.deckOf(*holder.child(1)), c.small);
    }
}

TEST_F(ChipFlightsTest, BelowOneHundredTheSmallStackIsLeftAsItWas)
{
    Stacks stacks(table());
    engine::Node& holder = this->holder(BetOn::PLAYER, 0);
    // 500 is above 400, so both images start with the big deck and a later change to either can be
    // seen.
    ChipFlights::applyStackRule(holder, 500, table());
    for (double amount : { 50.0, 5.0 }) {
        ChipFlights::applyStackRule(holder, amount, table());
        EXPECT_EQ(stacks.deckOf(*holder.child(1)), Deck::Big) << amount;
    }
    // The last amount was 5, below 20, so the first image changed to the small deck while the
    // second kept the big one.
    EXPECT_EQ(stacks.deckOf(*holder.child(0)), Deck::Small);
    // Not a number: the stack stays as it is.
    ChipFlights::applyStackRule(holder, std::numeric_limits<double>::quiet_NaN(), table());
    EXPECT_EQ(stacks.deckOf(*holder.child(0)), Deck::Small);
}

// Follows one bet along its timeline. The first chip appears between 0.08 and 0.12 s, all five are
// in the air at 0.52 s, the first has landed by 0.64 s and the last by 1.14 s.
TEST_F(ChipFlightsTest, FiveChipsLeaveTheBettorsPanelATenthOfASecondApartAndLandInHisHolder)
{
    seats().sitPlayer({ me(0), player(2, "Ann") });
    PlayerView& ann = *seats().getPlayerView(2);
    engine::Node& target = holder(BetOn::BANKER, 2);
    const engine::Vec3 start = ann.node().worldPosition();
    const float way = distance(start, target.worldPosition());

    flights().betAnim(150, 2, BetOn::BANKER);
    run(0.08);
    EXPECT_EQ(chipsOnTable(), 0u) << "the first chip leaves after 0.1 s";
    run(0.04);
    // An assertion, because the next line reads child 2, which exists only if a chip is in the
    // holder.
    ASSERT_EQ(chipsIn(target), 1u);
    engine::Node& first = *target.child(2);
    EXPECT_EQ(first.name(), "bet");
    // The chip did not exist at 0.08 s, so at 0.12 s it has flown for 0.04 s at most. The 15
    // percent margin allows for that movement.
    EXPECT_LT(distance(first.worldPosition(), start), 0.15f * way) << "it starts at the panel";
    EXPECT_EQ(first.localScale(), engine::Vec3::one());
    EXPECT_EQ(ann.wagerAmount->text(), Util::coinFormat(150));
    EXPECT_TRUE(ann.wagerBox->activeSelf());

    run(0.4); // 0.52 s: all five are on their way, none has landed
    EXPECT_EQ(chipsIn(target), 5u);
    EXPECT_EQ(chipsOnTable(), 5u) << "only the bettor's holder of the bet's area";
    EXPECT_FALSE(bigStack(BetOn::BANKER, 2).activeSelf());
    run(0.12); // 0.64 s: the first landed
    EXPECT_EQ(chipsIn(target), 4u);
    Stacks stacks(table());
    // The first landing already shows the stack for the whole 150, big deck plus small deck,
    // although four chips are still flying.
    EXPECT_EQ(stacks.deckOf(bigStack(BetOn::BANKER, 2)), Deck::Big);
    EXPECT_EQ(stacks.deckOf(smallStack(BetOn::BANKER, 2)), Deck::Small);
    run(0.5); // 1.14 s: the last landed
    EXPECT_EQ(chipsOnTable(), 0u);
}

struct ShineCase {
    std::int32_t bettor;
    bool shines;
    bool withShine; // the stack images carry a shine before the flight
};

// The user sits at position 4. His stacks must shine even if the component was removed beforehand;
// another player's stacks may have no shine or a disabled one.
TEST_F(ChipFlightsTest, OnlyTheUsersOwnStacksShine)
{
    const ShineCase cases[] { { 4, true, true }, { 1, false, true }, { 4, true, false }, { 1, false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE("bettor " + std::to_string(c.bettor) + (c.withShine ? ", with a shine" : ", without a shine"));
        open(SoundSwitch::Unset);
        seats().sitPlayer({ me(4), player(1, "Ann") });
        for (engine::Node* image : { &bigStack(BetOn::PLAYER, c.bettor), &smallStack(BetOn::PLAYER, c.bettor) }) {
            if (auto* shine = image->getComponent<engine::Shine>(); shine && !c.withShine)
                image->removeComponent(*shine);
        }
        frame();
        // 500 fills both stack images, so the shine is checked on each of them while it is
        // visible.
        flights().betAnim(500, c.bettor, BetOn::PLAYER);
        run(1.1);
        for (engine::Node* image : { &bigStack(BetOn::PLAYER, c.bettor), &smallStack(BetOn::PLAYER, c.bettor) }) {
            // Looked up again after the flight, since the component may have been removed above
            // and added anew.
            auto* shine = image->getComponent<engine::Shine>();
            if (c.shines) {
                ASSERT_NE(shine, nullptr) << image->name();
                EXPECT_TRUE(shine->enabled()) << image->name();
            } else if (shine) {
                EXPECT_FALSE(shine->enabled()) << image->name();
            }
        }
    }
}

struct SoundCase {
    SoundSwitch stored;
    std::size_t betSounds;
    std::size_t payoutSounds;
};

// A bet sounds once for each of its five chips, a payout once for all of its chips. A switch that
// was never stored counts as on.
TEST_F(ChipFlightsTest, EveryBetChipSoundsAndAPayoutSoundsOnceWhenSoundIsOn)
{
    const SoundCase cases[] { { SoundSwitch::Unset, 5, 1 }, { SoundSwitch::On, 5, 1 }, { SoundSwitch::Off, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        // Opening the table also clears the audio history, so the counts of a row start from zero.
        open(c.stored);
        seats().sitPlayer({ me(0) });
        flights().betAnim(50, 0, BetOn::TIE);
        table().startRoutine(flights().WinChipAnimEnumer(50, BetOn::TIE));
        // Bet and payout run side by side and are told apart by clip name. The payout starts at
        // about 1.1 s, so 2 s takes in both.
        run(2);
        EXPECT_EQ(sounds("BettingChip"), c.betSounds);
        EXPECT_EQ(sounds("WinningCoin"), c.payoutSounds);
    }
}

TEST_F(ChipFlightsTest, ABetForASeatWithoutAPanelFliesNothing)
{
    seats().sitPlayer({ me(0), player(3, "Ann") });
    // A control: betAnims puts a single chip in the air at once, which shows that seat 3 is able
    // to bet before the refused cases follow.
    flights().betAnims(40, 3, BetOn::PLAYER);
    frame();
    ASSERT_EQ(chipsOnTable(), 1u) << "a seated player's bet flies";
    flights().removeChipCoin();
    // The control bet opened the wager box. It is closed here so that the check at the end can
    // tell whether a refused bet opened it again.
    seats().getPlayerView(3)->wagerBoxEnable(false);
    frame();

    struct Case {
        std::int32_t seat;
        BetOn area;
    };
    // Seat 5 is free, -1 and 9 lie outside the table, and the last two rows pair the seated player
    // with a value that is no bet area.
    for (Case c : { Case { 5, BetOn::PLAYER }, Case { -1, BetOn::PLAYER }, Case { 9, BetOn::BANKER }, Case { 3, BetOn::NONE },
             Case { 3, static_cast<BetOn>(-2) } }) {
        SCOPED_TRACE(c.seat);
        flights().betAnim(40, c.seat, c.area);
        run(1.2);
        // After 1.2 s a full flight would have landed and also count zero chips. The stack images
        // checked next would then be showing, so both checks are needed.
        EXPECT_EQ(chipsOnTable(), 0u);
        for (int a = 0; a < 5; ++a)
            for (int seat = 0; seat < 7; ++seat)
                EXPECT_FALSE(bigStack(static_cast<BetOn>(a), seat).activeSelf()) << "area " << a << " seat " << seat;
    }
    EXPECT_FALSE(seats().getPlayerView(3)->wagerBox->activeSelf()) << "a bet on no area shows no wager";
    EXPECT_TRUE(log->has("is no bet area"));
}

TEST_F(ChipFlightsTest, BadBetAmountsFlyNoChip)
{
    seats().sitPlayer({ me(0) });
    for (double amount : { -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() }) {
        flights().betAnims(amount, 0, BetOn::TIE);
        frame();
        EXPECT_EQ(chipsOnTable(), 0u) << amount;
    }
    // A huge amount still shows: the wager is written without overflowing.
    flights().betAnims(1e300, 0, BetOn::TIE);
    // Counted without a frame in between: betAnims adds its chip during the call.
    EXPECT_EQ(chipsOnTable(), 1u);
    EXPECT_FALSE(seats().getPlayerView(0)->wagerAmount->text().empty());
}

TEST_F(ChipFlightsTest, APayoutFliesFiveChipsIntoTheFirstSixHoldersOneSecondLater)
{
    engine::Node& tie = area(BetOn::TIE);
    // The payout is a routine, so it advances only while the table runs it.
    table().startRoutine(flights().WinChipAnimEnumer(500, BetOn::TIE));
    run(1.05);
    EXPECT_EQ(chipsOnTable(), 0u) << "nothing before 1.1 s";
    run(0.07);
    ASSERT_EQ(chipsInArea(BetOn::TIE), 1u);
    // The chip starts from the area itself.
    for (int seat = 0; seat < 7; ++seat)
        if (chipsIn(holder(BetOn::TIE, seat)) == 1) {
            const float way = distance(tie.worldPosition(), holder(BetOn::TIE, seat).worldPosition());
            // The extra unit keeps the limit usable for a holder close to the area, where 15
            // percent of the way is next to nothing.
            EXPECT_LE(distance(holder(BetOn::TIE, seat).child(2)->worldPosition(), tie.worldPosition()), 0.15f * way + 1);
        }
    run(0.4);
    EXPECT_EQ(chipsInArea(BetOn::TIE), 5u);
    // A set, because several of the five chips may fly into the same holder.
    std::set<int> landed;
    for (int seat = 0; seat < 7; ++seat)
        if (chipsIn(holder(BetOn::TIE, seat)) > 0)
            landed.insert(seat);
    EXPECT_FALSE(landed.contains(6)) << "the seventh holder never takes a payout";
    run(0.7);
    EXPECT_EQ(chipsOnTable(), 0u);
    Stacks stacks(table());
    for (int seat : landed) {
        // Each holder that took a chip shows the stack for the full 500. A fifth of it, 100, would
        // put the small deck on the second image.
        EXPECT_EQ(stacks.deckOf(bigStack(BetOn::TIE, seat)), Deck::Big) << seat;
        EXPECT_EQ(stacks.deckOf(smallStack(BetOn::TIE, seat)), Deck::Big) << seat;
    }
}

// The holder is picked anew for each payout, so rounds repeat until six different holders were
// seen, 40 at most. The loop also looks at the seventh holder, and a chip there would break the
// final comparison.
TEST_F(ChipFlightsTest, OverManyPayoutsEveryOneOfTheSixHoldersIsChosen)
{
    std::set<int> chosen;
    for (int round = 0; round < 40 && chosen.size() < 6; ++round) {
        flights().WinChipsAnims(30, BetOn::BANKER);
        for (int seat = 0; seat < 7; ++seat)
            if (chipsIn(holder(BetOn::BANKER, seat)) > 0)
                chosen.insert(seat);
        // Chips of this round must be gone before the next count, or their holders would be taken
        // as chosen again.
        flights().removeChipCoin();
        frame();
    }
    EXPECT_EQ(chosen, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
}

TEST_F(ChipFlightsTest, APayoutOfNothingFliesNoChip)
{
    for (double amount : { 0.0, -500.0, std::numeric_limits<double>::quiet_NaN() }) {
        table().startRoutine(flights().WinChipAnimEnumer(amount, BetOn::PLAYER));
        // 2.5 s is longer than a whole payout, so a chip that did fly would have landed and left a
        // stack for the loop below to find.
        run(2.5);
        EXPECT_EQ(chipsOnTable(), 0u) << amount;
        for (int seat = 0; seat < 7; ++seat)
            EXPECT_FALSE(bigStack(BetOn::PLAYER, seat).activeSelf());
    }
    EXPECT_EQ(sounds("WinningCoin"), 0u);
}

TEST_F(ChipFlightsTest, EmptyingTheStacksDestroysTheChipsInFlight)
{
    seats().sitPlayer({ me(0), player(1, "Ann") });
    flights().betAnim(500, 1, BetOn::PLAYERPAIR);
    // A stack in another area, at a seat without a player or flight, shows that the clearing
    // reaches every holder and not just the one being bet on.
    ChipFlights::applyStackRule(holder(BetOn::BANKERPAIR, 6), 500, table());
    run(0.55); // five chips in flight, none landed
    ASSERT_EQ(chipsOnTable(), 5u);
    flights().removeChipCoin();
    frame();
    EXPECT_EQ(chipsOnTable(), 0u);
    // Runs on to 1.55 s, past the 1.14 s by which the last chip would have landed. A flight that
    // outlived the clearing would bring a stack back.
    run(1);
    for (int a = 0; a < 5; ++a)
        for (int seat = 0; seat < 7; ++seat) {
            EXPECT_FALSE(bigStack(static_cast<BetOn>(a), seat).activeSelf()) << "area " << a << " seat " << seat;
            EXPECT_FALSE(smallStack(static_cast<BetOn>(a), seat).activeSelf()) << "area " << a << " seat " << seat;
        }
}

// The area passed to clearBetAnim does not limit it: naming PLAYER also empties the seat's stacks
// in the other four areas and removes its chip flying to TIE. The betOnvalueByMe amounts go to
// zero as well, although seat 2 is not the user's.
TEST_F(ChipFlightsTest, ClearingASeatEmptiesItsStacksInEveryAreaOnly)
{
    seats().sitPlayer({ me(0), player(2, "Ann") });
    for (int a = 0; a < 5; ++a) {
        // 150 shows both images, so hiding either of them can be seen.
        ChipFlights::applyStackRule(holder(static_cast<BetOn>(a), 2), 150, table());
        ChipFlights::applyStackRule(holder(static_cast<BetOn>(a), 0), 150, table());
    }
    flights().betAnims(150, 2, BetOn::TIE);
    table().betting().betOnvalueByMe = { 1, 2, 3, 4, 5 };

    flights().clearBetAnim(2, BetOn::PLAYER);
    frame();
    EXPECT_EQ(table().betting().betOnvalueByMe, (std::array<std::int32_t, 5> {}));
    EXPECT_EQ(chipsOnTable(), 0u);
    for (int a = 0; a < 5; ++a) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(bigStack(static_cast<BetOn>(a), 2).activeSelf());
        EXPECT_FALSE(smallStack(static_cast<BetOn>(a), 2).activeSelf());
        EXPECT_TRUE(bigStack(static_cast<BetOn>(a), 0).activeSelf()) << "another seat's stack stays";
    }

    table().betting().betOnvalueByMe = { 1, 2, 3, 4, 5 };
    // Seat 11 is outside the table: the amounts, filled again above, are still zeroed, but no
    // stack is touched.
    flights().clearBetAnim(11, BetOn::TIE);
    EXPECT_EQ(table().betting().betOnvalueByMe, (std::array<std::int32_t, 5> {}));
    EXPECT_TRUE(bigStack(BetOn::PLAYER, 0).activeSelf());
}

} // namespace
} // namespace punto::testing
