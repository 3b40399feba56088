/*
 * Converts a canvas point into the node's own space and asks the shape whether it holds the point,
 * so the shapes do plain local geometry with the offset already subtracted.
 */
#include "engine/ui/Collider2D.h"

#include "engine/scene/Node.h"
#include "engine/ui/Rect.h"

#include <cmath>

namespace engine {

bool Collider2D::overlapPoint(Vec2 canvasPoint) const
{
    auto local = canvasToNodePoint(node(), canvasPoint);
    return local && containsLocal(*local - offset);
}

bool BoxCollider2D::containsLocal(Vec2 p) const
{
    if (size.x == 0 && size.y == 0)
        return nodeRect(node()).contains(p);
    return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::containsLocal(Vec2 p) const
{
    return p.x * p.x + p.y * p.y <= radius * radius;
}

bool PolygonCollider2D::containsLocal(Vec2 p) const
{
    // Even-odd rule: a ray to the right crosses the outline an odd number of times from inside.
    bool inside = false;
    // With no points the loop body never runs, though j wraps around, and the answer is false.
    std::size_t n = points.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[i], b = points[j];
        // Horizontal edges fail this test, so b.y - a.y is never zero in the division.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace engine
