#pragma once

// The table screen of TableScreenScene with what the round and betting tests share: a wall
// clock for the betting timer that moves with the scene's virtual clock, a connection switch,
// the user seated, presses on the areas, and readers of the areas, chips and dialogs.
#include "client/foundation/framework/ConfirmDialogView.h"
#include "client/foundation/framework/DialogManager.h"
#include "client/foundation/framework/ToastView.h"
#include "client/table/BetterToggleGroup.h"
#include "client/table/BettingController.h"
#include "client/table/CoinView.h"
#include "client/table/RoundController.h"
#include "client/table/SeatPanels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/client/table/support/TableScreenScene.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace punto::testing {

// The user's seat at the server, and another player's.
inline constexpr std::int32_t MyPos = 2;
inline constexpr std::int32_t OtherPos = 5;
inline const std::string OtherUserId = "other-0002";

// The chip values of a usual window: one for each of the five chip buttons.
inline const std::vector<std::int32_t> UsualChips { 100, 500, 1000, 5000, 10000 };

struct RoundScene : TableScreenScene {
    // The wall clock's seconds when the scene's clock reads 0. Like Util::milliSecond, the
    // timer's clock then counts whole seconds only.
    double wallSeconds = 1'700'000'000.5;
    bool connected = true;

    RoundScene()
    {
        round().nowMilliseconds = [this] {
            return static_cast<std::int64_t>(std::floor(wallSeconds + scene.clock().time())) * 1000;
        };
        round().isConnectedToRealtime = [this] { return connected; };
    }

    RoundController& round() const { return table->round(); }
    BettingController& betting() const { return table->betting(); }
    layout::TableLayoutRefs& refs() const { return table->scene; }

    void seatMe()
    {
        PlayerData me;
        me.UserId = MyUserId;
        me.Pos = MyPos;
        table->seats().myPlayerData = me;
    }

    // The screen's first frame (middle-join dialog, GAME_INIT) unless it ran, the user seated,
    // a betting window open.
    void openWindow(std::vector<std::int32_t> chips = UsualChips, std::int32_t seconds = 20, std::int32_t roundNumber = 7)
    {
        if (scene.clock().frame() < 2)
            frame();
        seatMe();
        BetCoinList window;
        window.BetAmountList = std::move(chips);
        window.TimeForGameStart = seconds;
        window.Round = roundNumber;
        table->setBetCoinList(window);
    }

    engine::Node& area(BetOn betOn) const { return *refs().betOnObjects[static_cast<std::size_t>(betOn)]; }
    engine::Node& amountBox(BetOn betOn) const { return *area(betOn).child(3); }
    std::string amountText(BetOn betOn) const { return amountBox(betOn).child(0)->getComponent<engine::Text>()->text(); }
    bool amountShown(BetOn betOn) const { return amountBox(betOn).activeSelf(); }
    engine::Color labelColour(BetOn betOn) const { return area(betOn).child(4)->getComponent<engine::Text>()->color(); }
    engine::Image& innerGlow(BetOn betOn) const { return *area(betOn).findChild("InnerGlow")->getComponent<engine::Image>(); }

    // A point well inside the area: where its amount box sits.
    engine::Vec2 pointOn(BetOn betOn) const
    {
        engine::Vec3 p = amountBox(betOn).worldPosition();
        return { p.x, p.y };
    }

    // A press and release of the primary pointer, as the user's finger makes it.
    void pressAt(engine::Vec2 point)
    {
        auto& input = engine::EventSystem::current()->input();
        input.pushPointerDown(point.x, point.y);
        frame();
        input.pushPointerUp(point.x, point.y);
        frame();
    }
    void press(BetOn betOn) { pressAt(pointOn(betOn)); }

    void pushBackKey()
    {
        engine::EventSystem::current()->input().pushKey(engine::Key::Escape);
        frame();
    }

    const layout::ChipButtonRefs& chip(std::size_t index) const { return refs().betCoinButtons.at(index); }
    std::int32_t chipValue(std::size_t index) const { return chip(index).node->getComponent<CoinView>()->value; }

    // A bet as the server reports it.
    static BetModel reported(std::int32_t pos, const std::string& userId, BetOn betOn, std::int64_t byMe, std::int64_t total,
        BetType type = BetType::BET)
    {
        BetModel bet;
        bet.Pos = pos;
        bet.UserId = userId;
        bet.BetOn = betOn;
        bet.BetType = type;
        bet.TotalBetOnByMe = byMe;
        bet.TotalBetOn = total;
        bet.Chips = 100;
        return bet;
    }

    // The questions of the dialog layer that are not closing.
    std::vector<ConfirmDialogView*> openQuestions() const
    {
        std::vector<ConfirmDialogView*> found;
        engine::Node& layer = DialogManager::Instance->node();
        for (std::size_t k = 0; k < layer.childCount(); ++k)
            if (auto* question = layer.child(k)->getComponent<ConfirmDialogView>(); question && !question->isClosing())
                found.push_back(question);
        return found;
    }

    bool toastShows(const std::string& message) const
    {
        ToastView* toast = ToastView::Instance.get();
        return toast && toast->node().activeSelf() && toast->messageText && toast->messageText->text() == message;
    }

    bool tableIsOpen() const { return TableView::Instance.get() == table; }
};

} // namespace punto::testing
