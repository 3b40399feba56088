/*
 * Animates chips flying into the bet areas and shows the stacks they leave. betAnim starts a
 * routine on the table that calls betAnims once per chip, and WinChipAnimEnumer does likewise with
 * WinChipsAnims after a pause. Each chip is a child of one seat's holder; on landing it is
 * destroyed and applyStackRule sets the holder's pictures. Since chips and stacks share the
 * holder, removeChipCoin and clearBetAnim empty both at once. The landing callbacks use this
 * object and its table, so both must outlive the flights.
 */
#include "client/table/ChipFlights.h"

#include "client/foundation/Util.h"
#include "client/foundation/sound/SoundManager.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/table/BettingController.h"
#include "client/table/PlayerView.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>
#include <string>

namespace punto {

namespace {

constexpr int ChipsPerFlight = 5;
// The five chips leave 0.1 to 0.5 s after the start and fly 0.5 s each, so a bet's last chip lands
// after about 1 s and a payout's after about 2 s.
constexpr double ChipInterval = 0.1;
constexpr double FlightSeconds = 0.5;
constexpr double PayoutDelaySeconds = 1;
constexpr int StackHolders = 7;
// Payouts land in the holders of the first six seats only.
constexpr int PayoutHolders = 6;

// The two stack images come first in a holder; every further child is a chip in flight.
constexpr std::size_t BigImage = 0;
constexpr std::size_t SmallImage = 1;
constexpr std::size_t FirstChip = 2;

// Seat 3 gives "MyCoin3"; the holders in the scene must carry exactly these names to be found.
std::string holderName(std::int32_t seat)
{
    return "MyCoin" + std::to_string(seat);
}

engine::Image* stackImage(engine::Node& holder, std::size_t index)
{
    engine::Node* image = holder.child(index);
    return image ? image->getComponent<engine::Image>() : nullptr;
}

// Hides the stack images and destroys the chips still flying into the holder.
void emptyHolder(engine::Node& holder)
{
    // Counting up works because destroy() leaves the child in place until the end of the frame; an
    // immediate removal would shift the rest and skip every second chip.
    for (std::size_t k = 0; k < holder.childCount(); ++k) {
        engine::Node& child = *holder.child(k);
        if (k < FirstChip) {
            child.setActive(false);
            continue;
        }
        // Stopped first, so that a chip destroyed in the frame it lands does not set a stack.
        engine::tween::kill(child);
        child.destroy();
    }
}

// Zero passes; NaN, infinity and negative amounts do not.
bool isUsableAmount(double amount, const char* what)
{
    if (std::isfinite(amount) && amount >= 0)
        return true;
    spdlog::warn("ChipFlights: {} of {} is not an amount; no chips fly", what, amount);
    return false;
}

} // namespace

ChipFlights::ChipFlights(TableView& table) : table_(table) { }

engine::Node* ChipFlights::areaOf(BetOn betOn) const
{
    const auto index = static_cast<std::int32_t>(betOn);
    // Compared as signed numbers, so a negative value is caught before it is turned into an index.
    if (index < 0 || index >= static_cast<std::int32_t>(table_.scene.betOnObjects.size())) {
        spdlog::warn("ChipFlights: {} is no bet area; skipped", index);
        return nullptr;
    }
    engine::Node* area = table_.scene.betOnObjects[static_cast<std::size_t>(index)].get();
    if (!area)
        spdlog::warn("ChipFlights: the table has no bet area {}; skipped", index);
    return area;
}

engine::Node* ChipFlights::launchChip(engine::Node& holder, engine::Vec3 from) const
{
    // Added behind the two stack images, the chip gets index 2 or higher, which is how emptyHolder
    // tells it from a stack.
    engine::Node* chip = engine::instantiate(table_.scene.chipTemplate, holder);
    if (!chip) {
        spdlog::warn("ChipFlights: the table has no chip template; no chip flies");
        return nullptr;
    }
    chip->setName("bet");
    chip->setActive(true);
    chip->setLocalScale(engine::Vec3::one());
    // Set in world coordinates once the chip is under the holder, so the later moveLocal to zero
    // carries it from here to the holder's origin.
    chip->setWorldPosition(from);
    if (auto* text = chip->getComponentInChildren<engine::Text>(engine::IncludeInactive::Yes))
        text->setText(" ");
    return chip;
}

void ChipFlights::betAnim(double amount, std::int32_t playerPos, BetOn betOn)
{
    table_.startRoutine(betAnimEnumer(amount, playerPos, betOn));
}

double ChipFlights::now() const
{
    // TableView's own `scene` (its layout) hides the component's scene().
    const engine::Component& screen = table_;
    return screen.inScene() ? screen.scene().clock().time() : 0;
}

engine::Routine ChipFlights::betAnimEnumer(double amount, std::int32_t playerPos, BetOn betOn)
{
    // Each chip waits for its own moment from the start, so that the frames' rounding does
    // not add up over the five: the k-th chip leaves k tenths of a second after the start.
    const double start = now();
    for (int k = 1; k <= ChipsPerFlight; ++k) {
        // If the third chip left at 0.32 s, the fourth waits 0.4 - 0.32 = 0.08 s.
        co_await engine::wait(start + ChipInterval * k - now());
        betAnims(amount, playerPos, betOn);
    }
}

void ChipFlights::betAnims(double amount, std::int32_t playerPos, BetOn betOn)
{
    // Looked up again for each chip, so the remaining chips are skipped once the seat has no
    // player view.
    PlayerView* bettor = table_.seats().getPlayerView(playerPos);
    if (!bettor)
        return;
    engine::Node* area = areaOf(betOn);
    if (!area || !isUsableAmount(amount, "a bet"))
        return;
    engine::Node* holder = area->findChild(holderName(playerPos));
    if (!holder) {
        spdlog::warn("ChipFlights: bet area {} has no {}; no chip flies", static_cast<int>(betOn), holderName(playerPos));
        return;
    }
    // The fraction is dropped, so 12.75 shows as 12. The int64 maximum rounds up to 2^63 as a
    // double, and converting a value that large is undefined, so it is capped instead.
    const double whole = std::trunc(amount);
    const auto shown = whole >= static_cast<double>(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                                              : static_cast<std::int64_t>(whole);
    bettor->setWagerAmount(Util::coinFormat(shown));

    engine::Node* chip = launchChip(*holder, bettor->node().worldPosition());
    if (!chip)
        return;
    if (TableSetting::isSoundOn()) {
        if (auto* sound = SoundManager::Instance())
            sound->BettingChipSound();
    }
    engine::Ref<engine::Node> flying(chip);
    engine::Ref<engine::Node> target(holder);
    // Chip or holder may be gone by the time of landing, so both are held as Refs and tested. The
    // user's seat is also read at landing, not at launch.
    engine::tween::moveLocal(*chip, {}, FlightSeconds).onComplete([this, flying, target, amount, playerPos] {
        if (flying)
            flying->destroy();
        if (!target)
            return;
        applyStackRule(*target, amount, table_);
        const auto& me = table_.seats().myPlayerData;
        shineStacks(*target, me && me->Pos == playerPos ? Shine::Mine : Shine::Others);
    });
}

void ChipFlights::shineStacks(engine::Node& holder, Shine whose)
{
    // Only the user's own stacks shine, so that his bets stand out among the others'.
    for (std::size_t index : { BigImage, SmallImage }) {
        engine::Node* image = holder.child(index);
        if (!image)
            continue;
        auto* shine = image->getComponent<engine::Shine>();
        if (!shine) {
            // Others' images get no Shine component just to have it switched off, but one left
            // from the user's own bets in this holder is disabled.
            if (whose == Shine::Others)
                continue;
            shine = &image->addComponent<engine::Shine>();
        }
        shine->setEnabled(whose == Shine::Mine);
        if (whose == Shine::Mine)
            shine->restart();
    }
}

engine::Routine ChipFlights::WinChipAnimEnumer(double amount, BetOn Winner)
{
    // Written as a negation so that NaN ends here too, along with zero and negative amounts.
    if (!(amount > 0))
        co_return;
    const double start = now();
    co_await engine::wait(PayoutDelaySeconds);
    if (TableSetting::isSoundOn()) {
        if (auto* sound = SoundManager::Instance())
            sound->WinningCoinSound();
    }
    for (int k = 1; k <= ChipsPerFlight; ++k) {
        // Measured from the start with the pause included, so the chips leave at 1.1, 1.2 and so
        // on up to 1.5 s.
        co_await engine::wait(start + PayoutDelaySeconds + ChipInterval * k - now());
        WinChipsAnims(amount, Winner);
    }
}

void ChipFlights::WinChipsAnims(double amount, BetOn Winner)
{
    engine::Node* area = areaOf(Winner);
    if (!area || !isUsableAmount(amount, "a payout"))
        return;
    // Each chip draws its own seat from 0 to 5, both ends included, so one payout may raise
    // several stacks, each set for the full amount.
    const int seat = std::uniform_int_distribution<int>(0, PayoutHolders - 1)(random_);
    engine::Node* holder = area->findChild(holderName(seat));
    if (!holder) {
        spdlog::warn("ChipFlights: bet area {} has no {}; no chip flies", static_cast<int>(Winner), holderName(seat));
        return;
    }
    engine::Node* chip = launchChip(*holder, area->worldPosition());
    if (!chip)
        return;
    engine::Ref<engine::Node> flying(chip);
    engine::Ref<engine::Node> target(holder);
    engine::tween::moveLocal(*chip, {}, FlightSeconds).onComplete([this, flying, target, amount] {
        if (flying)
            flying->destroy();
        if (target)
            applyStackRule(*target, amount, table_);
    });
}

void ChipFlights::removeChipCoin()
{
    for (const auto& area : table_.scene.betOnObjects) {
        if (!area)
            continue;
        // Covers all seven holders, one more than payouts use; a missing holder is passed over
        // without a log line.
        for (int seat = 0; seat < StackHolders; ++seat)
            if (engine::Node* holder = area->findChild(holderName(seat)))
                emptyHolder(*holder);
    }
}

void ChipFlights::clearBetAnim(std::int32_t playerPos, BetOn)
{
    // The cleared seat's stacks go in every area, whichever area the clear names.
    table_.betting().betOnvalueByMe.fill(0);
    // Only positions 0 to 6 have holders. betOnvalueByMe has been zeroed by now, even when the
    // position is rejected.
    if (playerPos < 0 || playerPos >= StackHolders) {
        spdlog::warn("ChipFlights: seat position {} has no stacks to clear; skipped", playerPos);
        return;
    }
    for (const auto& area : table_.scene.betOnObjects)
        if (area)
            if (engine::Node* holder = area->findChild(holderName(playerPos)))
                emptyHolder(*holder);
}

// Each limit belongs to the higher step: 19.99 shows one small pile, 20 one big, 100 a big and a
// small, 400 two big. No branch hides an image; that is left to emptyHolder.
void ChipFlights::applyStackRule(engine::Node& holder, double amount, const TableView& table)
{
    engine::Image* big = stackImage(holder, BigImage);
    engine::Image* small = stackImage(holder, SmallImage);
    if (!big || !small) {
        spdlog::warn("ChipFlights: {} lacks its two stack images; its stack is not shown", holder.name());
        return;
    }
    if (!std::isfinite(amount)) {
        spdlog::warn("ChipFlights: a stack of {} is not an amount; left as it was", amount);
        return;
    }
    const auto& deckSmall = table.scene.chipDeckSmall;
    const auto& deckBig = table.scene.chipDeckBig;
    auto show = [](engine::Image& image, const std::optional<engine::Sprite>& deck) {
        image.setSprite(deck);
        image.node().setActive(true);
    };
    // More on the area, more chips: one small pile, one big pile, a big and a small pile,
    // then two big piles.
    if (amount < 20) {
        show(*big, deckSmall);
    } else if (amount < 100) {
        show(*big, deckBig);
    } else if (amount < 400) {
        show(*big, deckBig);
        show(*small, deckSmall);
    } else {
        show(*big, deckBig);
        show(*small, deckBig);
    }
}

} // namespace punto
