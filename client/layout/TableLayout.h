#pragma once

#include "engine/platform/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}

namespace punto::layout {

// The live table's template: the felt, the five bet areas, the two card panels, the seven seat
// panels, the timer, the deck, the chip selector and the buttons, on the 2340 x 1080 canvas.
// It carries no game behaviour: buildTable() hands back references to the parts, so that the
// table screen's component is attached last with its fields filled in.

// The scene fields of one seat panel, in the order of the seat component's fields.
struct SeatPanelRefs {
    engine::Ref<engine::Node> panel;
    engine::Ref<engine::Button> button; // pressing the panel asks for the player's profile
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> chips;
    engine::Ref<engine::Text> wagerAmount;
    engine::Ref<engine::Text> winAmount;
    engine::Ref<engine::Node> wagerBox;
    engine::Ref<engine::Node> winBox;
    engine::Ref<engine::Node> WinParticalAnim;
    // Indexed by bet area (0 PLAYERPAIR .. 4 BANKERPAIR), all five under one parent.
    std::array<engine::Ref<engine::Image>, 5> BetTypeImage;
};

// The scene fields of one card panel, found by name in a copy of its template.
struct CardPanelRefs {
    engine::Ref<engine::Node> BackCardGlow;
    std::array<engine::Ref<engine::Node>, 3> Cards; // slots: first, second, third card
    engine::Ref<engine::Node> WinImage;
    engine::Ref<engine::Node> PairAnim;
    engine::Ref<engine::Node> PairAnimDes;
    engine::Ref<engine::Node> NaturalHighLight;
};

// One chip button of the selector: a toggle whose mark is the glow round the chip.
struct ChipButtonRefs {
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> chip;
    engine::Ref<engine::Text> label;
};

struct TableLayoutRefs {
    // The round: timer, round number, limits and the four buttons.
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> roundText;
    engine::Ref<engine::Text> minMaxText;
    engine::Ref<engine::Node> TimerPanel; // hidden; its child 2 is the start flash
    engine::Ref<engine::Image> TimerImage;
    engine::Ref<engine::Button> reBetPlayerButton;
    engine::Ref<engine::Button> reBetBankerButton;
    engine::Ref<engine::Button> betPassrButton;
    engine::Ref<engine::Button> clearButton;

    // The five areas in bet order. Children: 0 "InnerGlow", 1 the blinking highlight, 2 the
    // steady highlight, 3 the amount box (its child 0 the amount text), 4 and 5 the labels,
    // then "MyCoin0" .. "MyCoin6", each holding the stack images "Big" and "Small".
    std::array<engine::Ref<engine::Node>, 5> betOnObjects;

    // The chip selector: its children are the chip buttons, in order. The selector's
    // one-at-a-time group is the table's to attach, with the toggles registered in it.
    engine::Ref<engine::Node> betCoinGroup;
    std::vector<ChipButtonRefs> betCoinButtons;
    engine::Template chipTemplate; // a flying chip with a text child
    std::optional<engine::Sprite> chipDeckSmall;
    std::optional<engine::Sprite> chipDeckBig;

    // Cards: the panels are copies of their templates, made again every round.
    engine::Template playerCardsTemplate;
    engine::Template bankerCardsTemplate;
    engine::Ref<engine::Node> playerCardsParent;
    engine::Ref<engine::Node> bankerCardsParent;
    engine::Ref<engine::Node> playerCardsContainer; // the first copies, hidden
    engine::Ref<engine::Node> bankerCardsContainer;
    engine::Ref<engine::Node> playerCardCenterPos;
    engine::Ref<engine::Node> bankerCardCenterPos;
    engine::Ref<engine::Node> playerCard3CenterPos;
    engine::Ref<engine::Node> bankerCard3CenterPos;
    engine::Template cardTemplate; // a flying card
    engine::Ref<engine::Image> deck;
    engine::Ref<engine::Text> pCardCount; // child 0 of each total is its burst
    engine::Ref<engine::Text> bCardCount;

    // Results: hidden text objects that the table copies for each rising amount.
    engine::Ref<engine::Text> winningChipText;
    engine::Ref<engine::Text> lossChipText;

    // The seat panels in local order: the user's own seat first.
    std::array<SeatPanelRefs, 7> playerSit;
};

// Builds the whole table under the parent, which is sized to the canvas.
TableLayoutRefs buildTable(engine::Node& parent);

// The card panels. The Player panel's child 7 is the tie animation ("TieAnim").
std::unique_ptr<engine::Node> playerCardPanel();
std::unique_ptr<engine::Node> bankerCardPanel();
CardPanelRefs cardPanelRefs(engine::Node& panel);

// A flying card and a flying chip.
std::unique_ptr<engine::Node> flyingCard();
std::unique_ptr<engine::Node> flyingChip();

inline constexpr int SeatCount = 7;
inline constexpr int ChipButtonCount = 5;
// The area names, in bet order; the table's hit test tells the areas apart by them.
inline constexpr std::array<std::string_view, 5> AreaNames { "PlayerPair", "Player", "Tie", "Banker", "BankerPair" };

} // namespace punto::layout
