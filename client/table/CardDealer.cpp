/*
 * Turns the server's card events into timed motion on two hand panels and writes the hand totals.
 * ResetCardPos must run first: it builds hidden panels, setBlankCards shows them and flies card
 * backs to their slots, setCard then uncovers faces by card index, and setCountCount writes a
 * total and its mark. Both panels are looked up afresh through panelOf, so later calls follow a
 * reset to the new copies. Animations outlast the calls that start them, so their callbacks copy
 * the card code and hold Refs, which they test before going on.
 */
#include "client/table/CardDealer.h"

#include "client/foundation/UserType.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/layout/CardArt.h"
#include "client/layout/TableLayout.h"
#include "client/table/PlayerCardController.h"
#include "client/table/RoundController.h"
#include "client/table/TableView.h"
#include "engine/platform/Resources.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace punto {

namespace {

using engine::Image;
using engine::Node;
using engine::Ref;
using engine::Vec3;
namespace tween = engine::tween;

// A sideways card is turned a quarter turn clockwise: 270 degrees taken the short way.
constexpr Vec3 QuarterTurn { 0, 0, 270 };

bool isPlayerSide(std::int32_t userType) { return userType == static_cast<std::int32_t>(UserType::PLAYER); }

// Taking a member pointer keeps the two conditions in one place: with no sound manager, or with
// sound switched off, the effect is skipped and the animation goes on.
void play(void (SoundManager::*effect)())
{
    if (auto* sounds = SoundManager::Instance(); sounds && TableSetting::isSoundOn())
        (sounds->*effect)();
}

// Null in gives null out, so lookups chain: childOf(slot, 0) may be called before anyone has
// checked the slot.
Node* childOf(Node* node, std::size_t index) { return node ? node->child(index) : nullptr; }
Image* imageOf(Node* node) { return node ? node->getComponent<Image>() : nullptr; }

void setShown(Node* node, bool shown)
{
    if (node)
        node->setActive(shown);
}

// Two things may be absent, the hand and its glow; the first is tested here, the second in
// setShown.
void showGlow(const Ref<PlayerCardController>& hand, bool shown)
{
    if (hand)
        setShown(hand->BackCardGlow.get(), shown);
}

} // namespace

CardDealer::CardDealer(TableView& table) : table_(table) { }

// Any type that is not PLAYER gets the Banker's panel, not null. Callers that must reject unknown
// types have to check for themselves, as reveal does for the second card.
PlayerCardController* CardDealer::panelOf(std::int32_t userType) const { return isPlayerSide(userType) ? playerCards() : bankerCards(); }
PlayerCardController* CardDealer::playerCards() const { return playerCardsContainer ? playerCardsContainer->getComponent<PlayerCardController>() : nullptr; }
PlayerCardController* CardDealer::bankerCards() const { return bankerCardsContainer ? bankerCardsContainer->getComponent<PlayerCardController>() : nullptr; }

Vec3 CardDealer::screenRotation() const { return table_.node().worldEulerAngles(); }

// Both the deal and the reveal call this, so the button is also off when a reveal comes without a
// deal before it.
void CardDealer::disableClearButton()
{
    if (auto& clear = table_.scene.clearButton)
        clear->setInteractable(false);
}

void CardDealer::showFace(Image& image, std::string_view code)
{
    auto& resources = engine::Resources::instance();
    // Built before the lookup because a sprite that is found goes to the image together with its
    // path; both are moved, so neither may be used after setSprite.
    std::string path = CardArt::pathFor(code);
    if (auto face = resources.sprite(path)) {
        image.setSprite(std::move(face), std::move(path));
        return;
    }
    spdlog::error("CardDealer: no card picture for the code \"{}\"; the card shows its back", code);
    image.setSprite(resources.sprite(CardArt::Back), std::string(CardArt::Back));
}

// ---- Fresh panels ----

