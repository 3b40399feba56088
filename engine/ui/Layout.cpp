#include "engine/ui/Layout.h"

#include "engine/scene/Node.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// The first live component of type T. The first of the type (which the node remembers) is the
// answer almost always; the others are looked at only when it is disabled.
template<typename T>
T* live(const Node& node)
{
    T* first = node.getComponent<T>();
    if (!first || first->isActiveAndEnabled())
        return first;
    for (auto& c : node.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled())
            return t;
    return nullptr;
}

float along(Vec2 v, Axis axis)
{
    return axis == Axis::Horizontal ? v.x : v.y;
}

// A node that takes part in layout, with its live layout components, found once per rebuild:
// no pass changes which nodes are active, so the four passes share the list.
struct LaidOut {
    Node* node;
    ContentSizeFitter* fitter;
    Anchor* anchor;
    LayoutGroup* group;
};

// The active nodes with a fitter, an anchor or a group, parents before their children.
void collect(Node& node, std::vector<LaidOut>& out)
{
    auto* fitter = live<ContentSizeFitter>(node);
    auto* anchor = live<Anchor>(node);
    auto* group = live<LayoutGroup>(node);
    if (fitter || anchor || group)
        out.push_back({ &node, fitter, anchor, group });
    for (auto& child : node.children())
        if (child->activeSelf())
            collect(*child, out);
}

// Children first (the list backwards): a parent's preferred size reads its children's.
void fitPass(const std::vector<LaidOut>& nodes, Axis axis, LayoutContext& context)
{
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->fitter)
            continue;
        FitMode mode = axis == Axis::Horizontal ? it->fitter->horizontalFit : it->fitter->verticalFit;
        if (mode == FitMode::Unconstrained)
            continue;
        Node& node = *it->node;
        float extent = mode == FitMode::MinSize ? context.minimum(node, axis) : context.preferred(node, axis);
        Vec2 size = node.size();
        (axis == Axis::Horizontal ? size.x : size.y) = extent;
        node.setSize(size);
    }
}

// Parents first: a child is placed in the rectangle its parent was given.
void arrangePass(const std::vector<LaidOut>& nodes, Axis axis, LayoutContext& context)
{
    for (const LaidOut& laidOut : nodes) {
        if (laidOut.anchor)
            laidOut.anchor->apply(axis == Axis::Horizontal ? 0 : 1);
        if (laidOut.group)
            laidOut.group->arrange(axis, context);
    }
}

} // namespace

float LayoutContext::minimum(Node& node, Axis axis)
{
    if (auto* e = live<LayoutElement>(node)) {
        float m = axis == Axis::Horizontal ? e->minWidth : e->minHeight;
        if (m >= 0)
            return m;
    }
    return 0;
}

float LayoutContext::flexible(Node& node, Axis axis)
{
    if (auto* e = live<LayoutElement>(node)) {
        float f = axis == Axis::Horizontal ? e->flexibleWidth : e->flexibleHeight;
        return std::max(f, 0.0f);
    }
    return 0;
}

float LayoutContext::preferred(Node& node, Axis axis)
{
    auto& memo = preferred_[static_cast<int>(axis)];
    if (auto it = memo.find(&node); it != memo.end())
        return it->second;
    float value = along(node.size(), axis);
    bool known = false;
    if (auto* e = live<LayoutElement>(node)) {
        float p = axis == Axis::Horizontal ? e->preferredWidth : e->preferredHeight;
        if (p >= 0) {
            value = p;
            known = true;
        }
    }
    if (!known) {
        if (auto* group = live<LayoutGroup>(node))
            value = group->preferredSize(axis, *this);
        else if (auto* text = live<Text>(node))
            value = axis == Axis::Horizontal ? text->preferredWidth() : text->preferredHeight();
    }
    value = std::max(value, minimum(node, axis));
    memo.emplace(&node, value);
    return value;
}

void Layout::rebuild(Node& root)
{
    std::vector<LaidOut> nodes;
    collect(root, nodes);
    for (Axis axis : { Axis::Horizontal, Axis::Vertical }) {
        LayoutContext context;
        fitPass(nodes, axis, context);
        arrangePass(nodes, axis, context);
    }
}

} // namespace engine
