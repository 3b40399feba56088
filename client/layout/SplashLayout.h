#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Text;
}

namespace punto::layout {

// The splash screen's look, without its behaviour (the screen's template adds that): the
// table felt, the game's name in gold over a fan of three card backs, the line of the three
// bets, and at the foot
//   "Version"  the version line, filled in by the screen.
struct SplashLayoutRefs {
    engine::Text* version = nullptr;
};

SplashLayoutRefs buildSplash(engine::Node& screen);
// Paints the splash's pictures into the picture store ahead of buildSplash. A start runs it on a
// thread of its own while the window opens, and waits for it before anything else uses the
// store.
void paintSplashArt();

struct SplashPlaces {
    static constexpr float TitleY = 330;
    static constexpr float CardsY = -40;
    static constexpr float CardSpread = 150;
    static constexpr float CardDegrees = 12;
    static constexpr float SidesY = -330;
    static constexpr float VersionY = -490;
};

} // namespace punto::layout