void CardDealer::ResetCardPos()
{
    // Each round gets new copies instead of cards moved back by hand. Callbacks left over from the
    // old round hold Refs to the old nodes, so they cannot touch the new cards.
    auto& scene = table_.scene;
    freshPanel(playerCardsContainer, scene.playerCardsContainer, scene.playerCardsTemplate, scene.playerCardsParent, "Player");
    freshPanel(bankerCardsContainer, scene.bankerCardsContainer, scene.bankerCardsTemplate, scene.bankerCardsParent, "Banker");
}

void CardDealer::freshPanel(Ref<Node>& current, Ref<Node>& layoutCopy, const engine::Template& make, const Ref<Node>& parent,
    std::string_view side)
{
    // The old panel goes at the end of the frame; hidden now, so that it is neither drawn nor
    // mistaken for the new one until then.
    for (Ref<Node>* old : { &current, &layoutCopy }) {
        if (*old) {
            (*old)->setActive(false);
            (*old)->destroy();
        }
        // Emptied before the checks below can return: a failed rebuild leaves the hand null, which
        // the deal and reveal code tests for, and not a reference to a panel about to be
        // destroyed.
        old->reset();
    }
    if (!parent || !make) {
        spdlog::error("CardDealer: the {} card panel has no template or no parent; that hand shows no cards", side);
        return;
    }
    Node* panel = engine::instantiate(make, *parent);
    if (!panel) {
        spdlog::error("CardDealer: the {} card panel's template made nothing", side);
        return;
    }
    auto parts = layout::cardPanelRefs(*panel);
    // playerCards and bankerCards find a hand by this component, so a panel without it would count
    // as missing. The references filled in next are the copy's own parts, not the template's.
    auto& hand = panel->addComponent<PlayerCardController>();
    hand.BackCardGlow = parts.BackCardGlow;
    hand.Cards = parts.Cards;
    hand.WinImage = parts.WinImage;
    hand.PairAnim = parts.PairAnim;
    hand.PairAnimDes = parts.PairAnimDes;
    hand.NaturalHighLight = parts.NaturalHighLight;
    // Hidden until setBlankCards shows it, and published through the two references only once it
    // is fully wired.
    panel->setActive(false);
    current = panel;
    // The scene's reference follows, so that it never names a panel on its way out.
    layoutCopy = panel;
}

// ---- Dealing face down ----

void CardDealer::setBlankCards(const BlankCardModel& blankCards)
{
    table_.runningRoutines.add(table_.startRoutine(dealBlankCards(blankCards)));
    for (auto* panel : { playerCardsContainer.get(), bankerCardsContainer.get() }) {
        // This shows the panel as a whole; each slot is switched on separately, when the flying
        // card meant for it lands.
        if (panel)
            panel->setActive(true);
        else
            spdlog::error("CardDealer: a card panel is missing; its blank cards are not shown");
    }
    if (auto& dialog = table_.round().cdv)
        dialog->OnClose();
}

// The record is taken by value because the routine is suspended between cards; a reference could
// outlive the event it came from.
engine::Routine CardDealer::dealBlankCards(BlankCardModel blankCards)
{
    disableClearButton();
    if (auto& seconds = table_.scene.timerText)
        seconds->setText(" ");
    setShown(table_.scene.TimerPanel.get(), false);
    // Without a list no card flies, but the timer is already hidden and the clear button disabled.
    if (!blankCards.CardDistributeModel)
        co_return;
    // Flights start one interval apart and overlap nothing, as each lasts 0.6 s of its 1.0 s. Four
    // cards leave at 0, 1, 2 and 3 s, and the last lands at about 3.6 s.
    for (const auto& card : *blankCards.CardDistributeModel) {
        cardAnimFromDeck(static_cast<std::int32_t>(card.UserType), card.Index);
        co_await engine::wait(DealInterval);
    }
}

