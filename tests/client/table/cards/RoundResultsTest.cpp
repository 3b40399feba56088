/*
 * Checks what the table shows and plays when result events arrive: lit betting areas, marks on the
 * hands, pair marks and the amounts at the seats. Events go straight to RoundResults without a
 * server, then the scene clock is stepped to moments just before and after each expected change,
 * and the nodes are read. Sounds are counted on the silent backend and skipped input is found in
 * the captured log. Most tests start from an already dealt round whose sound history has been
 * cleared, so their counts begin with the results.
 */
#include "client/table/BettingController.h"
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "tests/client/table/cards/CardsScene.h"

#include <cmath>
#include <limits>

namespace punto::testing {
namespace {

using engine::Node;
using engine::Vec3;

WinnerHighLight highlight(BetOn area, float amount)
{
    WinnerHighLight entry;
    entry.Winner = area;
    entry.Amount = amount;
    return entry;
}

punto::Winner seatResult(std::int32_t pos, float chips)
{
    punto::Winner win;
    win.Pos = pos;
    win.WinChips = chips;
    return win;
}

PlayerData seated(std::int32_t pos, std::string userId)
{
    PlayerData data;
    data.Pos = pos;
    data.UserId = userId;
    data.Name = "Player " + std::to_string(pos);
    data.PicUrl = "1";
    data.Chips = 10000;
    return data;
}

// A dealt round with every area holding bets: what the results light up, hide and mark.
class ResultsTest : public CardsTest {
protected:
    // The base class must go first, since it builds the screen that cards() and area() reach into.
    void SetUp() override
    {
        CardsTest::SetUp();
        cards().setBlankCards(fourBlankCards());
        run(4);
        // No bets are placed here, so the boxes are turned on by hand; a box found hidden later
        // was hidden by the results.
        for (int k = 0; k < 5; ++k)
            amountBox(static_cast<BetOn>(k)).setActive(true);
        // Drops the sounds made up to the end of the deal, so that the tests can expect exact
        // counts.
        audio->clearHistory();
    }

