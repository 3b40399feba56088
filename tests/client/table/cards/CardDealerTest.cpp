/*
 * Sends round events to the card dealer and follows the cards through positions, turns, pictures,
 * sounds and log lines at chosen moments of a clock that the tests step themselves. Tests on
 * CardsTest begin with an undealt table; those on DealtTable begin with four blanks landed, the
 * sound history empty and the clock marked, so their times count from the event they send. Some
 * effects come at once, such as a back leaving the deck, and the rest need frames to run. A reset
 * replaces both panels, so nodes taken from a panel before it must not be used afterwards.
 */
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/table/RoundController.h"
#include "engine/ui/Button.h"
#include "tests/client/table/cards/CardsScene.h"

#include <array>

namespace punto::testing {
namespace {

using engine::Node;
using engine::Vec3;

// Things are observed at frame ends, so a measured moment can be off by up to this much.
constexpr double Frame = 1.0 / 60.0;
constexpr Hand Hands[] = { Hand::Player, Hand::Banker };

// Deals the round's four cards and lets them land.
class DealtTable : public CardsTest {
protected:
    // The last blank leaves at 3 s and lands at 3.6 s, so four seconds see the deal through.
    // Clearing the history drops the four dealing sounds, which lets the tests count from zero,
    // and the mark is taken last so that it is the moment of the next event.
    void SetUp() override
    {
        CardsTest::SetUp();
        cards().setBlankCards(fourBlankCards());
        run(4);
        audio->clearHistory();
        start = now();
    }

    // The time since the event under test.
    double since() { return now() - start; }
    // The time is measured from the mark, not from the last call: at(0.95) followed by at(1.02)
    // runs just 0.07 s. Calls therefore go in rising order.
    void at(double seconds) { runTo(start + seconds); }

