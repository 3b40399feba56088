/*
 * Runs the betting at the table: it opens the betting window, turns presses into requests, and
 * redraws amounts, chips and glows from the server's answers. setBetCoinList resets the round and
 * opens both sides; a press goes through areaPress or bet to makeBet, which locks the chips and
 * sends; betResponse and clearBetRes unlock them and update the areas. One area index, 0 to 4 for
 * Player pair, Player, Tie, Banker and Banker pair, is shared by the scene objects, the own totals
 * and the glow pulses. onCreate has to run before a press, since it finds the chip group.
 */
#include "client/table/BettingController.h"

#include "client/foundation/App.h"
#include "client/foundation/Util.h"
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/sound/TableSetting.h"
#include "client/net/EventController.h"
#include "client/scoreboard/views/TableRoads.h"
#include "client/table/BetterToggleGroup.h"
#include "client/table/ChipFlights.h"
#include "client/table/CoinView.h"
#include "client/table/PlayerView.h"
#include "client/table/RoundController.h"
#include "client/table/SeatPanels.h"
#include "client/table/TableView.h"
#include "engine/scene/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace punto {

namespace {

using engine::Color;

// Valid area indexes are 0 to 4. Another area would also need a press branch, a label colour and a
// glow of its own.
constexpr std::size_t AreaCount = 5;

constexpr Color ChipLabel = Color::rgba8(99, 66, 0, 255);
constexpr Color ChipLabelActive = Color::rgba8(255, 255, 255, 255);
constexpr Color PlayerGlowLabel = Color::rgba8(109, 164, 255, 255);
constexpr Color TieGlowLabel { 0, 1, 0, 1 };
constexpr Color BankerGlowLabel { 1, 0, 0, 1 };
constexpr Color GlowOn = Color::rgba8(255, 255, 255, 255);
// The same white as GlowOn with zero alpha, so a pulse fades the image without changing its tint.
constexpr Color GlowOff = Color::rgba8(255, 255, 255, 0);
// One pulse takes 0.8 + 0.2 = 1 second, after which glow decides whether another follows.
constexpr double GlowUpSeconds = 0.8;
constexpr double GlowDownSeconds = 0.2;

// A scene object the table expected and did not find: said once per object, not every press.
void reportMissing(const char* what)
{
    static std::set<std::string> reported;
    // The set is keyed by the description, so several objects reported under one name, such as two
    // chip toggles, give a single warning.
    if (reported.insert(what).second)
        spdlog::warn("BettingController: the table has no {}; that step is skipped", what);
}

// Joins the null test to the once-only report, so that a caller can skip a missing piece and carry
// on with the rest of its step.
template<typename T>
T* present(const engine::Ref<T>& ref, const char* what)
{
    T* target = ref.get();
    if (!target)
        reportMissing(what);
    return target;
}

void setInteractable(const engine::Ref<engine::Button>& button, const char* what, bool enable)
{
    if (auto* shown = present(button, what))
        shown->setInteractable(enable);
}

// The request name serves the log line alone; the caller must still test the result for null.
EventController* channel(const char* request)
{
    auto* events = EventController::Instance.get();
    if (!events)
        spdlog::error("BettingController: no game event channel; {} is not sent", request);
    return events;
}

// The amounts come from the server: a negative one is said and shown as 0.
std::string amountText(std::int64_t amount, const char* what)
{
    if (amount < 0) {
        spdlog::error("BettingController: a negative {} ({}) is shown as 0", what, amount);
        amount = 0;
    }
    return Util::coinFormat(amount);
}

// Toward zero into 32 bits, as a chip's value is kept; out-of-range and NaN amounts saturate
// (NaN to 0) instead of being undefined.
std::int64_t toInt32TowardZero(double amount)
{
    // NaN has to go before the clamp: its comparisons are all false, so it would pass through and
    // reach the cast.
    if (std::isnan(amount))
        return 0;
    constexpr double Low = std::numeric_limits<std::int32_t>::min();
    constexpr double High = std::numeric_limits<std::int32_t>::max();
    // Both limits are exact as doubles, so the clamped value fits the cast: 3e9 gives 2147483647,
    // and -2.7 gives -2.
    return static_cast<std::int32_t>(std::clamp(std::trunc(amount), Low, High));
}

bool isSignedInUser(const NullableText& userId)
{
    // Two missing ids do not match, so a record without a user is not taken for the signed-in one
    // while no profile is loaded.
    return userId && App::profile.UserId && *userId == *App::profile.UserId;
}

} // namespace

