#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/TweenHandle.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class Image;
class Node;
class Toggle;
}

namespace punto {

class BetterToggleGroup;
class TableView;

// Betting and chips: the betting window, the area presses with the Player / Banker exclusion,
// bets, pass, repeat and clear, the bet and clear responses, the area glows and the chip
// selector. The server decides everything; the client keeps only the window, the exclusion and
// the locks.
class BettingController {
public:
    explicit BettingController(TableView& table);

    // The user's own total per area (indexed by BetOn), as last reported by the server.
    std::array<std::int32_t, 5> betOnvalueByMe {};
    // The record that opened the current betting window.
    std::optional<BetCoinList> betCoinList;
    bool isBetEnable = false;
    bool isPlayerPlace = false;
    bool isBankerPlace = false;
    bool PlayerBetPlaced = false;
    bool BankerBetPlaced = false;
    bool TieBetPlaced = false;
    bool isPass = false;

    // The chip selector's group, attached to the scene's selector on creation.
    engine::Ref<BetterToggleGroup> coinGroup;

    void onCreate();
    void onDestroy();

    void setBetCoinList(const BetCoinList& coinList);
    // The per-frame hit test: a press of the primary pointer at this canvas point.
    void areaPress(engine::Vec2 canvasPoint);
    void clickPlayerPair();
    void clickPlayer();
    void clickTie();
    void clickBanker();
    void clickBankerPair();
    void makeBet(double Amount, double Chips, BetOn betOn, BetType betType);
    void betPass();
    void reBetPlayer();
    void reBetBanker();
    void clearBet();
    void betResponse(const BetModel& bet);
    void clearBetRes(const ClearBetResModel& cleared);
    void betCoinChange(engine::Toggle* newActive);
    void showBetCoins();
    void enableAllCoins(bool enable);
    void hideAllCoins(bool isShow);
    void ppAnim();
    void pAnim();
    void tAnim();
    void bAnim();
    void pbAnim();
    // One pulse of an area's "InnerGlow": up to opaque white in 0.8 s, down to transparent in
    // 0.2 s, then the callback (if any). Returns the pulse, inactive when there is no glow.
    engine::TweenControl betImageHighlightAnim(engine::Image* image, std::function<void()> tweenCallback);
    void SetTextColorBetOn(BetOn betOn, engine::Color color);
    void ResetBetOnData();

    // The area of a bet, or none for NONE and for any number the server may send outside 0-4.
    static std::optional<std::size_t> areaIndex(BetOn betOn);

private:
    // Who asks for a glow's pulse: a caller starting the glow, or the glow's own previous pulse.
    enum class PulseFrom { Start, PreviousPulse };
    void glow(std::size_t area, PulseFrom from);
    bool glowCondition(std::size_t area) const;
    // The active chip's value, or none when no chip is on.
    std::optional<std::int32_t> activeChipValue() const;
    engine::Node* amountBox(std::size_t area) const;
    void bet(BetOn betOn);

    TableView& table_;
    // The chip selector's change event is the group's; it may go before the table's parts do.
    engine::Event<engine::Toggle*>::Id coinChangeId_ = 0;
    // The running pulse of each area: a glow already pulsing is not started a second time.
    std::array<engine::TweenControl, 5> glowPulses_;
};

} // namespace punto