void CardDealer::cardAnimFromDeck(std::int32_t userType, std::int32_t Index)
{
    // Checked before the cast below: -1 turned into std::size_t would be a huge index into Cards.
    if (Index < 0 || Index > 2) {
        spdlog::warn("CardDealer: no card slot {} to deal to (hand {})", Index, userType);
        return;
    }
    PlayerCardController* hand = panelOf(userType);
    Node* slot = hand ? hand->Cards[static_cast<std::size_t>(Index)].get() : nullptr;
    Image* deck = table_.scene.deck.get();
    if (!slot || !deck) {
        spdlog::error("CardDealer: cannot deal to slot {} of hand {}: the slot or the deck is missing", Index, userType);
        return;
    }
    // The card is made as a child of the deck, so that its flight begins there. It is a throwaway
    // copy; the slot's own node is what stays on the table.
    Node* card = engine::instantiate(table_.scene.cardTemplate, deck->node());
    if (!card) {
        spdlog::error("CardDealer: the flying card's template made nothing");
        return;
    }
    card->setActive(true);
    card->setLocalScale(Vec3::all(DeckFlightStartScale));
    if (auto* image = card->getComponent<Image>())
        image->setSprite(engine::Resources::instance().sprite(CardArt::Back), std::string(CardArt::Back));
    // A world position, because the flying card and the slot have different parents. It is read
    // once at launch, so the flight does not follow a panel that moves meanwhile.
    const Vec3 target = slot->worldPosition();
    play(&SoundManager::CardDistributeSound);

    Ref<Node> flying = card;
    Ref<Node> landing = slot;
    auto flight = tween::sequence(*card);
    flight.append(tween::move(*card, target, DeckFlightTime));
    // Joined, not appended: the card grows from 0.3 to full size during the move, and the whole
    // flight takes 0.6 s instead of 1.2 s.
    flight.join(tween::scale(*card, 1.0f, DeckFlightTime));
    // The slot appears in the same callback that removes the flying copy, so the card does not
    // blink. The two are tested separately: if the slot has gone, the copy is still destroyed.
    flight.onComplete([flying, landing] {
        setShown(landing.get(), true);
        if (flying)
            flying->destroy();
    });
}

// ---- Revealing faces ----

void CardDealer::setCard(const PlayerCardListModel& cards)
{
    disableClearButton();
    for (const auto& hand : cards.CardList) {
        const auto userType = static_cast<std::int32_t>(hand.UserType);
        // A current card wins, and the hand's Cards list is then ignored. With a current card of
        // index 2, only the third card is revealed; without one, a list of three starts all three
        // reveals in this same call.
        if (hand.CurrentCards.Card) {
            reveal(hand.CurrentCards, userType);
            continue;
        }
        // A snapshot of the round so far: every card of the hand at once.
        for (const auto& card : hand.Cards)
            reveal(card, userType);
    }
}

void CardDealer::reveal(const CardModel& cardModel, std::int32_t userType)
{
    switch (cardModel.Index) {
    case 0:
        cardFlipAnim(cardModel, userType);
        return;
    case 1:
        // The Banker is tested by name because panelOf would quietly give an unknown type the
        // Banker's panel.
        if (isPlayerSide(userType))
            Leftcard2AnimToCenter(cardModel, userType);
        else if (userType == static_cast<std::int32_t>(UserType::BANKER))
            Rightcard2AnimToCenter(cardModel, userType);
        else
            spdlog::warn("CardDealer: a second card for hand {} (neither Player nor Banker) stays face down", userType);
        return;
    case 2:
        // The back must land before the reveal moves the slot: the flight takes 0.6 s and the
        // routine below first waits 1.0 s, which leaves 0.4 s to spare.
        cardAnimFromDeck(userType, 2);
        table_.runningRoutines.add(table_.startRoutine(card3AnimToCenter(cardModel, userType)));
        return;
    default:
        spdlog::warn("CardDealer: card index {} of hand {} is not 0, 1 or 2; ignored", cardModel.Index, userType);
    }
}

