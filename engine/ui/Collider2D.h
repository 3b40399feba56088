#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

// A 2D hit shape on a node, in the node's own space (so it moves, turns and scales with the
// node). Shapes answer whether a point of the canvas lies on them; Physics2D finds the topmost.
class Collider2D : public Component {
public:
    Vec2 offset {};

    // Whether the canvas point falls on the shape.
    bool overlapPoint(Vec2 canvasPoint) const;
    // Whether a point of the node's own space is inside the shape.
    virtual bool containsLocal(Vec2 localPoint) const = 0;
};

// A rectangle; a size of zero on both axes means "the node's rectangle".
class BoxCollider2D : public Collider2D {
public:
    Vec2 size {};
    bool containsLocal(Vec2 localPoint) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 50;
    bool containsLocal(Vec2 localPoint) const override;
};

// Any simple polygon (convex or not), corners in order.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
    bool containsLocal(Vec2 localPoint) const override;
};

} // namespace engine
