#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}

namespace punto::layout {

// The daily reward: its picture in a gold frame, its chips, and the claim button.
struct RewardsLayoutRefs {
    // The reward's picture; until a picture arrives it shows a stack of chips.
    engine::Ref<engine::Image> imageReward;
    engine::Ref<engine::Text> rewardValue;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> closeButton;
};

// The dialog's panel on the root itself.
RewardsLayoutRefs buildRewards(engine::Node& root);

} // namespace punto::layout
