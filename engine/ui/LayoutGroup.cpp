/*
 * Picks the children a layout group places and does the arithmetic that puts them inside its
 * padded rectangle, one axis at a time. Positions are in the group's own space, with y upward, so
 * vertical starts are measured from the bottom.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Rect.h"

namespace engine {

std::vector<Node*> LayoutGroup::layoutChildren() const
{
    std::vector<Node*> out;
    for (auto& child : node().children()) {
        if (!child->activeSelf())
            continue;
        if (auto* e = child->getComponent<LayoutElement>(); e && e->enabled() && e->participation == LayoutParticipation::Ignore)
            continue;
        out.push_back(child.get());
    }
    return out;
}

float LayoutGroup::innerStart(Axis axis) const
{
    Rect r = nodeRect(node());
    return axis == Axis::Horizontal ? r.x + padding.left : r.y + padding.bottom;
}

float LayoutGroup::innerExtent(Axis axis) const
{
    Rect r = nodeRect(node());
    return axis == Axis::Horizontal ? r.width - padding.left - padding.right : r.height - padding.top - padding.bottom;
}

float LayoutGroup::alignedStart(Axis axis, float used) const
{
    int a = static_cast<int>(childAlignment);
    // Negative when the children need more than the inner area; a centred block then sticks out
    // equally at both ends.
    float spare = innerExtent(axis) - used;
    // Fractions of the spare room before the block: left/bottom 0, centre 0.5, right/top 1.
    float before = 0;
    // The alignment value is read as row * 3 + column, rows from the top: 5 is row 1, column 2,
    // giving 1 across and 0.5 up.
    if (axis == Axis::Horizontal)
        before = (a % 3) * 0.5f;
    else
        before = 1.0f - (a / 3) * 0.5f;
    return innerStart(axis) + spare * before;
}

void LayoutGroup::placeChild(Node& child, Axis axis, float start, float extent, bool setSize)
{
    Vec2 size = child.size();
    Vec3 position = child.localPosition();
    Vec2 pivot = child.pivot();
    if (axis == Axis::Horizontal) {
        if (setSize)
            size.x = extent;
        // Uses the size after any change above: start 10, extent 40 and pivot 0.5 put the origin
        // at 30.
        position.x = start + size.x * pivot.x;
    } else {
        if (setSize)
            size.y = extent;
        position.y = start + size.y * pivot.y;
    }
    child.setSize(size);
    child.setLocalPosition(position);
}

} // namespace engine
