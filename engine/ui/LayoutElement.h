#pragma once

#include "engine/scene/Component.h"

namespace engine {

enum class LayoutParticipation { Include, Ignore };

// Overrides what layout groups and size fitters learn about a node. A negative value leaves the
// measure to the node (its text, its picture, its own layout group, or its size).
class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    // Share of the spare room this node takes when its group hands out spare room.
    float flexibleWidth = -1, flexibleHeight = -1;
    // An ignored node keeps its own place inside a layout group.
    LayoutParticipation participation = LayoutParticipation::Include;
};

} // namespace engine