    // A test may set this again to time a second phase, as the third-card test does.
    double start = 0;
};

TEST_F(CardsTest, EveryResetReplacesBothPanelsWithFreshHiddenCopies)
{
    // The screen's creation already replaced the layout's first copies.
    struct Side {
        // The members refer to the dealer's and the scene's own references, so the same Side
        // follows them to the new panel after a reset.
        Hand hand;
        engine::Ref<Node>& current;
        engine::Ref<Node>& layoutCopy;
        engine::Ref<Node>& parent;
    };
    // A failed ASSERT in here leaves the lambda alone; the test goes on with the next side.
    auto checkFresh = [&](const Side& side) {
        ASSERT_TRUE(side.current);
        EXPECT_EQ(side.current, side.layoutCopy) << "the scene's reference follows the current panel";
        EXPECT_EQ(side.current->parent(), side.parent.get());
        EXPECT_EQ(side.parent->childCount(), 1u) << "the old panel is gone";
        EXPECT_FALSE(side.current->activeSelf());
        PlayerCardController& hand = controller(side.hand);
        for (std::size_t k = 0; k < 3; ++k) {
            ASSERT_TRUE(hand.Cards[k]);
            EXPECT_EQ(hand.Cards[k]->name(), "Card" + std::to_string(k));
            EXPECT_EQ(hand.Cards[k]->parent(), side.current.get());
            EXPECT_FALSE(hand.Cards[k]->activeSelf());
        }
        EXPECT_TRUE(hand.BackCardGlow && hand.WinImage && hand.PairAnim && hand.PairAnimDes && hand.NaturalHighLight);
        EXPECT_FALSE(hand.NaturalHighLight->activeSelf());
        EXPECT_FALSE(hand.WinImage->activeSelf());
    };
    std::array<Side, 2> sides { {
        { Hand::Player, cards().playerCardsContainer, scene().playerCardsContainer, scene().playerCardsParent },
        { Hand::Banker, cards().bankerCardsContainer, scene().bankerCardsContainer, scene().bankerCardsParent },
    } };
    for (const auto& side : sides)
        checkFresh(side);

    // A round leaves its marks on the panels; the next reset starts clean.
    cards().setBlankCards(fourBlankCards());
    // These totals light the "Natural" mark on both panels, which gives the later check something
    // that must have gone.
    cards().setCountCount(total(UserType::PLAYER, 9, "Natural"));
    cards().setCountCount(total(UserType::BANKER, 8, "Natural"));
    run(4);
    // Copies, because the dealer's own references move on to the new panels; these keep watching
    // the old ones.
    engine::Ref<Node> oldPlayer = cards().playerCardsContainer;
    engine::Ref<Node> oldBanker = cards().bankerCardsContainer;
    cards().ResetCardPos();
    EXPECT_FALSE(oldPlayer->activeSelf()) << "hidden at once, destroyed with the frame";
    // Destruction takes effect with the frame, after which the copies read as empty and the parent
    // is back to one child.
    frame();
    EXPECT_FALSE(oldPlayer);
    EXPECT_FALSE(oldBanker);
    for (const auto& side : sides)
        checkFresh(side);
}

TEST_F(CardsTest, BlankCardsLeaveTheDeckOneSecondApartAndLandAfterSixTenths)
{
    // The dialog has to be open before the deal, or the last check, that it has closed, would
    // prove nothing.
    if (!table().round().cdv)
        table().round().cdv = DialogManager::Instance->getConfirmDialogView(&table());
    ASSERT_TRUE(table().round().cdv);
    // The timer is shown with a number for the same reason: its hiding and blanking must be a
    // change.
    scene().TimerPanel->setActive(true);
    scene().timerText->setText("12");

    const double start = now();
    cards().setBlankCards(fourBlankCards());
    EXPECT_TRUE(panel(Hand::Player).activeSelf());
    EXPECT_TRUE(panel(Hand::Banker).activeSelf());
    EXPECT_FALSE(scene().clearButton->interactable());
    EXPECT_EQ(scene().timerText->text(), " ");
    EXPECT_FALSE(scene().TimerPanel->activeSelf());

    // The first card leaves at once: a back, at three tenths of its size.
    ASSERT_EQ(cardsInFlight(), 1u);
    Node& first = *scene().deck->node().child(0);
    EXPECT_EQ(spriteOf(first), "Cards/back");
    EXPECT_FLOAT_EQ(first.localScale().x, 0.3f);

    // Player 0, Banker 0, Player 1, Banker 1: when each card leaves the deck and lands.
    const std::array<Node*, 4> slots { &slot(Hand::Player, 0), &slot(Hand::Banker, 0), &slot(Hand::Player, 1), &slot(Hand::Banker, 1) };
    // Zero in landed means "not yet seen"; no card lands at time zero, so a real moment cannot be
    // mistaken for it.
    std::array<double, 4> left {}, landed {};
    left[0] = start;
    // The first card is already in the air, so both counts begin at one and the loop looks for the
    // other three.
    std::size_t launched = 1;
    std::size_t flying = 1;
    // The last landing is due at 3.6 s, which leaves almost a second for a surplus card to show
    // up.
    while (now() - start < 4.5) {
        frame();
        // A launch is seen as a rise in the count. That works because a card lands 0.6 s after
        // leaving, before the next one goes at 1 s, so the count falls to zero in between.
        if (cardsInFlight() > flying) {
            ASSERT_LT(launched, 4u) << "more cards than dealt";
            left[launched++] = now();
        }
        flying = cardsInFlight();
        // A slot is switched on when its card arrives, and just the first sighting is kept.
        for (std::size_t k = 0; k < 4; ++k)
            if (landed[k] == 0 && slots[k]->activeSelf())
                landed[k] = now();
    }
    ASSERT_EQ(launched, 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        // Card 2, for example, should leave at 2 s and land at 2.6 s, each within one frame.
        EXPECT_NEAR(left[k] - start, static_cast<double>(k), Frame + 1e-6);
        EXPECT_NEAR(landed[k] - left[k], 0.6, Frame + 1e-6);
    }
    EXPECT_EQ(cardsInFlight(), 0u) << "every flying card is destroyed on landing";
    EXPECT_EQ(sounds(SoundClip::CardDistribute), 4u);
    EXPECT_FALSE(table().round().cdv) << "the middle-join dialog closes when the cards come";
}

// The steps take a second each: panel to the middle, card turned, face squeezed out, card
// straightened, panel home. Most are bracketed by a look just before the end, which must not be
// there yet, and one just after.
TEST_F(DealtTable, ThePlayerSecondCardIsSqueezedInTheMiddleOverFiveSeconds)
{
    Node& hand = panel(Hand::Player);
    Node& card = slot(Hand::Player, 1);
    // The squeeze group holds cover, face and frame as children 0 to 2; children 3 and 4 are the
    // points where cover and face end up.
    Node& group = *card.child(0);
    Node& cover = *group.child(0);
    Node& face = *group.child(1);
    // This name hides the fixture's frame() within the test, so time is stepped with at() alone.
    Node& frame = *group.child(2);
    Node& glow = *controller(Hand::Player).BackCardGlow;
    // Held as values, since the panel itself is about to move.
    const Vec3 home = hand.worldPosition();
    const Vec3 centre = scene().playerCardCenterPos->worldPosition();

    // Slots count from zero, so index 1 is the second card.
    cards().setCard(newCard(UserType::PLAYER, 1, "KH"));
    EXPECT_FALSE(scene().clearButton->interactable());

    // Every step eases out, so a few frames before its end it is only a little short.
    at(0.95);
    EXPECT_GT(distance(hand.worldPosition(), centre), 0.1f);
    // 0.02 s past the step is a little more than one frame, enough for the final position to be
    // set.
    at(1.02);
    EXPECT_LT(distance(hand.worldPosition(), centre), 0.05f) << "in the middle at 1 s";
    EXPECT_TRUE(glow.activeSelf());

    at(1.95);
    EXPECT_FALSE(sameTurn(turnOf(card), 270));
    at(2.02);
    // Angles grow anticlockwise, so a quarter turn clockwise reads as 270.
    EXPECT_TRUE(sameTurn(turnOf(card), 270)) << "a quarter turn clockwise at 2 s, not " << turnOf(card);
    EXPECT_TRUE(group.activeSelf());
    EXPECT_FALSE(card.getComponent<engine::Image>()->enabled()) << "the face shows through the squeeze group";
    EXPECT_EQ(spriteOf(face), "Cards/KH");
    EXPECT_TRUE(frame.activeSelf());
    EXPECT_EQ(sounds(SoundClip::ShowCardWithAnim), 1u);

    at(2.9);
    EXPECT_GT(distance(face.worldPosition(), group.child(4)->worldPosition()), 0.1f);
    EXPECT_TRUE(cover.activeSelf());
    // The face starts back the frame after it is out: look at the very frame of 3 s.
    at(3.0);
    EXPECT_LT(distance(face.worldPosition(), group.child(4)->worldPosition()), 0.05f) << "squeezed by 3 s";
    EXPECT_LT(distance(cover.worldPosition(), group.child(3)->worldPosition()), 0.05f);
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_FALSE(face.child(0)->activeSelf()) << "the shade over the face is gone";
    EXPECT_FALSE(frame.activeSelf());

    at(3.95);
    EXPECT_FALSE(sameTurn(turnOf(card), 0));
    at(4.02);
    EXPECT_TRUE(sameTurn(turnOf(card), 0)) << "straightened by 4 s, not " << turnOf(card);
    EXPECT_LT(distance(face.worldPosition(), card.worldPosition()), 0.05f);

    at(4.95);
    EXPECT_GT(distance(hand.worldPosition(), home), 0.1f);
    at(5.02);
    EXPECT_LT(distance(hand.worldPosition(), home), 0.05f) << "back in place at 5 s";
    EXPECT_FALSE(glow.activeSelf());
}

// The Banker's card is not turned, which makes it a second shorter: panel to the middle, two
// slides of the cover, the second with a fade, and panel home. Child 1 is the cover; children 2
// and 3 are the points where its slides end.
TEST_F(DealtTable, TheBankerSecondCardIsUncoveredAndBackInPlaceAtFourSeconds)
{
    Node& hand = panel(Hand::Banker);
    Node& card = slot(Hand::Banker, 1);
    Node& cover = *card.child(1);
    Node& glow = *controller(Hand::Banker).BackCardGlow;
    const Vec3 home = hand.worldPosition();
    const Vec3 centre = scene().bankerCardCenterPos->worldPosition();

    cards().setCard(newCard(UserType::BANKER, 1, "9D"));
    at(0.95);
    EXPECT_GT(distance(hand.worldPosition(), centre), 0.1f);
    EXPECT_EQ(spriteOf(card), "Cards/back");
    at(1.02);
    EXPECT_LT(distance(hand.worldPosition(), centre), 0.05f);
    EXPECT_TRUE(glow.activeSelf());
    // The picture is on the card's own image here, whereas the Player's second card shows it on a
    // child of the squeeze group. Before 1 s it is still the back.
    EXPECT_EQ(spriteOf(card), "Cards/9D");
    EXPECT_EQ(sounds(SoundClip::ShowCardWithAnim), 1u);

    // The cover's second slide starts the frame after its first ends: the very frame of 2 s.
    at(2.0);
    EXPECT_LT(distance(cover.worldPosition(), card.child(2)->worldPosition()), 0.05f);
    EXPECT_FALSE(card.child(0)->activeSelf()) << "the piece under the cover's first slide";
    EXPECT_GT(alphaOf(cover), 0.9f) << "the fade has only begun";

    // The second slide and the fade end together, so the cover is at its last point and invisible
    // at once.
    at(3.02);
    EXPECT_LT(distance(cover.worldPosition(), card.child(3)->worldPosition()), 0.05f);
    EXPECT_FLOAT_EQ(alphaOf(cover), 0.0f);
    EXPECT_FALSE(glow.activeSelf());

    at(3.95);
    EXPECT_GT(distance(hand.worldPosition(), home), 0.1f);
    at(4.02);
    EXPECT_LT(distance(hand.worldPosition(), home), 0.05f) << "back in place at 4 s";
    EXPECT_TRUE(sameTurn(turnOf(card), 0));
}

TEST_F(DealtTable, AThirdCardEndsInItsSlotTurnedAQuarterWhileTheFirstTwoEndStraight)
{
    for (const auto& event : { newCard(UserType::PLAYER, 0, "AS"), newCard(UserType::BANKER, 0, "2C"),
             newCard(UserType::PLAYER, 1, "KH"), newCard(UserType::BANKER, 1, "9D") })
        cards().setCard(event);
    // The longest of these reveals, the Player's second card, takes 5 s, so the table is at rest
    // before the third cards come.
    run(5.5);

    struct Third {
        Hand hand;
        Node* point;
        const char* code;
    };
    const Third thirds[] = {
        { Hand::Player, scene().playerCard3CenterPos.get(), "5D" },
        { Hand::Banker, scene().bankerCard3CenterPos.get(), "QS" },
    };
    // Local positions, so that the comparison at the end is with the place inside the panel,
    // wherever the panel stands.
    std::array<Vec3, 2> homes {};
    for (std::size_t k = 0; k < 2; ++k)
        homes[k] = slot(thirds[k].hand, 2).localPosition();
    // From here the times count from the third cards.
    start = now();
    for (const auto& third : thirds)
        cards().setCard(newCard(userTypeOf(third.hand), 2, third.code));
    EXPECT_EQ(cardsInFlight(), 2u) << "both backs fly to slot 2 first";

    // The backs landed at 0.6 s, so both slots are showing by now.
    at(1.5);
    for (const auto& third : thirds)
        EXPECT_TRUE(slot(third.hand, 2).activeSelf());
    // Unlike a second card, a third one leaves its panel and is shown at a point of its own.
    at(2.02);
    for (const auto& third : thirds) {
        Node& card = slot(third.hand, 2);
        EXPECT_LT(distance(card.worldPosition(), third.point->worldPosition()), 0.5f) << "revealed at its own point";
        EXPECT_TRUE(card.child(0)->activeSelf()) << "frame";
        EXPECT_EQ(spriteOf(*card.child(1)), std::string("Cards/") + third.code);
    }
    at(5.1);
    for (std::size_t k = 0; k < 2; ++k) {
        const Hand hand = thirds[k].hand;
        SCOPED_TRACE(hand == Hand::Player ? "Player" : "Banker");
        Node& card = slot(hand, 2);
        EXPECT_LT(distance(card.localPosition(), homes[k]), 0.5f) << "back in its slot";
        // The quarter turn stays at the end, which is what sets a third card apart from the first
        // two.
        EXPECT_TRUE(sameTurn(turnOf(card), 270)) << "turned sideways, not " << turnOf(card);
        EXPECT_FALSE(card.child(0)->activeSelf());
        EXPECT_FALSE(card.child(2)->activeSelf());
        EXPECT_FLOAT_EQ(alphaOf(*card.child(3)), 0.0f);
        EXPECT_TRUE(sameTurn(turnOf(slot(hand, 0)), 0));
        EXPECT_TRUE(sameTurn(turnOf(slot(hand, 1)), 0));
    }
    EXPECT_EQ(spriteOf(slot(Hand::Player, 0)), "Cards/AS");
    EXPECT_EQ(spriteOf(slot(Hand::Banker, 0)), "Cards/2C");
}

// One event carries all three cards, and their animations must overlap instead of waiting for one
// another.
TEST_F(DealtTable, ASnapshotOfThreeCardsRunsFlipRevealAndThirdCardTogether)
{
    cards().setCard(snapshot(UserType::PLAYER, { cardAt(0, "AS"), cardAt(1, "KH"), cardAt(2, "5D") }));
    // The first two slots were filled by the blanks, so just the third card has to fly.
    EXPECT_EQ(cardsInFlight(), 1u) << "the third card's back is on its way";
    EXPECT_EQ(sounds(SoundClip::CardFlip), 1u);

    // The flip narrows the card, so a width below full size catches it halfway.
    at(0.15);
    EXPECT_LT(slot(Hand::Player, 0).localScale().x, 0.9f) << "the first card is flipping";
    at(1.02);
    EXPECT_LT(distance(panel(Hand::Player).worldPosition(), scene().playerCardCenterPos->worldPosition()), 0.5f)
        << "the second card's reveal runs meanwhile";
    EXPECT_TRUE(slot(Hand::Player, 2).activeSelf());
    EXPECT_EQ(spriteOf(slot(Hand::Player, 0)), "Cards/AS");

    // The second card's reveal ends at 5 s and the third card's soon after, so everything has come
    // to rest.
    at(6);
    Node& third = slot(Hand::Player, 2);
    EXPECT_EQ(spriteOf(*slot(Hand::Player, 1).child(0)->child(1)), "Cards/KH");
    EXPECT_EQ(spriteOf(*third.child(1)), "Cards/5D");
    EXPECT_TRUE(sameTurn(turnOf(third), 270));
    EXPECT_TRUE(sameTurn(turnOf(slot(Hand::Player, 1)), 0));
    // One sound for the second card and one for the third; the first card has the flip sound
    // instead.
    EXPECT_EQ(sounds(SoundClip::ShowCardWithAnim), 2u);
    // The panel went to the middle and back while the third card was out: it still ends in
    // its own slot, beside the other two.
    EXPECT_NEAR(third.localPosition().y, slot(Hand::Player, 0).localPosition().y, 0.5f);
    EXPECT_LT(distance(panel(Hand::Player).worldPosition(), scene().playerCardsParent->worldPosition()), 0.5f);
}

// The match is exact in case and spacing, and the number plays no part: 8 with "natural" leaves
// the hand unmarked. The number itself is shown in every row, zero included.
TEST_F(CardsTest, OnlyTheExactWordNaturalMarksTheHand)
{
    struct Case {
        UserType userType;
        std::int32_t taem;
        std::optional<std::string> handType;
        Hand side;
        bool marked;
    };
    const Case cases[] = {
        { UserType::PLAYER, 8, "Natural", Hand::Player, true },
        { UserType::PLAYER, 8, "natural", Hand::Player, false },
        { UserType::BANKER, 9, "NATURAL", Hand::Banker, false },
        { UserType::BANKER, 9, "Natural ", Hand::Banker, false },
        { UserType::BANKER, 6, std::nullopt, Hand::Banker, false },
        { UserType::TIE, 7, "Natural", Hand::Banker, true }, // any other hand is the Banker's
        { UserType::NONE, 0, "", Hand::Banker, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.userType)) + " " + c.handType.value_or("<none>"));
        // A fresh panel for each row; otherwise a mark lit by an earlier row would still be there.
        // The frame lets the old panels go.
        cards().ResetCardPos();
        frame();
        engine::Text& shown = *(c.side == Hand::Player ? scene().pCardCount : scene().bCardCount);
        engine::Text& other = *(c.side == Hand::Player ? scene().bCardCount : scene().pCardCount);
        // Both texts start blank, so a write to the wrong hand's count shows up.
        shown.setText(" ");
        other.setText(" ");
        // The sounds add up over the rows, so each row compares with the number before its own
        // event.
        const auto numbers = sounds(SoundClip::NumberShowing);

