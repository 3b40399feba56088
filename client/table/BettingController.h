#pragma once

#include "client/net/records/GameEventRecords.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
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
    void SetTextColorBetOn(BetOn betOn, engine::Color color);
    void ResetBetOnData();

private:
    TableView& table_;
};

} // namespace punto
