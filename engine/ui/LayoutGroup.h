#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/TextLayout.h"

#include <vector>

namespace engine {

class Node;
class LayoutContext;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// 0 for x (widths), 1 for y (heights).
enum class Axis { Horizontal = 0, Vertical = 1 };

// Base of the components that place their node's children: each layout pass asks the group
// for its preferred size along one axis and then has it place the children along that axis.
// Children that are inactive or marked LayoutParticipation::Ignore are left alone.
class LayoutGroup : public Component {
public:
    Padding padding;
    // Where the children stand when they do not fill the group.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual float preferredSize(Axis axis, LayoutContext& context) = 0;
    virtual void arrange(Axis axis, LayoutContext& context) = 0;

    // The children this group places, in order.
    std::vector<Node*> layoutChildren() const;

protected:
    // Places a child so that its rectangle starts at `start` along the axis with the given
    // extent (the child's pivot decides where its origin falls); sets its size when asked.
    static void placeChild(Node& child, Axis axis, float start, float extent, bool setSize);
    // Where along the axis a block of `used` units starts inside the group's inner area.
    float alignedStart(Axis axis, float used) const;
    // The group's rectangle without its padding.
    float innerStart(Axis axis) const;
    float innerExtent(Axis axis) const;
};

} // namespace engine
