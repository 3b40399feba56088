#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <array>

namespace engine {
class Node;
}

namespace punto {

// The parts of one hand's card panel, set by the panel's template: the glow behind the second
// card's reveal, the three card slots, the winning-hand mark, the pair mark with the point it
// flies to, and the "Natural" mark.
class PlayerCardController : public engine::Component {
public:
    engine::Ref<engine::Node> BackCardGlow;
    std::array<engine::Ref<engine::Node>, 3> Cards;
    engine::Ref<engine::Node> WinImage;
    engine::Ref<engine::Node> PairAnim;
    engine::Ref<engine::Node> PairAnimDes;
    engine::Ref<engine::Node> NaturalHighLight;
};

} // namespace punto