BettingController::BettingController(TableView& table) : table_(table) { }

std::optional<std::size_t> BettingController::areaIndex(BetOn betOn)
{
    const auto raw = static_cast<std::int32_t>(betOn);
    // A value outside 0 to 4 has no area; callers test for that before they index an array with
    // the result.
    if (raw < 0 || raw >= static_cast<std::int32_t>(AreaCount))
        return std::nullopt;
    return static_cast<std::size_t>(raw);
}

// ---- Life cycle ------------------------------------------------------------------------------

void BettingController::onCreate()
{
    auto& scene = table_.scene;
    engine::Node* selector = present(scene.betCoinGroup, "chip selector");
    if (!selector)
        return;
    // A group already on the selector is reused, so that two groups do not manage the same chips.
    auto* group = selector->getComponent<BetterToggleGroup>();
    if (!group)
        group = &selector->addComponent<BetterToggleGroup>();
    coinGroup = group;
    for (const auto& button : scene.betCoinButtons) {
        // The group subscribes to its toggles in its own onStart, so they must have joined by then
        // for their changes to be announced.
        if (auto* toggle = present(button.toggle, "chip toggle"))
            toggle->setGroup(group);
        if (auto* node = present(button.node, "chip button"); node && !node->getComponent<CoinView>())
            node->addComponent<CoinView>();
    }
    coinChangeId_ = group->OnChange.subscribe([this](engine::Toggle* newActive) { betCoinChange(newActive); });
}

void BettingController::onDestroy()
{
    // The handler captures this, so it must be removed while the group still exists; a group
    // destroyed earlier took its event with it.
    if (auto* group = coinGroup.get())
        group->OnChange.unsubscribe(coinChangeId_);
    coinGroup.reset();
    // Each finished pulse starts the next one through its callback, so the running ones are
    // stopped here.
    for (auto& pulse : glowPulses_)
        pulse.kill();
}

// ---- The betting window ----------------------------------------------------------------------

void BettingController::setBetCoinList(const BetCoinList& coinList)
{
    // A pass holds for one window; left set, it would make betResponse shut the clear, repeat and
    // pass buttons in the new one.
    isPass = false;
    RoundController& round = table_.round();
    round.ResetAllData();
    // The statistics panel opens by itself while its auto-open switch is on.
    if (TableRoads* roads = table_.roads())
        roads->bettingWindowOpened();
    if (ConfirmDialogView* waiting = round.cdv.get())
        waiting->OnClose();
    // These three flags are set before the glow calls at the end, because glowCondition reads
    // them; an area whose flag were still false would be blackened instead of pulsing.
    isBetEnable = true;
    isPlayerPlace = true;
    isBankerPlace = true;
    TableSetting::vibrateIfOn();
    round.showButtons(true);
    if (auto* roundText = present(table_.scene.roundText, "round text"))
        roundText->setText(std::to_string(coinList.Round));
    // Kept because showBetCoins, called below, takes the number of offered chips from it.
    betCoinList = coinList;

    const auto& buttons = table_.scene.betCoinButtons;
    const std::vector<std::int32_t> none;
    const auto& amounts = coinList.BetAmountList ? *coinList.BetAmountList : none;
    if (!coinList.BetAmountList)
        spdlog::warn("BettingController: the betting window came without chip values; the chips keep theirs");
    if (amounts.size() > buttons.size())
        spdlog::info("BettingController: {} chip values for {} chip buttons; the rest are not offered", amounts.size(), buttons.size());
    // Stops at the shorter list: with 4 values for 6 buttons, the chips at 4 and 5 keep their
    // label and value, and showBetCoins does not activate them.
    for (std::size_t j = 0; j < buttons.size() && j < amounts.size(); ++j) {
        const std::int32_t amount = amounts[j];
        if (amount < 0) {
            spdlog::error("BettingController: chip value {} of {} is negative; chip {} keeps its value", j, amount, j);
            continue;
        }
        // MAX belongs to the last button of the row, not to the last value: of 6 buttons only the
        // one at index 5 gets it. Its coin still carries the real amount.
        if (auto* label = present(buttons[j].label, "chip label"))
            label->setText(j + 1 == buttons.size() ? std::string("MAX") : Util::coinFormat(amount));
        if (engine::Node* node = buttons[j].node.get())
            if (auto* coin = node->getComponent<CoinView>())
                coin->value = amount;
    }
    showBetCoins();

    round.startTimer(0, coinList.TimeForGameStart);
    ppAnim();
    pAnim();
    tAnim();
    bAnim();
    pbAnim();
}

