/*
 * Measures and places children in a row or list, one axis per call. Along the main axis extents
 * and spacing add up and spare room is shared out; across it each child is handled alone. Both
 * passes take sizes from childExtent, so the size a group asks for agrees with what it places.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"

#include <algorithm>

namespace engine {

float HorizontalOrVerticalLayoutGroup::childExtent(Node& child, Axis axis, LayoutContext& context) const
{
    if (controls(axis))
        return context.preferred(child, axis);
    return axis == Axis::Horizontal ? child.size().x : child.size().y;
}

float HorizontalOrVerticalLayoutGroup::preferredSize(Axis axis, LayoutContext& context)
{
    float pad = axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    auto children = layoutChildren();
    float total = 0;
    if (axis == mainAxis_) {
        for (Node* child : children)
            total += childExtent(*child, axis, context);
        // The count is unsigned, so the empty case must be kept out: 0 - 1 would wrap to a huge
        // number.
        if (!children.empty())
            total += spacing * static_cast<float>(children.size() - 1);
    } else {
        for (Node* child : children)
            total = std::max(total, childExtent(*child, axis, context));
    }
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::arrange(Axis axis, LayoutContext& context)
{
    auto children = layoutChildren();
    if (children.empty())
        return;
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    float inner = innerExtent(axis);

    if (axis != mainAxis_) {
        // Across the group: each child on its own, aligned or stretched.
        for (Node* child : children) {
            bool fill = controls(axis) && expands(axis);
            float extent = fill ? inner : childExtent(*child, axis, context);
            placeChild(*child, axis, alignedStart(axis, extent), extent, controls(axis));
        }
        return;
    }

    std::vector<float> extents;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (Node* child : children) {
        extents.push_back(childExtent(*child, axis, context));
        used += extents.back();
    }
    float spare = std::max(0.0f, inner - used);
    std::vector<float> gaps(children.size(), 0);
    if (spare > 0) {
        // Spare room goes to the flexible children; forcing expansion makes every child take an
        // equal share. A child whose size is not controlled gets its share as room around it.
        std::vector<float> weights;
        float sum = 0;
        for (Node* child : children) {
            float w = context.flexible(*child, axis);
            // A larger flexible weight still counts; forcing expansion only raises weights below
            // 1.
            if (expands(axis))
                w = std::max(w, 1.0f);
            weights.push_back(w);
            sum += w;
        }
        if (sum > 0) {
            for (std::size_t i = 0; i < children.size(); ++i) {
                // With inner 300, spacing 10 and two children of 100, used is 210 and spare 90;
                // weights 1 and 2 give shares of 30 and 60.
                float share = spare * weights[i] / sum;
                if (controls(axis))
                    extents[i] += share;
                else
                    gaps[i] = share;
            }
            // The shares now fill the whole extent, so alignment has nothing left to move.
            used = inner;
        }
    }

    bool vertical = axis == Axis::Vertical;
    // A list runs from the top down; a row from the left.
    float cursor = vertical ? alignedStart(axis, used) + used : alignedStart(axis, used);
    for (std::size_t i = 0; i < children.size(); ++i) {
        float slot = extents[i] + gaps[i];
        // The start is the child's low edge, with half its gap on either side. In a list the
        // cursor is the slot's top: cursor 200, extent 40 and gap 20 make a slot from 140 to 200
        // and a start of 150.
        float start = vertical ? cursor - slot + gaps[i] * 0.5f : cursor + gaps[i] * 0.5f;
        placeChild(*children[i], axis, start, extents[i], controls(axis));
        cursor += vertical ? -(slot + spacing) : slot + spacing;
    }
}

} // namespace engine