void CardDealer::cardFlipAnim(const CardModel& cardModel, std::int32_t userType)
{
    if (!cardModel.Card)
        return;
    PlayerCardController* hand = panelOf(userType);
    Node* slot = hand ? hand->Cards[0].get() : nullptr;
    if (!slot) {
        spdlog::error("CardDealer: hand {} has no first card slot to flip", userType);
        return;
    }
    play(&SoundManager::CardFlipSound);
    Ref<Node> card = slot;
    // Copied, since the model is only borrowed for this call and the callback runs 0.3 s later.
    std::string code = *cardModel.Card;
    // Narrowed to nothing, the card changes its face and widens again.
    tween::scale(*slot, Vec3 { 0, 1, 1 }, FlipHalfTime).onComplete([card, code] {
        if (!card)
            return;
        if (auto* image = imageOf(card.get()))
            showFace(*image, code);
        // Only the width really changes here, from 0 back to 1, as height and depth stayed at 1.
        // The full flip takes 0.3 + 0.3 = 0.6 s.
        tween::scale(*card, 1.0f, FlipHalfTime);
    });
}

void CardDealer::Leftcard2AnimToCenter(const CardModel& cardModel, std::int32_t userType)
{
    if (!cardModel.Card)
        return;
    PlayerCardController* hand = panelOf(userType);
    Node* centre = table_.scene.playerCardCenterPos.get();
    Node* slot = hand ? hand->Cards[1].get() : nullptr;
    Node* squeeze = childOf(slot, 0);
    // The steps below rely on the order of the group's children: 0 is the cover, 1 the face, 2 the
    // frame, and 3 and 4 are the points that cover and face are pulled to.
    if (!centre || !squeeze || squeeze->childCount() < 5) {
        spdlog::error("CardDealer: the Player's second card cannot be squeezed: its slot, squeeze group or the centre point is missing");
        return;
    }
    Ref<Node> panel = hand->node();
    Ref<PlayerCardController> glowOf = hand;
    Ref<Node> card = slot;
    Ref<Node> group = squeeze;
    // Read before the first move starts, because this is where the last step brings the panel back
    // to.
    const Vec3 home = panel->worldPosition();
    const Vec3 straight = screenRotation();
    const std::string code = *cardModel.Card;

    // Every step starts when the previous one ends, 1 s each: to the middle, turned sideways,
    // squeezed (cover and face pulled apart), straightened, back in place.
    tween::move(*panel, centre->worldPosition(), RevealStepTime).onComplete([=] {
        if (!card || !group)
            return;
        showGlow(glowOf, true);
        tween::rotate(*card, straight + QuarterTurn, RevealStepTime).onComplete([=] {
            if (!card || !group || group->childCount() < 5)
                return;
            Ref<Node> cover = group->child(0);
            Ref<Node> face = group->child(1);
            Ref<Node> frame = group->child(2);
            // The card's own picture would show behind the parts being pulled apart. It is not
            // switched on again here: the group's face remains the visible card.
            if (auto* own = imageOf(card.get()))
                own->setEnabled(false);
            group->setActive(true);
            if (auto* faceImage = imageOf(face.get()))
                showFace(*faceImage, code);
            tween::move(*cover, group->child(3)->worldPosition(), RevealStepTime);
            frame->setActive(true);
            play(&SoundManager::ShowCardWithAnimSound);
            // The cover's move has no callback of its own. It has the same duration, so the end of
            // the face's move stands for both.
            tween::move(*face, group->child(4)->worldPosition(), RevealStepTime).onComplete([=] {
                if (!card || !face)
                    return;
                setShown(face->child(0), false);
                setShown(cover.get(), false);
                // The face slides back to the card's middle while the card straightens; both take
                // 1 s, so they finish together.
                tween::move(*face, card->worldPosition(), RevealStepTime);
                setShown(frame.get(), false);
                tween::rotate(*card, straight, RevealStepTime).onComplete([=] {
                    showGlow(glowOf, false);
                    // The panel is home 5 s after the reveal began: one second each for middle,
                    // turn, squeeze, straightening and return.
                    if (panel)
                        tween::move(*panel, home, RevealStepTime);
                });
            });
        });
    });
}