// ---- Presses and requests --------------------------------------------------------------------

std::optional<std::int32_t> BettingController::activeChipValue() const
{
    // No group, no chip turned on and a chip without a CoinView all give no value; only the last
    // is reported here, as the first two can be ordinary states.
    BetterToggleGroup* group = coinGroup.get();
    engine::Toggle* active = group ? group->Active() : nullptr;
    if (!active)
        return std::nullopt;
    if (auto* coin = active->getComponent<CoinView>())
        return coin->value;
    reportMissing("chip value on the chosen chip");
    return std::nullopt;
}

void BettingController::areaPress(engine::Vec2 canvasPoint)
{
    engine::Collider2D* shape = engine::Physics2D::raycast(table_.node(), canvasPoint);
    if (!shape)
        return;
    const auto value = activeChipValue();
    if (!value)
        return;
    const std::string& name = shape->node().name();
    // The hit node's name decides the area, so the scene's node names must match this list; a
    // shape with another name is ignored.
    const auto& names = layout::AreaNames;
    if (name == names[0]) {
        makeBet(*value, 0, BetOn::PLAYERPAIR, BetType::BET);
    } else if (name == names[1]) {
        // Player and Banker exclude each other: a press on one closes the other until a new window
        // or a clear response opens both. A press on the closed side is dropped.
        if (isPlayerPlace) {
            isBankerPlace = false;
            PlayerBetPlaced = true;
            makeBet(*value, 0, BetOn::PLAYER, BetType::BET);
        }
    } else if (name == names[2]) {
        TieBetPlaced = true;
        makeBet(*value, 0, BetOn::TIE, BetType::BET);
    } else if (name == names[3]) {
        if (isBankerPlace) {
            isPlayerPlace = false;
            BankerBetPlaced = true;
            makeBet(*value, 0, BetOn::BANKER, BetType::BET);
        }
    } else if (name == names[4]) {
        makeBet(*value, 0, BetOn::BANKERPAIR, BetType::BET);
    }
}

void BettingController::bet(BetOn betOn)
{
    // The chip is checked before a flag changes, so a press without a chosen chip does not close
    // the opposite side.
    const auto value = activeChipValue();
    if (!value) {
        spdlog::info("BettingController: no chip is chosen; no bet");
        return;
    }
    switch (betOn) {
    case BetOn::PLAYER:
        isBankerPlace = false;
        PlayerBetPlaced = true;
        break;
    case BetOn::BANKER:
        isPlayerPlace = false;
        BankerBetPlaced = true;
        break;
    case BetOn::TIE:
        TieBetPlaced = true;
        break;
    default:
        break;
    }
    makeBet(*value, 0, betOn, BetType::BET);
}

void BettingController::clickPlayerPair() { bet(BetOn::PLAYERPAIR); }
void BettingController::clickPlayer() { bet(BetOn::PLAYER); }
void BettingController::clickTie() { bet(BetOn::TIE); }
void BettingController::clickBanker() { bet(BetOn::BANKER); }
void BettingController::clickBankerPair() { bet(BetOn::BANKERPAIR); }

void BettingController::makeBet(double Amount, double Chips, BetOn betOn, BetType betType)
{
    if (!isBetEnable)
        return;
    // Locked until the server reports a bet.
    enableAllCoins(false);
    BetModel model;
    model.UserId = App::profile.UserId;
    if (const auto& me = table_.seats().myPlayerData) {
        model.Pos = me->Pos;
    } else {
        spdlog::warn("BettingController: the user's seat is not known yet; the bet goes without it");
        model.Pos = -1;
    }
    model.BetType = betType;
    model.BetOn = betOn;
    // Fractions are dropped, not rounded: 99.9 goes out as 99.
    model.BetAmount = toInt32TowardZero(Amount);
    model.Chips = toInt32TowardZero(Chips);
    if (auto* events = channel("PLAYER_BET"))
        events->MakeBet(model);
}

void BettingController::betPass()
{
    // Set before sending, because betResponse reads it to shut the action buttons once an answer
    // comes.
    isPass = true;
    makeBet(0, 0, BetOn::NONE, BetType::PASS);
}