    // These helpers find parts by their place among the children, so they depend on the order in
    // which the scene builds an area or a panel.
    Node& amountBox(BetOn betOn) { return *area(betOn).child(3); }
    Node& blink(BetOn betOn) { return *area(betOn).child(1); }
    Node& steady(BetOn betOn) { return *area(betOn).child(2); }
    // The tie mark sits on the Player panel only; there is none to look up for the Banker.
    Node& tieAnim() { return *panel(Hand::Player).child(7); }
    // Reads the steady part, because the blinking one is off half of the time even while its area
    // is lit.
    bool blinking(BetOn betOn) { return steady(betOn).activeSelf(); }
};

TEST_F(ResultsTest, PlayerWithPlayerPairBlinksBothAreasAndMarksThePlayerHand)
{
    auto& betting = table().betting();
    // Marks Player and Banker as the user's own bets. Tie is left out as the control: its colour,
    // copied before the event, must come through unchanged.
    betting.PlayerBetPlaced = true;
    betting.BankerBetPlaced = true;
    betting.TieBetPlaced = false;
    auto* tieImage = area(BetOn::TIE).getComponent<engine::Image>();
    const engine::Color tieColour = tieImage->color();

    results().WinnerHighLightEvent({ highlight(BetOn::PLAYER, 2000), highlight(BetOn::PLAYERPAIR, 500) });

    EXPECT_EQ(sounds(SoundClip::PlayerWin), 1u);
    EXPECT_EQ(sounds(SoundClip::WinnerHighLight), 1u);
    // The user's own areas lose the colours of the close of betting.
    for (BetOn mine : { BetOn::PLAYER, BetOn::BANKER }) {
        // An alpha of 134 of 255 leaves the box a little over half opaque, while the area itself
        // goes to plain black.
        EXPECT_EQ(amountBox(mine).getComponent<engine::Image>()->color(), engine::Color::rgba8(0, 0, 0, 134));
        EXPECT_EQ(area(mine).getComponent<engine::Image>()->color(), engine::Color::black());
    }
    EXPECT_EQ(tieImage->color(), tieColour);
    EXPECT_FALSE(betting.PlayerBetPlaced);
    EXPECT_FALSE(betting.BankerBetPlaced);

    // Each blink hides the amount boxes of the other areas: with two winners, all of them.
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(amountBox(static_cast<BetOn>(k)).activeSelf()) << "area " << k;
    EXPECT_TRUE(blinking(BetOn::PLAYER));
    EXPECT_TRUE(blinking(BetOn::PLAYERPAIR));
    for (BetOn other : { BetOn::TIE, BetOn::BANKER, BetOn::BANKERPAIR })
        EXPECT_FALSE(blinking(other));

    // The blinking highlight is shown 0.2 s, hidden 0.2 s.
    const double start = now();
    // Each time is the middle of a 0.2 s phase: shown until 0.2, hidden until 0.4, shown until
    // 0.6, hidden until 0.8. A frame more or less therefore can't change the answer.
    for (auto [time, shown] : { std::pair { 0.1, true }, { 0.3, false }, { 0.5, true }, { 0.7, false } }) {
        // Runs to a time counted from the start, so the rounding to whole frames doesn't add up
        // over the steps.
        runTo(start + time);
        EXPECT_EQ(blink(BetOn::PLAYER).activeSelf(), shown) << "at " << time;
        EXPECT_EQ(blink(BetOn::PLAYERPAIR).activeSelf(), shown) << "at " << time;
    }

    // The loop above has already run 0.7 s, past the half second the mark takes to grow.
    Node& playerMark = *controller(Hand::Player).WinImage;
    EXPECT_TRUE(playerMark.activeSelf());
    EXPECT_FLOAT_EQ(playerMark.localScale().x, 1.0f) << "grown within 0.5 s";
    EXPECT_FALSE(controller(Hand::Banker).WinImage->activeSelf());
    EXPECT_FALSE(tieAnim().activeSelf());
}

TEST_F(ResultsTest, ATieBlinksItsAreaAndTurnsTheTieMarkOnThePlayerPanel)
{
    results().WinnerHighLightEvent({ highlight(BetOn::TIE, 800) });
    EXPECT_EQ(sounds(SoundClip::TieWin), 1u);
    EXPECT_TRUE(blinking(BetOn::TIE));
    // With a single winner its own amount box stays, since the blink hides only those of the other
    // areas.
    EXPECT_TRUE(amountBox(BetOn::TIE).activeSelf());
    for (BetOn other : { BetOn::PLAYERPAIR, BetOn::PLAYER, BetOn::BANKER, BetOn::BANKERPAIR }) {
        EXPECT_FALSE(amountBox(other).activeSelf());
        EXPECT_FALSE(blinking(other));
    }

    Node& tie = tieAnim();
    // The mark was found by its index, so the name is checked before its children are relied on.
    ASSERT_EQ(tie.name(), "TieAnim");
    Node& badge = *tie.child(1);
    EXPECT_TRUE(tie.activeSelf());
    // Stops at 0.55 s and then at 0.65 s, on either side of the badge's 0.6 s wait. The next 0.55
    // s reach 1.2 s, when the badge is full size.
    run(0.55);
    EXPECT_FALSE(badge.activeSelf()) << "the badge waits 0.6 s";
    run(0.1);
    EXPECT_TRUE(badge.activeSelf());
    run(0.55);
    EXPECT_FLOAT_EQ(badge.localScale().x, 1.0f);
    run(9);
    // 8.5 turns of 360 degrees are 3060. The angle is read as the running total, not wrapped to
    // 180, and at 10.2 s the turning has ended.
    EXPECT_NEAR(tie.child(0)->localEulerAngles().z, 3060.0f, 0.5f) << "eight and a half turns in 10 s";
    EXPECT_FALSE(controller(Hand::Player).WinImage->activeSelf());
    EXPECT_FALSE(controller(Hand::Banker).WinImage->activeSelf());
}

TEST_F(ResultsTest, PairWinsPlayTheirMarkOnTheirHandAndFlyItAway)
{
    WinnerHigh pairs;
    // Two pairs mixed with two values that aren't pairs, to show that the latter are passed over
    // without stopping the others.
    pairs.WinnerForHighLight = { BetOn::PLAYERPAIR, BetOn::BANKERPAIR, BetOn::TIE, BetOn::NONE };
    results().WinnerHighEvent(pairs);
    EXPECT_EQ(sounds(SoundClip::PairWinning), 1u) << "once for the whole list";
    EXPECT_FALSE(tieAnim().activeSelf()) << "a tie in the pair list plays nothing";

    // The starting points are noted in the same frame as the event, before the marks can move.
    std::array<Vec3, 2> starts {};
    for (Hand hand : { Hand::Player, Hand::Banker }) {
        Node& mark = *controller(hand).PairAnim;
        EXPECT_TRUE(mark.activeSelf());
        starts[hand == Hand::Player ? 0 : 1] = mark.worldPosition();
    }
    run(0.65);
    for (Hand hand : { Hand::Player, Hand::Banker })
        EXPECT_TRUE(controller(hand).PairAnim->child(1)->activeSelf()) << "the badge after 0.6 s";
    // The badge grows while the mark waits a second, then it flies for half a second.
    run(0.9); // 1.55 s
    // The wait of 0.6 s and the further second end at 1.6 s, and the flight ends at 2.1 s. The
    // checks at 1.55, 1.95 and 2.12 s thus fall before, during and just after the flight.
    for (Hand hand : { Hand::Player, Hand::Banker })
        EXPECT_LT(distance(controller(hand).PairAnim->worldPosition(), starts[hand == Hand::Player ? 0 : 1]), 0.05f);
    run(0.4); // 1.95 s
    for (Hand hand : { Hand::Player, Hand::Banker }) {
        auto& c = controller(hand);
        EXPECT_GT(distance(c.PairAnim->worldPosition(), c.PairAnimDes->worldPosition()), 0.1f) << "still flying";
    }
    run(0.17); // 2.12 s
    for (Hand hand : { Hand::Player, Hand::Banker }) {
        auto& c = controller(hand);
        EXPECT_LT(distance(c.PairAnim->worldPosition(), c.PairAnimDes->worldPosition()), 0.05f) << "flown to its point";
    }

    // No list: the sound alone.
    results().WinnerHighEvent({});
    EXPECT_EQ(sounds(SoundClip::PairWinning), 2u);
}

TEST_F(ResultsTest, SeatResultsShowWinsInTheWinBoxAndEveryAmountRisingFromItsPanel)
{
    table().sitPlayer({ seated(0, MyUserId), seated(1, "u-1"), seated(2, "u-2") });
    frame();
    auto& seats = table().seats();
    // Turned on by hand, so that finding them hidden afterwards is the work of the results. A seat
    // may have no view or no wager box.
    for (const auto& pv : seats.playerSit)
        if (pv && pv->wagerBox)
            pv->wagerBox->setActive(true);

    struct Case {
        std::int32_t pos;
        float chips;
        const char* text;
        const char* riser; // the name of the template copied
        bool wins;
    };
    // Zero isn't a win: it uses the loss template, has no sign, and opens neither the win box nor
    // the particles.
    const Case cases[] = {
        { 0, 1500, "+1500", "WinningChipText", true },
        { 1, -500, "-500", "LossChipText", false },
        { 2, 0, "0", "LossChipText", false },
    };
    WiningList list;
    list.WinnerList.emplace();
    for (const auto& c : cases)
        list.WinnerList->push_back(seatResult(c.pos, c.chips));
    results().Winner(list);
    const double start = now();

    // Goes over the seat views themselves, not the cases, so a view without a result is covered as
    // well.
    for (const auto& pv : seats.playerSit) {
        if (pv && pv->wagerBox) {
            EXPECT_FALSE(pv->wagerBox->activeSelf()) << "every wager box is hidden";
        }
    }

    // Holds a Ref because the node is destroyed during the test; the Ref then reads as empty,
    // where a plain pointer would dangle.
    struct Rising {
        engine::Ref<Node> text;
        Vec3 from;
    };
    std::vector<Rising> risers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerView* pv = seats.getPlayerView(c.pos);
        ASSERT_NE(pv, nullptr);
        Node* riser = pv->node().findChild(c.riser);
        ASSERT_NE(riser, nullptr) << "a copy of the template under the panel";
        auto* text = riser->getComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_TRUE(riser->activeInHierarchy());
        EXPECT_EQ(text->color(), (c.wins ? scene().winningChipText : scene().lossChipText)->color());
        EXPECT_EQ(riser->localScale(), Vec3::one());
        EXPECT_LT(distance(riser->worldPosition(), pv->node().worldPosition()), 0.5f) << "starts at the panel";
        EXPECT_EQ(pv->winBox->activeSelf(), c.wins);
        if (c.wins) {
            EXPECT_EQ(pv->winAmount->text(), c.text);
        }
        EXPECT_EQ(pv->WinParticalAnim->activeSelf(), c.wins);
        risers.push_back({ riser, riser->worldPosition() });
    }

