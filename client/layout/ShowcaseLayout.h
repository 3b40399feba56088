#pragma once

#include "engine/scene/Node.h"

#include <memory>

namespace punto::layout {

// The framework's showcase screen, without its behaviour (the caller adds the screen's
// component): the felt of a baccarat table under
//   "Title"        rich text, bold and coloured ("PUNTO" in gold),
//   "Sides"        rich text naming the three bets in their colours, bold,
//   "Ace"          a card turned -12 degrees in the picture plane,
//   "SpinningCard" a card back spinning about y (Rotate),
//   "King"         a card turned 10 degrees,
//   "Banner"       a bar coloured by a gradient (SGradient), burgundy below and gold above.
std::unique_ptr<engine::Node> showcaseScreen();

// Where the showcase's parts are, for code and tests that look at them.
struct ShowcasePlaces {
    static constexpr float AceX = -930, KingX = 760, CardsY = -20, SpinningX = -690;
    // The spinning card starts turned away a little, so that it faces the viewer soon after.
    static constexpr float SpinningStartDegrees = -80;
    static constexpr float AceDegrees = -12, KingDegrees = 10;
    static constexpr float BannerY = -470, BannerWidth = 1300, BannerHeight = 96;
    static constexpr float TitleY = 420;
};

} // namespace punto::layout