void CardDealer::Rightcard2AnimToCenter(const CardModel& cardModel, std::int32_t userType)
{
    if (!cardModel.Card)
        return;
    PlayerCardController* hand = panelOf(userType);
    Node* centre = table_.scene.bankerCardCenterPos.get();
    Node* slot = hand ? hand->Cards[1].get() : nullptr;
    // Child 1 of the slot is the cover, and children 2 and 3 are the points it slides to; child 0
    // is hidden after the first slide.
    if (!centre || !slot || slot->childCount() < 4) {
        spdlog::error("CardDealer: the Banker's second card cannot be uncovered: its slot, its cover or the centre point is missing");
        return;
    }
    Ref<Node> panel = hand->node();
    Ref<PlayerCardController> glowOf = hand;
    Ref<Node> card = slot;
    Ref<Node> cover = slot->child(1);
    // The callbacks reach the dealer through this Ref and not through a captured this pointer, so
    // the fade is skipped if the table has gone.
    Ref<TableView> table = &table_;
    const Vec3 home = panel->worldPosition();
    const std::string code = *cardModel.Card;

    // To the middle, the cover slides off in two steps over the face, back in place: 1 s each.
    tween::move(*panel, centre->worldPosition(), RevealStepTime).onComplete([=] {
        if (!card || !cover || card->childCount() < 4)
            return;
        showGlow(glowOf, true);
        play(&SoundManager::ShowCardWithAnimSound);
        // Here the face goes on the slot's own image, and it must be set before the cover starts
        // to slide off it.
        if (auto* own = imageOf(card.get()))
            showFace(*own, code);
        tween::move(*cover, card->child(2)->worldPosition(), RevealStepTime).onComplete([=] {
            if (!card || !cover || card->childCount() < 4)
                return;
            setShown(card->child(0), false);
            // The fade lasts 1 s, as long as the second slide that starts with it, so the cover is
            // fully transparent when it stops.
            if (auto* coverImage = imageOf(cover.get()); coverImage && table)
                table->runningRoutines.add(table->startRoutine(table->cards().FadeOut(coverImage)));
            tween::move(*cover, card->child(3)->worldPosition(), RevealStepTime).onComplete([=] {
                showGlow(glowOf, false);
                if (panel)
                    tween::move(*panel, home, RevealStepTime);
            });
        });
    });
}

