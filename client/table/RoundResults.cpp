/*
 * Shows how a round ended. One event makes the winning areas blink, marks the winning hand and
 * sends out the payout chips; another plays the pair marks; a third lets the seat results rise
 * from the players' panels. The effects run as routines on the table and as tweens, so they
 * outlive the call that starts them and must look at their nodes again after waiting. The area
 * blinks share HighLightImage: a blink sets it, and clearing it ends them all. Seats are found
 * through SeatPanels, which must already hold the seat list.
 */
#include "client/table/RoundResults.h"

#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/layout/TableLayout.h"
#include "client/table/BettingController.h"
#include "client/table/CardDealer.h"
#include "client/table/ChipFlights.h"
#include "client/table/PlayerCardController.h"
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>

namespace punto {

namespace {

using engine::Node;
using engine::Ref;
using engine::Vec3;
namespace tween = engine::tween;

// The tie animation is the Player panel's child 7.
constexpr std::size_t TieAnimChild = 7;

// The manager and the sound setting are looked up at every call, so switching the sound off in the
// middle of a round silences the next effect. Without a SoundManager the round simply goes on in
// silence.
void play(void (SoundManager::*effect)())
{
    if (auto* sounds = SoundManager::Instance(); sounds && TableSetting::isSoundOn())
        (sounds->*effect)();
}

// Takes null because callers hand over the result of child() directly; an area that lacks a child
// then lacks that part of the effect.
void setShown(Node* node, bool shown)
{
    if (node)
        node->setActive(shown);
}

// The rays turn for ten seconds while the badge pops up in front of them (tie and pair marks).
engine::Routine burstThenBadge(Ref<Node> mark, double badgeDelay)
{
    mark->setActive(true);
    // 3060 degrees is 8 full turns plus 180, so a rotation that took the short way would make just
    // half a turn. The tween is not waited for: it goes on turning behind the badge.
    if (Node* rays = mark->child(0))
        tween::rotateLocal(*rays, { 0, 0, RoundResults::BurstTurnDegrees }, RoundResults::BurstTurnTime, engine::RotateMode::Beyond360);
    co_await engine::wait(badgeDelay);
    // The mark can be destroyed during the wait; the Ref then reads as null and the routine ends
    // before touching it.
    if (!mark)
        co_return;
    if (Node* badge = mark->child(1)) {
        // With a delay of 0.6 s the badge is full size at 1.1 s, while the rays turn on until 10
        // s. The badge must be smaller than 1 beforehand, or no growth is seen.
        badge->setActive(true);
        tween::scale(*badge, 1.0f, RoundResults::MarkGrowTime);
    }
}

// A text element like the template, with its outline or shadow, under another parent.
engine::Text& copyText(const engine::Text& original, Node& parent)
{
    // The string, position and scale are not copied; riseFrom sets them on the copy.
    const Node& from = original.node();
    Node& node = parent.createChild(from.name());
    node.setSize(from.size());
    node.setPivot(from.pivot());
    node.setLocalEulerAngles(from.localEulerAngles());
    auto& text = node.addComponent<engine::Text>();
    text.setFamily(original.family());
    text.setFontSize(original.fontSize());
    text.setFontStyle(original.fontStyle());
    text.setAlignment(original.alignment());
    text.setHorizontalOverflow(original.horizontalOverflow());
    text.setVerticalOverflow(original.verticalOverflow());
    text.setLineSpacing(original.lineSpacing());
    text.setRichText(original.richText());
    // The size limits are passed on just when the template fits its text; otherwise the copy keeps
    // the font size set above.
    if (original.bestFit())
        text.setBestFit(original.bestFitMinSize(), original.bestFitMaxSize());
    text.setColor(original.color());
    text.setRaycastTarget(original.raycastTarget());
    // Other kinds of component are left out of the copy. The loop walks the template's list and
    // adds to the new node, so the list does not change under it.
    for (const auto& component : from.components()) {
        auto* shadow = dynamic_cast<const engine::Shadow*>(component.get());
        if (!shadow)
            continue;
        // An Outline is also a Shadow and passes the cast above, so it is told apart here;
        // otherwise an outlined template would give copies with a plain shadow.
        engine::Shadow& copy = dynamic_cast<const engine::Outline*>(shadow) ? node.addComponent<engine::Outline>()
                                                                            : node.addComponent<engine::Shadow>();
        copy.effectColor = shadow->effectColor;
        copy.effectDistance = shadow->effectDistance;
    }
    return text;
}

} // namespace

RoundResults::RoundResults(TableView& table) : table_(table) { }

// %.7G drops trailing zeros: 1500 reads "1500", 0.5 reads "0.5" and -250 reads "-250". Rounded to
// seven digits, 12345678 no longer fits the plain form and reads "1.234568E+07". The plus sign of
// a win is added by textAnim.
std::string RoundResults::amountText(float winChips)
{
    // Negative zero reads as a plain 0.
    if (winChips == 0)
        return "0";
    char text[32];
    // Seven digits with sign, point and exponent take at most 13 characters, so the buffer cannot
    // cut the text short.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(winChips));
    return text;
}

// ---- Winning areas ----

void RoundResults::WinnerHighLightEvent(const std::vector<WinnerHighLight>& highlights)
{
    auto& betting = table_.betting();
    struct Pressed {
        BetOn area;
        bool BettingController::*flag;
    };
    // An area the user bet on is dimmed whether it won or not; the pair areas have no flag in this
    // list and are not dimmed. Clearing the flag keeps a second list in the same round from
    // dimming the area again.
    for (auto [area, flag] : { Pressed { BetOn::TIE, &BettingController::TieBetPlaced },
             Pressed { BetOn::PLAYER, &BettingController::PlayerBetPlaced },
             Pressed { BetOn::BANKER, &BettingController::BankerBetPlaced } }) {
        if (!(betting.*flag))
            continue;
        dimArea(area);
        betting.*flag = false;
    }

    auto& cards = table_.cards();
    // Entries are handled one by one. A list with BANKER and PLAYERPAIR plays two sounds, marks
    // the Banker hand and starts a blink and a payout for both areas.
    for (const auto& entry : highlights) {
        switch (entry.Winner) {
        case BetOn::PLAYER:
            play(&SoundManager::PlayerWinSound);
            if (auto* hand = cards.playerCards())
                cardHighlightAnim(*hand);
            break;
        case BetOn::TIE: {
            play(&SoundManager::TieWinSound);
            // The tie mark hangs on the Player panel although neither hand won. A missing panel is
            // passed on as null, which the routine logs.
            Node* panel = cards.playerCardsContainer.get();
            table_.startRoutine(cardHighlightOnTieAnim(panel ? panel->child(TieAnimChild) : nullptr));
            break;
        }
        case BetOn::BANKER:
            play(&SoundManager::BankerWinSound);
            if (auto* hand = cards.bankerCards())
                cardHighlightAnim(*hand);
            break;
        case BetOn::PLAYERPAIR:
        case BetOn::BANKERPAIR:
            // A pair area blinks and pays out from here, but the mark on its cards belongs to
            // WinnerHighEvent.
            play(&SoundManager::WinnerHighlightSound);
            break;
        default:
            spdlog::warn("RoundResults: a winner highlight for area {} (not 0 to 4) is skipped", static_cast<std::int32_t>(entry.Winner));
            // This also skips areaSteps, which uses the area as an array index without a check of
            // its own.
            continue;
        }
        areaSteps(entry.Winner, entry.Amount);
    }
}

void RoundResults::dimArea(BetOn area)
{
    Node* object = table_.scene.betOnObjects[static_cast<std::size_t>(area)].get();
    if (!object) {
        spdlog::error("RoundResults: bet area {} is missing", static_cast<std::int32_t>(area));
        return;
    }
    // Child 3 is the box that a blink later hides on the areas other than its own. An alpha of 134
    // out of 255 leaves it about half see-through.
    if (auto* box = object->child(3) ? object->child(3)->getComponent<engine::Image>() : nullptr)
        box->setColor(engine::Color::rgba8(0, 0, 0, 134));
    if (auto* image = object->getComponent<engine::Image>())
        image->setColor(engine::Color::black());
}

void RoundResults::areaSteps(BetOn area, float amount)
{
    // The area must be a valid index by now. A null entry at that index is allowed: the routine
    // logs it, and the payout still starts.
    table_.startRoutine(imageHighlightAnim(table_.scene.betOnObjects[static_cast<std::size_t>(area)]));
    // Every winning area empties the stacks; the payout chips all start 1 s later, so none of
    // them is emptied by a later entry of the same list.
    table_.chipFlights().removeChipCoin();
    table_.startRoutine(table_.chipFlights().WinChipAnimEnumer(amount, area));
}

engine::Routine RoundResults::imageHighlightAnim(Ref<Node> ImageHighLightParent)
{
    if (!ImageHighLightParent) {
        spdlog::error("RoundResults: a winning area is missing; it does not blink");
        co_return;
    }
    const std::string name = ImageHighLightParent->name();
    // Areas are told apart by node name, so the names must differ; two areas with the same name
    // would both keep their box.
    for (const auto& area : table_.scene.betOnObjects)
        if (area && area->name() != name)
            setShown(area->child(3), false);
    // Set after the check above, so a missing area leaves the flag as it was. Several winning
    // areas can run this loop at the same time on the one flag.
    HighLightImage = true;
    setShown(ImageHighLightParent->child(2), true);
    while (HighLightImage) {
        if (!ImageHighLightParent)
            co_return;
        // Toggled every 0.2 s, so one full on and off takes 0.4 s.
        if (Node* blink = ImageHighLightParent->child(1))
            blink->setActive(!blink->activeSelf());
        co_await engine::wait(BlinkInterval);
    }
    // Reached about one interval at the latest after the flag is cleared. Both children go off,
    // whichever phase the blink was in.
    if (ImageHighLightParent) {
        setShown(ImageHighLightParent->child(2), false);
        setShown(ImageHighLightParent->child(1), false);
    }
}

void RoundResults::cardHighlightAnim(PlayerCardController& parentOfCards)
{
    Node* mark = parentOfCards.WinImage.get();
    if (!mark) {
        spdlog::error("RoundResults: the winning hand's panel has no win mark");
        return;
    }
    // Nothing in this class hides or shrinks the mark again; that has to happen before the next
    // round, or the growth is not seen.
    mark->setActive(true);
    tween::scale(*mark, 1.0f, MarkGrowTime);
}

engine::Routine RoundResults::cardHighlightOnTieAnim(Ref<Node> TieAnim)
{
    if (!TieAnim) {
        spdlog::error("RoundResults: the Player panel has no tie animation (child {})", TieAnimChild);
        co_return;
    }
    co_await burstThenBadge(TieAnim, BadgeDelay);
}

// ---- Pair wins ----

void RoundResults::WinnerHighEvent(const WinnerHigh& winners)
{
    // Played once per event and before the list is looked at, so an event without a list is still
    // heard.
    play(&SoundManager::PairWinningSound);
    if (!winners.WinnerForHighLight)
        return;
    auto& cards = table_.cards();
    // Areas other than the two pairs are passed over. A null card panel is not tested here,
    // because PairHighLight logs it.
    for (BetOn area : *winners.WinnerForHighLight) {
        if (area == BetOn::PLAYERPAIR)
            table_.startRoutine(PairHighLight(cards.playerCards()));
        else if (area == BetOn::BANKERPAIR)
            table_.startRoutine(PairHighLight(cards.bankerCards()));
    }
}

engine::Routine RoundResults::PairHighLight(Ref<PlayerCardController> PairObject)
{
    Ref<Node> mark = PairObject ? PairObject->PairAnim : nullptr;
    if (!mark) {
        spdlog::error("RoundResults: a card panel or its pair mark is missing; no pair animation");
        co_return;
    }
    co_await burstThenBadge(mark, BadgeDelay);
    // The badge starts to grow at 0.6 s and is done at 1.1 s; the flight starts at 1.6 s, so it
    // does not cut into the growth, and lands at 2.1 s.
    co_await engine::wait(PairFlightDelay);
    if (!mark || !PairObject || !PairObject->PairAnimDes)
        co_return;
    // The target is read at take-off, so a destination that moves during the flight is not
    // followed.
    tween::move(*mark, PairObject->PairAnimDes->worldPosition(), PairFlightTime);
}

// ---- Seat results ----

void RoundResults::Winner(const WiningList& results)
{
    // The wager boxes close at all seats, not just at those in the list, so a seat without a
    // result does not keep its box.
    for (const auto& pv : table_.seats().playerSit)
        if (pv)
            pv->wagerBoxEnable(false);
    if (results.WinnerList)
        for (const auto& win : *results.WinnerList)
            textAnim(win);
    table_.chipFlights().removeChipCoin();
}

void RoundResults::textAnim(const punto::Winner& win)
{
    // NaN has to stop here: it would fail the test for a win below and rise as a loss.
    if (!std::isfinite(win.WinChips)) {
        spdlog::warn("RoundResults: seat {} has no readable result ({}); skipped", win.Pos, win.WinChips);
        return;
    }
    if (win.Pos < 0 || win.Pos >= layout::SeatCount) {
        spdlog::warn("RoundResults: a result for seat {} (not 0 to {}) is skipped", win.Pos, layout::SeatCount - 1);
        return;
    }
    // Also null when the seat list has no player at this position, for instance because he left
    // before the result came.
    PlayerView* pv = table_.seats().getPlayerView(win.Pos);
    if (!pv) {
        spdlog::info("RoundResults: no panel shows seat {}; its result is not shown", win.Pos);
        return;
    }
    const std::string amount = amountText(win.WinChips);
    // A result of 250 fills the win box and rises as +250. A result of -100 rises as -100 from the
    // loss template, and so does 0, which counts as no win and reads "0".
    if (win.WinChips > 0) {
        pv->setWinAmount("+" + amount);
        pv->winBoxEnable(true);
        pv->WinPartical(1);
        // Switches the particles off again after 2 s. The routine takes a Ref, so a panel
        // destroyed by then is left alone.
        table_.runningRoutines.add(table_.startRoutine(OffParticalAnim(pv)));
        riseFrom(pv->node(), table_.scene.winningChipText, "+" + amount);
    } else {
        // A loss keeps its minus sign.
        riseFrom(pv->node(), table_.scene.lossChipText, amount);
    }
}

void RoundResults::riseFrom(Node& panel, const Ref<engine::Text>& textTemplate, std::string text)
{
    if (!textTemplate) {
        spdlog::error("RoundResults: the rising amount's text template is missing");
        return;
    }
    engine::Text& copy = copyText(*textTemplate, panel);
    copy.setText(std::move(text));
    Node& node = copy.node();
    // Set in world terms after the copy has its parent, so it starts at the panel's own place
    // wherever the template sits.
    node.setWorldPosition(panel.worldPosition());
    node.setLocalScale(Vec3::one());
    node.setActive(true);
    // The callback runs a second later, when the node may be gone, so it captures a Ref and not
    // the reference.
    Ref<Node> rising = node;
    // Each result has a copy of its own; destroying it at the end of the rise keeps copies from
    // piling up under the panel.
    tween::move(node, node.worldPosition() + RiseOffset, RiseTime).onComplete([rising] {
        if (rising)
            rising->destroy();
    });
}

engine::Routine RoundResults::OffParticalAnim(Ref<PlayerView> pv)
{
    co_await engine::wait(ParticleTime);
    if (pv)
        pv->WinPartical(0);
}

} // namespace punto
