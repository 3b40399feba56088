#include "engine/ui/Rect.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

Rect nodeRect(const Node& node)
{
    Vec2 size = node.size();
    Vec2 pivot = node.pivot();
    return { -size.x * pivot.x, -size.y * pivot.y, size.x, size.y };
}

std::optional<Vec2> canvasToNodePoint(const Mat4& localToWorld, Vec2 canvasPoint)
{
    // The canvas is seen straight along z, so a node point (u, v, 0) lands on the canvas at
    // the x and y of origin + u * xAxis + v * yAxis: a 2 x 2 system whatever the depth.
    const float* m = localToWorld.m;
    float ux = m[0], uy = m[1];
    float vx = m[4], vy = m[5];
    float det = ux * vy - vx * uy;
    // Seen edge-on (or scaled to nothing) the node covers no area: nothing lands on it.
    float scale = std::sqrt((ux * ux + uy * uy + m[2] * m[2]) * (vx * vx + vy * vy + m[6] * m[6]));
    if (scale == 0 || std::abs(det) < 1e-5f * scale)
        return std::nullopt;
    float px = canvasPoint.x - m[12];
    float py = canvasPoint.y - m[13];
    return Vec2 { (px * vy - vx * py) / det, (ux * py - px * uy) / det };
}

std::optional<Vec2> canvasToNodePoint(const Node& node, Vec2 canvasPoint)
{
    return canvasToNodePoint(node.localToWorld(), canvasPoint);
}

bool nodeContainsCanvasPoint(const Node& node, Vec2 canvasPoint)
{
    auto local = canvasToNodePoint(node, canvasPoint);
    return local && nodeRect(node).contains(*local);
}

} // namespace engine