void BettingController::reBetPlayer()
{
    // The request carries no amount or area and, unlike makeBet, does not lock the chips.
    if (auto* events = channel("REBET_PLAYER"))
        events->ReBetPlayer();
}

void BettingController::reBetBanker()
{
    if (auto* events = channel("REBET_BANKER"))
        events->ReBetBanker();
}

void BettingController::clearBet()
{
    // Nothing changes on the table yet; the areas are cleared when the answer reaches clearBetRes.
    if (auto* events = channel("CLEAR_BET"))
        events->ClearBet();
}

// ---- Responses -------------------------------------------------------------------------------

engine::Node* BettingController::amountBox(std::size_t area) const
{
    // The box is child 3 of the area object and its text is child 0 of the box, so the layout's
    // child order must stay in step with these numbers. The index is not checked here; callers
    // pass one from areaIndex or from a loop below AreaCount.
    engine::Node* object = table_.scene.betOnObjects[area].get();
    engine::Node* box = object ? object->child(3) : nullptr;
    if (!box)
        reportMissing("amount box");
    return box;
}

namespace {

engine::Text* amountTextOf(engine::Node* box)
{
    engine::Node* text = box ? box->child(0) : nullptr;
    auto* shown = text ? text->getComponent<engine::Text>() : nullptr;
    // Reported only when the box exists, since amountBox has already reported a missing one.
    if (box && !shown)
        reportMissing("amount text");
    return shown;
}

} // namespace

void BettingController::betResponse(const BetModel& bet)
{
    SeatPanels& seats = table_.seats();
    if (!seats.myPlayerData)
        return;
    // Other seats' bets arrive here too; only an answer for the user's own seat takes the buttons
    // down.
    if (bet.Pos == seats.myPlayerData->Pos)
        table_.round().showButtons(false);
    // Lifts the lock makeBet set, whichever seat the bet came from; the pass handling below runs
    // later and can change it again.
    enableAllCoins(true);

    const auto rawArea = static_cast<std::int32_t>(bet.BetOn);
    const auto area = areaIndex(bet.BetOn);
    if (!area && bet.BetOn != BetOn::NONE)
        spdlog::error("BettingController: a bet on area {}, which the table does not have; no area shows it", rawArea);
    if (area) {
        setInteractable(table_.scene.clearButton, "clear button", true);
        if (PlayerView* panel = seats.getPlayerView(bet.Pos))
            panel->SetBetType(rawArea);
        engine::Node* box = amountBox(*area);
        if (box)
            box->setActive(true);
        std::string text;
        // The label shows the area total alone, or the user's part, a slash and the total. An own
        // 200 in a total of 500 shows as 200/500 and is stored; if another user's record with a
        // positive TotalBetOnByMe then brings the total to 800, the stored 200 gives 200/800.
        if (bet.TotalBetOnByMe <= 0) {
            text = amountText(bet.TotalBetOn, "area total");
        } else if (isSignedInUser(bet.UserId)) {
            // The low 32 bits, as the user's own totals are kept.
            betOnvalueByMe[*area] = static_cast<std::int32_t>(static_cast<std::uint32_t>(bet.TotalBetOnByMe));
            text = amountText(bet.TotalBetOnByMe, "own total") + "/" + amountText(bet.TotalBetOn, "area total");
        } else if (betOnvalueByMe[*area] > 0) {
            text = Util::coinFormat(betOnvalueByMe[*area]) + "/" + amountText(bet.TotalBetOn, "area total");
        } else {
            text = amountText(bet.TotalBetOn, "area total");
        }
        if (auto* shown = amountTextOf(box))
            shown->setText(std::move(text));
        table_.startRoutine(table_.chipFlights().betAnimEnumer(static_cast<double>(bet.Chips), bet.Pos, bet.BetOn));
    }
    if (bet.BetType == BetType::PASS)
        enableAllCoins(false);
    if (isPass) {
        enableAllCoins(true);
        const auto& scene = table_.scene;
        setInteractable(scene.clearButton, "clear button", false);
        setInteractable(scene.reBetPlayerButton, "repeat-Player button", false);
        setInteractable(scene.reBetBankerButton, "repeat-Banker button", false);
        setInteractable(scene.betPassrButton, "pass button", false);
    }
}