// Parameters are by value because the routine waits before it reads them.
engine::Routine CardDealer::card3AnimToCenter(CardModel cardModel, std::int32_t userType)
{
    // The back card is on its way to slot 2 meanwhile.
    co_await engine::wait(ThirdCardDelay);
    if (!cardModel.Card)
        co_return;
    // Looked up after the wait, so a reset during that second leads to the new panel and not to a
    // destroyed one.
    PlayerCardController* hand = panelOf(userType);
    Node* point = (isPlayerSide(userType) ? table_.scene.playerCard3CenterPos : table_.scene.bankerCard3CenterPos).get();
    Node* slot = hand ? hand->Cards[2].get() : nullptr;
    // Expected children of the slot: 0 the frame, 1 the face, 2 a part hidden after the first
    // slide, 3 the cover, and 4 and 5 the points it slides to.
    if (!point || !slot || slot->childCount() < 6) {
        spdlog::error("CardDealer: the third card of hand {} cannot be revealed: its slot, its parts or its reveal point is missing", userType);
        co_return;
    }
    Ref<Node> card = slot;
    Ref<TableView> table = &table_;
    // Its place in the panel, not in the world: in a snapshot the panel itself is still on its
    // way to the middle and back while this card is revealed, and the card must end in its slot.
    const Vec3 home = slot->localPosition();
    // An absolute angle, not an added turn: on a screen with no rotation it is 270 degrees about
    // z, whatever the card's angle was before.
    const Vec3 sideways = screenRotation() + QuarterTurn;
    const std::string code = *cardModel.Card;

    tween::move(*slot, point->worldPosition(), RevealStepTime).onComplete([=] {
        if (!card || card->childCount() < 6)
            return;
        Ref<Node> frame = card->child(0);
        Ref<Node> cover = card->child(3);
        frame->setActive(true);
        play(&SoundManager::ShowCardWithAnimSound);
        if (auto* face = imageOf(card->child(1)))
            showFace(*face, code);
        tween::move(*cover, card->child(4)->worldPosition(), RevealStepTime).onComplete([=] {
            if (!card || !cover || card->childCount() < 6)
                return;
            setShown(card->child(2), false);
            if (auto* coverImage = imageOf(cover.get()); coverImage && table)
                table->startRoutine(table->cards().FadeOut(coverImage));
            tween::move(*cover, card->child(5)->worldPosition(), RevealStepTime).onComplete([=] {
                if (!card)
                    return;
                setShown(frame.get(), false);
                // Back in its slot, and it stays turned sideways, as a third card lies.
                tween::moveLocal(*card, home, RevealStepTime);
                // Runs alongside the move home, so the card is at rest 5 s after the routine
                // began: 1 s of waiting, 1 s to the reveal point, two slides and this return.
                tween::rotate(*card, sideways, RevealStepTime);
            });
        });
    });
}

// Holding a Ref lets the loop end by itself when the image is destroyed during the fade.
engine::Routine CardDealer::FadeOut(Ref<Image> image)
{
    if (!image || !image->inScene())
        co_return;
    const engine::Color start = image->color();
    double elapsed = 0;
    while (image) {
        elapsed += image->scene().clock().deltaTime();
        // Opacity follows elapsed time and not the image's starting alpha: 0.25 s gives 0.75. The
        // clamp matters on the last frame, where 1.02 s would give -0.02.
        image->setColor(start.withAlpha(static_cast<float>(std::clamp(1.0 - elapsed / FadeOutTime, 0.0, 1.0))));
        // Tested after the colour is set, so that the final, fully transparent value is written
        // before the routine ends.
        if (elapsed >= FadeOutTime)
            co_return;
        co_await engine::nextFrame();
    }
}

// ---- Hand totals ----

void CardDealer::setCountCount(const CardCountModel& count)
{
    // Any type other than PLAYER updates the Banker's side.
    const bool player = count.UserType == UserType::PLAYER;
    engine::Text* total = (player ? table_.scene.pCardCount : table_.scene.bCardCount).get();
    if (!total) {
        // No return here: a missing text must not stop the \"Natural\" mark below.
        spdlog::error("CardDealer: the {} total text is missing", player ? "Player" : "Banker");
    } else {
        if (Node* burst = total->node().child(0)) {
            burst->setActive(true);
            play(&SoundManager::NumberShowingSound);
            Ref<Node> shown = burst;
            tween::scale(*burst, BurstScale, BurstTime).onComplete([shown] {
                if (!shown)
                    return;
                shown->setActive(false);
                // Back to zero size, so that the next total's burst grows from nothing to 5 times
                // its size in 0.3 s again.
                shown->setLocalScale({ 0, 0, 0 });
            });
        }
        total->setText(std::to_string(count.Taem));
    }
    // Only the server's exact word marks a natural.
    if (count.HandType && *count.HandType == "Natural") {
        // The mark is part of the hand's panel, so it goes away with that panel at the next
        // ResetCardPos.
        PlayerCardController* hand = player ? playerCards() : bankerCards();
        if (hand && hand->NaturalHighLight)
            hand->NaturalHighLight->setActive(true);
        else
            spdlog::error("CardDealer: the {} panel has no \"Natural\" mark", player ? "Player" : "Banker");
    }
}

} // namespace punto