        cards().setCountCount(total(c.userType, c.taem, c.handType));
        EXPECT_EQ(shown.text(), std::to_string(c.taem));
        EXPECT_EQ(other.text(), " ");
        Node& burst = *shown.node().child(0);
        EXPECT_TRUE(burst.activeSelf());
        EXPECT_EQ(sounds(SoundClip::NumberShowing), numbers + 1);
        EXPECT_EQ(controller(c.side).NaturalHighLight->activeSelf(), c.marked);
        EXPECT_FALSE(controller(c.side == Hand::Player ? Hand::Banker : Hand::Player).NaturalHighLight->activeSelf());

        // The burst lasts 0.3 s: 0.2 s is inside it, and a further 0.15 s makes 0.35 s, just past
        // its end.
        run(0.2);
        EXPECT_GT(burst.localScale().x, 1.0f);
        run(0.15);
        EXPECT_FALSE(burst.activeSelf()) << "the burst ends after 0.3 s";
        EXPECT_EQ(burst.localScale(), Vec3 {});
    }
}

// Wrong pictures, indexes and hands must leave the table as the blanks left it, with no flight and
// no reveal.
TEST_F(DealtTable, BadCardsAreSkippedOrShownAsBacks)
{
    struct Case {
        const char* what;
        PlayerCardListModel event;
        Hand hand;
        std::size_t slot;
        const char* sprite; // what that slot's image shows afterwards
        const char* logged;
    };
    // The rows share one dealt table without a reset, which works because each of them leaves its
    // slot showing a back. An empty last field means that no particular log line is expected.
    const Case cases[] = {
        { "a code with no picture", newCard(UserType::PLAYER, 0, "ZZ"), Hand::Player, 0, "Cards/back", "no card picture for the code \"ZZ\"" },
        { "a code that leaves the folder", newCard(UserType::BANKER, 0, "../Avatar/1"), Hand::Banker, 0, "Cards/back", "no card picture" },
        { "index 3", newCard(UserType::PLAYER, 3, "AS"), Hand::Player, 2, "Cards/back", "card index 3" },
        { "index -1", newCard(UserType::BANKER, -1, "AS"), Hand::Banker, 0, "Cards/back", "card index -1" },
        { "a second card of hand 0", newCard(UserType::NONE, 1, "AS"), Hand::Banker, 1, "Cards/back", "stays face down" },
        { "a second card of hand 3", newCard(UserType::TIE, 1, "AS"), Hand::Banker, 1, "Cards/back", "stays face down" },
        { "a first card without a code", snapshot(UserType::PLAYER, { cardAt(0, std::nullopt) }), Hand::Player, 0, "Cards/back", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cards().setCard(c.event);
        EXPECT_EQ(cardsInFlight(), 0u);
        // Six seconds outlast the longest reveal, so the next row starts with nothing moving.
        run(6);
        EXPECT_EQ(spriteOf(slot(c.hand, c.slot)), c.sprite);
        if (*c.logged) {
            EXPECT_TRUE(log->has(c.logged));
        }
        for (Hand hand : Hands) {
            EXPECT_LT(distance(panel(hand).worldPosition(), (hand == Hand::Player ? scene().playerCardsParent : scene().bankerCardsParent)->worldPosition()), 0.5f)
                << "no reveal moved the panel";
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_TRUE(sameTurn(turnOf(slot(hand, k)), 0));
        }
    }
    EXPECT_EQ(sounds(SoundClip::ShowCardWithAnim), 0u);
    // The two unknown pictures are first cards that do have a code, so they flip and sound even
    // though a back comes up.
    EXPECT_EQ(sounds(SoundClip::CardFlip), 2u) << "only the two flips with a code";

    // A slot the deck cannot deal to.
    cards().cardAnimFromDeck(static_cast<std::int32_t>(UserType::PLAYER), 5);
    EXPECT_EQ(cardsInFlight(), 0u);
    EXPECT_TRUE(log->has("no card slot 5"));
}

TEST_F(DealtTable, AThirdCardWithoutACodeFliesFaceDownAndStaysInItsSlot)
{
    // The slot's place is taken before the event, to show at the end that the card did not leave
    // it.
    Node& third = slot(Hand::Banker, 2);
    const Vec3 home = third.worldPosition();
    cards().setCard(newCard(UserType::BANKER, 2, std::nullopt));
    EXPECT_EQ(cardsInFlight(), 1u);
    at(0.7);
    EXPECT_TRUE(third.activeSelf());
    // A third card with a code would be at its reveal point at 2 s; being at home at 3 s, with no
    // turn, shows that no reveal began.
    at(3);
    EXPECT_LT(distance(third.worldPosition(), home), 0.5f);
    EXPECT_EQ(spriteOf(*third.child(1)), "Cards/back");
    EXPECT_TRUE(sameTurn(turnOf(third), 0));
}

TEST_F(CardsTest, FadeOutTakesTheAlphaToNothingInOneSecondAndKeepsTheColour)
{
    auto& image = scene().deck->node().createChild("Faded").addComponent<engine::Image>();
    image.setColor({ 0.2f, 0.4f, 0.6f, 1 });
    // The handle is kept so that the test can see the routine itself end, not just the colour
    // settle.
    auto routine = table().startRoutine(cards().FadeOut(&image));
    run(0.5);
    // The tolerance of 0.02 covers one frame of a one-second fade, which is about 0.017.
    EXPECT_NEAR(image.color().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(image.color().r, 0.2f);
    EXPECT_FLOAT_EQ(image.color().g, 0.4f);
    EXPECT_FLOAT_EQ(image.color().b, 0.6f);
    EXPECT_TRUE(routine.isRunning());
    // Together with the first half this makes 1.02 s, one frame and a little beyond the end.
    run(0.52);
    EXPECT_FLOAT_EQ(image.color().a, 0.0f);
    EXPECT_FALSE(routine.isRunning());
}

TEST_F(CardsTest, MissingSceneObjectsAreLoggedAndNothingElseHappens)
{
    // Destroyed objects are gone after the next frame, which is why one is run before the deal.
    scene().deck->node().destroy();
    scene().playerCardCenterPos->destroy();
    frame();
    cards().setBlankCards(fourBlankCards());
    run(4);
    EXPECT_TRUE(log->has("the slot or the deck is missing"));
    // No card left the deck, so no dealing sound may be heard either.
    EXPECT_EQ(sounds(SoundClip::CardDistribute), 0u);

    cards().setCard(newCard(UserType::PLAYER, 1, "KH"));
    run(5);
    // The reveal needs its centre point; without it the card is reported and the panel stays where
    // it was.
    EXPECT_TRUE(log->has("the Player's second card cannot be squeezed"));
    EXPECT_LT(distance(panel(Hand::Player).worldPosition(), scene().playerCardsParent->worldPosition()), 0.5f);

    // Panels gone between rounds (a destroyed parent): the reset and every event still only log.
    scene().playerCardsParent->destroy();
    frame();
    cards().ResetCardPos();
    EXPECT_FALSE(cards().playerCardsContainer);
    // These reach a hand whose panel is missing; each must come back without touching it.
    cards().setCard(newCard(UserType::PLAYER, 0, "AS"));
    cards().setCountCount(total(UserType::PLAYER, 9, "Natural"));
    run(1);
    EXPECT_TRUE(log->has("the Player card panel has no template or no parent"));
    EXPECT_TRUE(log->has("the Player panel has no \"Natural\" mark"));
}

} // namespace
} // namespace punto::testing