void BettingController::clearBetRes(const ClearBetResModel& cleared)
{
    setInteractable(table_.scene.clearButton, "clear button", false);
    enableAllCoins(true);
    hideAllCoins(true);
    // Both sides are opened before the glow calls, because the side that was closed has stopped
    // pulsing and restarts only if glowCondition holds for it.
    isPlayerPlace = true;
    isBankerPlace = true;
    pAnim();
    bAnim();
    TieBetPlaced = false;
    PlayerBetPlaced = false;
    BankerBetPlaced = false;

    // An empty answer still gets the unlocking above; past this point there is a first record to
    // read the seat from.
    if (!cleared.PlayerBetResponseModels || cleared.PlayerBetResponseModels->empty())
        return;
    const auto& records = *cleared.PlayerBetResponseModels;
    // The records all name the seat whose bets were cleared; the first one tells whose it is.
    const std::int32_t clearedPos = records.front().Pos;
    const auto& me = table_.seats().myPlayerData;
    const bool mine = me && me->Pos == clearedPos;
    for (const BetModel& record : records) {
        table_.chipFlights().clearBetAnim(record.Pos, record.BetOn);
        const auto area = areaIndex(record.BetOn);
        // Areas above 4 are passed over quietly, while negative ones are logged.
        if (!area) {
            if (static_cast<std::int32_t>(record.BetOn) < 0)
                spdlog::error("BettingController: a cleared bet on area {}, which the table does not have", static_cast<std::int32_t>(record.BetOn));
            continue;
        }
        engine::Node* box = amountBox(*area);
        engine::Text* shown = amountTextOf(box);
        // Nothing is left on the area. The text is emptied along with hiding the box, so that the
        // slash search below cannot find an old own part later.
        if (record.TotalBetOn <= 0) {
            if (box)
                box->setActive(false);
            if (shown)
                shown->setText("");
            continue;
        }
        if (!shown)
            continue;
        const std::string total = Util::coinFormat(record.TotalBetOn);
        if (mine) {
            // The user's own bets are the ones that went, so the total stands alone without a part
            // before a slash.
            shown->setText(total);
            continue;
        }
        // Another player's bets went: the user's own part before the "/" stays.
        const std::string& before = shown->text();
        const auto slash = before.find('/');
        // With "200/500" on show and 300 left, the text becomes "200/300"; without a slash there
        // is no own part and the total replaces it all. The new string is complete before setText
        // runs, as before may refer to the label's own text.
        shown->setText(slash == std::string::npos ? total : before.substr(0, slash) + "/" + total);
    }
    if (PlayerView* panel = table_.seats().getPlayerView(clearedPos)) {
        panel->ResetBetType();
        panel->wagerBoxEnable(false);
    }
}

// ---- The chip selector -----------------------------------------------------------------------

void BettingController::betCoinChange(engine::Toggle* newActive)
{
    for (const auto& button : table_.scene.betCoinButtons) {
        auto* label = button.label.get();
        if (!label)
            continue;
        // The second test keeps a button without a toggle from matching a null newActive and being
        // coloured as the chosen one.
        label->setColor(button.toggle.get() == newActive && newActive ? ChipLabelActive : ChipLabel);
    }
}

void BettingController::showBetCoins()
{
    const auto& buttons = table_.scene.betCoinButtons;
    // Before the first window, or after one without values, nothing counts as offered: no chip is
    // activated, though the toggles are still enabled.
    const std::size_t offered = betCoinList && betCoinList->BetAmountList ? betCoinList->BetAmountList->size() : 0;
    for (std::size_t j = 0; j < buttons.size() && j < offered; ++j)
        if (engine::Node* node = present(buttons[j].node, "chip button"))
            node->setActive(true);
    enableAllCoins(true);
}

void BettingController::enableAllCoins(bool enable)
{
    for (const auto& button : table_.scene.betCoinButtons)
        if (auto* toggle = present(button.toggle, "chip toggle"))
            toggle->setInteractable(enable);
}

void BettingController::hideAllCoins(bool isShow)
{
    // The argument is handed on as the active state, so true shows the chips and false hides them.
    for (const auto& button : table_.scene.betCoinButtons)
        if (engine::Node* node = present(button.node, "chip button"))
            node->setActive(isShow);
}

// ---- Area glows ------------------------------------------------------------------------------

void BettingController::ppAnim() { glow(0, PulseFrom::Start); }
void BettingController::pAnim() { glow(1, PulseFrom::Start); }
void BettingController::tAnim() { glow(2, PulseFrom::Start); }
void BettingController::bAnim() { glow(3, PulseFrom::Start); }
void BettingController::pbAnim() { glow(4, PulseFrom::Start); }