    // Halfway through the one-second rise the text must have left its start but not yet reached
    // the full offset.
    runTo(start + 0.5);
    for (const auto& r : risers) {
        ASSERT_TRUE(r.text);
        Vec3 moved = r.text->worldPosition() - r.from;
        EXPECT_GT(moved.x, 10.0f);
        EXPECT_LT(moved.x, RoundResults::RiseOffset.x);
        EXPECT_NEAR(moved.x, moved.y, 0.5f) << "up and to the right alike";
    }
    runTo(start + 1.05);
    for (const auto& r : risers)
        EXPECT_FALSE(r.text) << "destroyed when the rise ends";

    PlayerView& winner = *seats.getPlayerView(0);
    // The two checks at 1.9 and 2.05 s enclose the moment at which the particles go off.
    runTo(start + 1.9);
    EXPECT_TRUE(winner.WinParticalAnim->activeSelf());
    runTo(start + 2.05);
    EXPECT_FALSE(winner.WinParticalAnim->activeSelf()) << "the particles stop after 2 s";
}

// Uses the plain card fixture, because sound has to be off before the deal, which ResultsTest runs
// in its SetUp.
TEST_F(CardsTest, NothingSoundsWhileTheTableSoundIsOff)
{
    TableSetting* setting = TableSetting::Instance();
    // Without a setting in the scene one is added under the root, so it goes away together with
    // the screen.
    if (!setting)
        setting = &screen->scene.root().createChild("TableSetting").addComponent<TableSetting>();
    frame();
    setting->isSound = false;
    // Stops here if the switch had no effect, as the silence checked below would then say nothing
    // about the setting.
    ASSERT_FALSE(TableSetting::isSoundOn());
    audio->clearHistory(); // the table's music, started while sound was on

    cards().setBlankCards(fourBlankCards());
    run(4);
    // Goes through a whole round, third card included, then a total, a pair and several winning
    // areas, so that events which sound in the other tests are sent here too.
    for (const auto& event : { newCard(UserType::PLAYER, 0, "AS"), newCard(UserType::BANKER, 0, "2C"),
             newCard(UserType::PLAYER, 1, "KH"), newCard(UserType::BANKER, 1, "9D"), newCard(UserType::PLAYER, 2, "5D") })
        cards().setCard(event);
    cards().setCountCount(total(UserType::PLAYER, 1, std::nullopt));
    run(6);
    WinnerHigh pairs;
    pairs.WinnerForHighLight = { BetOn::PLAYERPAIR };
    results().WinnerHighEvent(pairs);
    results().WinnerHighLightEvent({ highlight(BetOn::PLAYER, 100), highlight(BetOn::TIE, 100), highlight(BetOn::BANKER, 100),
        highlight(BetOn::BANKERPAIR, 100) });
    run(1);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(audio->starts().empty()) << audio->starts().front().clip;
}

// Needs no scene, since amountText is called on the class itself.
TEST(RoundResultsAmountText, GeneralFormatWithUpToSevenSignificantDigits)
{
    struct Case {
        float value;
        const char* text;
    };
    // Seven digits are still written out, as in 1234567. The eighth brings rounding and an
    // exponent, so 12345678 becomes 1.234568E+07. Very small values get an exponent too, and
    // negative zero loses its sign.
    const Case cases[] = {
        { 1500, "1500" },
        { -500, "-500" },
        { 0, "0" },
        { -0.0f, "0" },
        { 1234.5f, "1234.5" },
        { 0.25f, "0.25" },
        { 0.1f, "0.1" },
        { 1000000, "1000000" },
        { 1234567, "1234567" },
        { 12345678, "1.234568E+07" },
        { -25000000, "-2.5E+07" },
        { 0.00001f, "1E-05" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundResults::amountText(c.value), c.text) << c.value;
}

// The second event comes while the first blink is still running on the same area, so one reset has
// to end both of them.
TEST_F(ResultsTest, TwoResultEventsOnOneAreaBothEndAtTheNextReset)
{
    results().WinnerHighLightEvent({ highlight(BetOn::BANKER, 950) });
    run(0.1);
    results().WinnerHighLightEvent({ highlight(BetOn::BANKER, 950) });
    run(3);
    EXPECT_TRUE(results().HighLightImage);
    EXPECT_TRUE(blinking(BetOn::BANKER)) << "still lit seconds later";

    table().ResetAllData();
    EXPECT_FALSE(results().HighLightImage);
    // Longer than one 0.2 s phase, so a blink that was waiting for its next step has had time to
    // come to it.
    run(0.25);
    EXPECT_FALSE(blinking(BetOn::BANKER));
    EXPECT_FALSE(blink(BetOn::BANKER).activeSelf());
    // Neither blink is left running to light the area again.
    for (int step = 0; step < 6; ++step) {
        run(0.1);
        EXPECT_FALSE(blink(BetOn::BANKER).activeSelf());
        EXPECT_FALSE(blinking(BetOn::BANKER));
    }
    EXPECT_FALSE(controller(Hand::Banker).WinImage->activeSelf()) << "the fresh panels carry no mark";
}

TEST_F(ResultsTest, ResultsOutsideTheTableAreSkipped)
{
    // One value above the range, one below it and NONE; each is logged once, which makes the three
    // lines counted below.
    results().WinnerHighLightEvent({ highlight(static_cast<BetOn>(7), 100), highlight(BetOn::NONE, 100),
        highlight(static_cast<BetOn>(-1), 100) });
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(blinking(static_cast<BetOn>(k)));
        // A valid winner would have hidden the boxes of the other areas, so boxes still on show
        // that no blink began.
        EXPECT_TRUE(amountBox(static_cast<BetOn>(k)).activeSelf());
    }
    EXPECT_FALSE(results().HighLightImage);
    EXPECT_TRUE(audio->starts().empty());
    EXPECT_EQ(log->count("(not 0 to 4) is skipped"), 3);

    table().sitPlayer({ seated(0, MyUserId) });
    frame();
    WiningList list;
    // Seats 9 and -1 don't exist, and seat 4 exists but nobody sits there. Seat 0 is taken, so its
    // two entries fail on the amount alone, being not a number and infinite.
    list.WinnerList = { seatResult(9, 100), seatResult(-1, 100), seatResult(4, 100), seatResult(0, std::nanf("")),
        seatResult(0, std::numeric_limits<float>::infinity()) };
    results().Winner(list);
    PlayerView* mine = table().seats().getPlayerView(0);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->node().findChild("WinningChipText"), nullptr);
    EXPECT_EQ(mine->node().findChild("LossChipText"), nullptr);
    EXPECT_TRUE(log->has("a result for seat 9"));
    EXPECT_TRUE(log->has("no panel shows seat 4"));
    EXPECT_EQ(log->count("has no readable result"), 2);

    // The scene's pieces missing: every handler only logs.
    area(BetOn::PLAYER).destroy();
    scene().winningChipText->node().destroy();
    frame();
    // Tie still exists, so its blink also has to get past the destroyed Player area when it hides
    // the other boxes.
    results().WinnerHighLightEvent({ highlight(BetOn::PLAYER, 100), highlight(BetOn::TIE, 100) });
    // This time seat and amount are both valid, so that the handler gets as far as the missing
    // template.
    list.WinnerList = { seatResult(0, 100) };
    results().Winner(list);
    // Gives whatever the events started a second to run on with those pieces gone.
    run(1);
    EXPECT_TRUE(log->has("a winning area is missing"));
    EXPECT_TRUE(log->has("the rising amount's text template is missing"));
}

} // namespace
} // namespace punto::testing
