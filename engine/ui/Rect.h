#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <optional>

namespace engine {

class Node;

// An axis-aligned rectangle: its lower-left corner and its size (y grows upward).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect fromCorners(Vec2 min, Vec2 max) { return { min.x, min.y, max.x - min.x, max.y - min.y }; }

    Vec2 min() const { return { x, y }; }
    Vec2 max() const { return { x + width, y + height }; }
    Vec2 center() const { return { x + width * 0.5f, y + height * 0.5f }; }
    Vec2 size() const { return { width, height }; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool overlaps(const Rect& o) const
    {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    Rect intersection(const Rect& o) const
    {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
    }
    // A point given as fractions of the size, from the lower-left corner.
    Vec2 pointAt(Vec2 fraction) const { return { x + width * fraction.x, y + height * fraction.y }; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The node's rectangle in its own space: its size placed around the origin by its pivot.
Rect nodeRect(const Node& node);

// Where a point of the canvas (the scene root's x-y plane, seen straight along z) falls on the
// node's own plane, in the node's space. A node turned about x or y is seen foreshortened, so
// the point is found by casting a ray along z through it onto the node's plane. Empty when the
// node is seen edge-on.
std::optional<Vec2> canvasToNodePoint(const Node& node, Vec2 canvasPoint);
std::optional<Vec2> canvasToNodePoint(const Mat4& localToWorld, Vec2 canvasPoint);

// True when the canvas point lies on the node's rectangle.
bool nodeContainsCanvasPoint(const Node& node, Vec2 canvasPoint);

} // namespace engine
