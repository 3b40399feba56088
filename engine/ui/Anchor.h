#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Places and sizes its node from its parent's rectangle, like a backdrop that covers its
// parent whatever that parent's size.
//
// anchorMin and anchorMax are points of the parent's rectangle as fractions (0,0 lower left,
// 1,1 upper right). Along an axis where they differ the node stretches between them, its edges
// moved by offsetMin (lower-left edges) and offsetMax (upper-right edges). Along an axis where
// they are equal the node keeps its size and its origin is put at that point moved by offsetMin.
class Anchor : public Component {
public:
    Vec2 anchorMin { 0, 0 };
    Vec2 anchorMax { 1, 1 };
    Vec2 offsetMin { 0, 0 };
    Vec2 offsetMax { 0, 0 };

    // Covers the parent, with optional margins inside its edges.
    static void fill(Anchor& anchor, float margin = 0)
    {
        anchor.anchorMin = { 0, 0 };
        anchor.anchorMax = { 1, 1 };
        anchor.offsetMin = { margin, margin };
        anchor.offsetMax = { -margin, -margin };
    }

    // Applies the anchoring along one axis (0 x, 1 y); the layout pass calls it.
    void apply(int axis);
};

} // namespace engine
