/*
 * Walks a node tree parents first, gathers the nodes whose area holds a canvas point, and reverses
 * the list so that the last one drawn comes first. Each node's transform is built from its
 * parent's on the way down. The raycast makes the same walk for shapes alone, then finds which
 * collider of the winning node was hit.
 */
#include "engine/ui/HitTest.h"

#include "engine/scene/Node.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask.h"

#include <algorithm>

namespace engine {

namespace {

bool hits(const Node& node, const Mat4& world, Vec2 point, HitTest::Targets targets)
{
    // Filled by the first component that needs it and shared by the rest; while it is empty,
    // nothing on the node can be hit.
    std::optional<Vec2> local;
    for (auto& c : node.components()) {
        if (!c->isActiveAndEnabled())
            continue;
        if (auto* shape = dynamic_cast<Collider2D*>(c.get())) {
            if (!local)
                local = canvasToNodePoint(world, point);
            // The shape is tested about its own origin: with offset (10, 0), local point (12, 0)
            // is tested as (2, 0).
            if (local && shape->containsLocal(*local - shape->offset))
                return true;
        } else if (targets == HitTest::Targets::GraphicsAndShapes) {
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->raycastTarget()) {
                if (!local)
                    local = canvasToNodePoint(world, point);
                if (local && nodeRect(node).contains(*local))
                    return true;
            }
        }
    }
    return false;
}

void collect(Node& node, const Mat4& parentWorld, Vec2 point, HitTest::Targets targets, std::vector<Node*>& out)
{
    if (!node.activeSelf() || node.isDestroying())
        return;
    Mat4 world = parentWorld * node.localMatrix();
    if (hits(node, world, point, targets))
        out.push_back(&node);
    // Checked after the node's own test, because a mask clips its descendants and not the node
    // that carries it.
    if (auto* mask = node.getComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        auto local = canvasToNodePoint(world, point);
        if (!local || !nodeRect(node).contains(*local))
            return;
    }
    for (auto& child : node.children())
        collect(*child, world, point, targets, out);
}

Mat4 parentWorld(const Node& node)
{
    return node.parent() ? node.parent()->localToWorld() : Mat4 {};
}

} // namespace

std::vector<Node*> HitTest::all(Node& root, Vec2 canvasPoint, Targets targets)
{
    std::vector<Node*> out;
    collect(root, parentWorld(root), canvasPoint, targets, out);
    std::reverse(out.begin(), out.end());
    return out;
}

Node* HitTest::topmost(Node& root, Vec2 canvasPoint, Targets targets)
{
    auto found = all(root, canvasPoint, targets);
    return found.empty() ? nullptr : found.front();
}

Collider2D* Physics2D::raycast(Node& root, Vec2 canvasPoint)
{
    Node* node = HitTest::topmost(root, canvasPoint, HitTest::Targets::ShapesOnly);
    if (!node)
        return nullptr;
    // The walk returns a node, not a component, so the collider has to be found again here.
    for (auto& c : node->components())
        if (auto* shape = dynamic_cast<Collider2D*>(c.get()); shape && shape->isActiveAndEnabled() && shape->overlapPoint(canvasPoint))
            return shape;
    return nullptr;
}

} // namespace engine