bool BettingController::glowCondition(std::size_t area) const
{
    // Only Player and Banker also depend on their side being open; Tie and the pairs pulse
    // whenever betting is enabled.
    switch (area) {
    case 1: return isPlayerPlace && isBetEnable;
    case 3: return isBankerPlace && isBetEnable;
    default: return isBetEnable;
    }
}

// Runs one turn of an area's pulse. The window and the clear response enter with Start; the end of
// each pulse enters again with PreviousPulse. The condition is therefore tested about once a
// second, and a glow whose side closes finishes its current pulse before it stops.
void BettingController::glow(std::size_t area, PulseFrom from)
{
    // A glow that is pulsing already goes on by itself: starting it again (a clear response
    // restarts the Player and Banker glows) would lay a second pulse over the first.
    if (from == PulseFrom::Start && glowPulses_[area].isActive())
        return;
    const auto betOn = static_cast<BetOn>(area);
    if (!glowCondition(area)) {
        // The finished pulse's handle is dropped, so that a later Start is not held back by it.
        glowPulses_[area] = {};
        // An area the user bet on keeps the colour its labels have.
        const bool placed = (area == 1 && PlayerBetPlaced) || (area == 2 && TieBetPlaced) || (area == 3 && BankerBetPlaced);
        if (!placed)
            SetTextColorBetOn(betOn, Color::black());
        return;
    }
    // Listed by area index: the two Player areas share one colour, the Tie has its own, and the
    // two Banker areas share another.
    static constexpr std::array<Color, AreaCount> Labels { PlayerGlowLabel, PlayerGlowLabel, TieGlowLabel, BankerGlowLabel, BankerGlowLabel };
    SetTextColorBetOn(betOn, Labels[area]);
    engine::Node* object = table_.scene.betOnObjects[area].get();
    engine::Node* innerGlow = object ? object->findChild("InnerGlow") : nullptr;
    auto* image = innerGlow ? innerGlow->getComponent<engine::Image>() : nullptr;
    // The callback reaches this controller through a Ref to the table, because a pulse may end
    // after the table is gone and a bare this would then dangle.
    engine::Ref<TableView> table(&table_);
    glowPulses_[area] = betImageHighlightAnim(image, [table, area] {
        if (TableView* alive = table.get())
            alive->betting().glow(area, PulseFrom::PreviousPulse);
    });
}

engine::TweenControl BettingController::betImageHighlightAnim(engine::Image* image, std::function<void()> tweenCallback)
{
    // Without an image the callback is never run, so the area gets its label colour but no pulse,
    // and glow is not entered again from here.
    if (!image) {
        reportMissing("area glow");
        return {};
    }
    auto pulse = engine::tween::sequence(image->node());
    pulse.append(engine::tween::color(*image, GlowOn, GlowUpSeconds));
    pulse.append(engine::tween::color(*image, GlowOff, GlowDownSeconds));
    // Appended last, so that it runs after the fade-out; the next pulse then begins from the
    // transparent state.
    if (tweenCallback)
        pulse.appendCallback(std::move(tweenCallback));
    return pulse;
}

void BettingController::SetTextColorBetOn(BetOn betOn, Color color)
{
    const auto area = areaIndex(betOn);
    if (!area) {
        spdlog::error("BettingController: no area {} to colour", static_cast<std::int32_t>(betOn));
        return;
    }
    engine::Node* object = present(table_.scene.betOnObjects[*area], "bet area");
    if (!object)
        return;
    // The two labels are children 4 and 5 of the area object. Each is tested by itself, so one
    // missing label does not keep the other from its colour.
    for (std::size_t k : { 4u, 5u }) {
        engine::Node* child = object->child(k);
        if (auto* label = child ? child->getComponent<engine::Text>() : nullptr)
            label->setColor(color);
        else
            reportMissing("area label");
    }
}

void BettingController::ResetBetOnData()
{
    // Hides the boxes and blackens the labels but leaves the placement flags and the pulses alone,
    // so a glow that is still running colours its labels again at its next turn.
    for (std::size_t area = 0; area < AreaCount; ++area) {
        if (engine::Node* box = amountBox(area))
            box->setActive(false);
        SetTextColorBetOn(static_cast<BetOn>(area), Color::black());
    }
    // Cleared with the boxes, so that betResponse does not put an earlier own total before the
    // slash.
    betOnvalueByMe.fill(0);
}

} // namespace punto
