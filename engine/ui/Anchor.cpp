/*
 * Computes a node's extent and position along one axis from its parent's rectangle, which must
 * therefore be settled on that axis first.
 */
#include "engine/ui/Anchor.h"

#include "engine/scene/Node.h"
#include "engine/ui/Rect.h"

namespace engine {

void Anchor::apply(int axis)
{
    Node* parent = node().parent();
    if (!parent)
        return;
    Rect area = nodeRect(*parent);
    Vec2 size = node().size();
    Vec2 pivot = node().pivot();
    Vec3 position = node().localPosition();
    auto along = [axis](Vec2 v) { return axis == 0 ? v.x : v.y; };
    float parentStart = axis == 0 ? area.x : area.y;
    float parentExtent = axis == 0 ? area.width : area.height;
    float a0 = along(anchorMin), a1 = along(anchorMax);
    float start = 0, extent = along(size);
    if (a0 == a1) {
        // In a parent from 0 to 200, anchor 0.5 and offset 10 put the origin at 110, and the size
        // stays as it was.
        float origin = parentStart + parentExtent * a0 + along(offsetMin);
        start = origin - extent * along(pivot);
    } else {
        // With anchors 0 and 1 and offsets 10 and -10, the same parent gives 10 to 190, an extent
        // of 180.
        start = parentStart + parentExtent * a0 + along(offsetMin);
        float end = parentStart + parentExtent * a1 + along(offsetMax);
        extent = end - start;
        // Margins wider than the parent give an empty node, not a negative size.
        if (extent < 0)
            extent = 0;
    }
    if (axis == 0) {
        size.x = extent;
        position.x = start + extent * pivot.x;
    } else {
        size.y = extent;
        position.y = start + extent * pivot.y;
    }
    node().setSize(size);
    node().setLocalPosition(position);
}

} // namespace engine
