#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

class Node;
class Collider2D;

// Finds what lies under a point of the canvas. Candidates are the active nodes with a graphic
// that is a raycast target, or with a 2D hit shape, whose area holds the point and that no
// RectMask above them clips there. The topmost is the one drawn last: later in hierarchy order.
class HitTest {
public:
    enum class Targets { GraphicsAndShapes, ShapesOnly };

    static Node* topmost(Node& root, Vec2 canvasPoint, Targets targets = Targets::GraphicsAndShapes);
    // Every hit, topmost first.
    static std::vector<Node*> all(Node& root, Vec2 canvasPoint, Targets targets = Targets::GraphicsAndShapes);
};

// The 2D hit shapes alone, as the table's area test uses them.
class Physics2D {
public:
    // The topmost shape under the point, or null.
    static Collider2D* raycast(Node& root, Vec2 canvasPoint);
};

} // namespace engine
