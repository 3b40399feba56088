#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children one after another along one axis (a row left to right, or a list top
// to bottom), with spacing between them.
//
// Along each axis the group may set the children's sizes (controlChildWidth/Height: to their
// preferred sizes) and may hand out the spare room (childForceExpandWidth/Height: along the
// main axis the spare room is shared out, across it each child takes the full extent). A
// child whose size the group does not set keeps its own.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Places the last child first.
    bool reverseArrangement = false;

    float preferredSize(Axis axis, LayoutContext& context) override;
    void arrange(Axis axis, LayoutContext& context) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(Axis mainAxis) : mainAxis_(mainAxis) { }

private:
    bool controls(Axis axis) const { return axis == Axis::Horizontal ? controlChildWidth : controlChildHeight; }
    bool expands(Axis axis) const { return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight; }
    float childExtent(Node& child, Axis axis, LayoutContext& context) const;

    Axis mainAxis_;
};

// A list from top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) { }
};

// A row from left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) { }
};

} // namespace engine
