#pragma once

#include "engine/platform/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

#include <optional>

namespace engine {
class Button;
class Image;
class Node;
class Text;
class Toggle;
}

namespace punto::layout {

// The road scoreboards of the live table: the statistics panel that slides over the felt
// where the card panels stand (the bead plate with its ratios and the next-win indicators on
// the Player's side, the big road and the three derived roads on the Banker's), and the
// compact plate in the top right corner with the big road's top strip and the five counters.
//
// Every road is a grid container of six rows filled column by column (cell i in column i / 6,
// row i % 6) inside a masked viewport; a view scrolls the container left inside it. The
// templates below are the marks; their inner elements are in the order the views reach them.
// buildRoads() carries no behaviour: the road views are attached to these nodes afterwards.

// The most results one shoe can produce (eight decks, at least four cards a hand): one bead
// slot for each.
inline constexpr int BeadSlotCount = 8 * 52 / 4;

struct DerivedRoadRefs {
    engine::Ref<engine::Node> container;
    // A mark: inner element 0 is the image that takes the colour, in the road's own shape.
    engine::Template itemBoxPref;
    // A blank cell: an image with no inner elements.
    engine::Template itemBoxBlankPref;
};

struct RoadLayoutRefs {
    // The compact plate on the table; pressing it opens the statistics panel.
    engine::Ref<engine::Node> topBeatPlat;
    engine::Ref<engine::Button> topBeatPlatButton;
    engine::Ref<engine::Node> containerBleatTop;
    // Top strip mark: 0 image, 1 Player Pair dot, 2 Banker Pair dot (dots hidden).
    engine::Template itemBleatTopBoxPref;
    engine::Ref<engine::Text> pCount;
    engine::Ref<engine::Text> ppCount;
    engine::Ref<engine::Text> tCount;
    engine::Ref<engine::Text> bCount;
    engine::Ref<engine::Text> bpCount;

    // The statistics panel: open at local y 0, closed one panel height lower, where its
    // window's mask hides it. It starts closed.
    engine::Ref<engine::Node> tableStatiscal;
    engine::Ref<engine::Toggle> autoStaticalToggle;
    engine::Ref<engine::Button> closeButton;

    // Bead plate: the container's children are BeadSlotCount slots, round 1 first.
    engine::Ref<engine::Node> beadContainer;
    // A bead: its image shows the side; 0 Banker Pair dot, 1 Player Pair dot (hidden), 2 the
    // side's letter.
    engine::Template beadItemBoxPref;
    std::optional<engine::Sprite> bSprite;
    std::optional<engine::Sprite> pSprite;
    std::optional<engine::Sprite> tSprite;

    // The five ratio texts.
    engine::Ref<engine::Text> playerValue;
    engine::Ref<engine::Text> playerPairValue;
    engine::Ref<engine::Text> tieValue;
    engine::Ref<engine::Text> bankerValue;
    engine::Ref<engine::Text> bankerPairValue;

    // Big road main grid. Mark: 0 image, 1 number, 2 Player Pair dot, 3 Banker Pair dot
    // (dots hidden); a blank cell is a mark without its inner elements.
    engine::Ref<engine::Node> bigRoadContainer;
    engine::Template bigRoadItemBoxPref;

    DerivedRoadRefs bigEye;
    DerivedRoadRefs smallRoad;
    DerivedRoadRefs cockroachPig;

    // Next-win indicators, in the three roads' shapes: what a Player win (p) and a Banker win
    // (b) would add to the big eye road, the small road and the cockroach pig.
    engine::Ref<engine::Image> pBERR;
    engine::Ref<engine::Image> pSRR;
    engine::Ref<engine::Image> pCPR;
    engine::Ref<engine::Image> bBERR;
    engine::Ref<engine::Image> bSRR;
    engine::Ref<engine::Image> bCPR;
};

// Builds the scoreboards into the table's root (sized to the 2340 x 1080 canvas, as
// buildTable leaves it). The statistics panel goes under the card panels, so the cards of a
// hand dealt while it is open lie over it; the top plate goes over everything.
RoadLayoutRefs buildRoads(engine::Node& tableRoot);

} // namespace punto::layout
