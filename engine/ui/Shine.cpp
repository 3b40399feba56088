/*
 * Times a sweeping band of light and cuts an image's triangles to it. onFrame advances the clock,
 * sweepProgress turns it into a share of the sweep or a negative value while idle, and
 * buildOverlay places the band from that share and clips each triangle into a brightening and a
 * fading half.
 */
#include "engine/ui/Shine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vertex mix(const Vertex& a, const Vertex& b, float t)
{
    return { lerp(a.position, b.position, t), lerp(a.color, b.color, t), lerp(a.uv, b.uv, t) };
}

// Keeps the part of a convex polygon where f(v) >= 0 (f affine in position).
template<typename F>
std::vector<Vertex> clip(const std::vector<Vertex>& polygon, F f)
{
    std::vector<Vertex> out;
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[(i + 1) % n];
        float fa = f(a), fb = f(b);
        if (fa >= 0)
            out.push_back(a);
        // The edge crosses the border, so the crossing point is added: values 3 and -1 give t =
        // 0.75. The signs differ, so the divisor is not zero.
        if ((fa >= 0) != (fb >= 0))
            out.push_back(mix(a, b, fa / (fa - fb)));
    }
    return out;
}

} // namespace

void Shine::restart()
{
    time_ = 0;
    finished_ = false;
}

void Shine::onEnable()
{
    restart();
}

void Shine::onFrame(double deltaTime)
{
    if (finished_)
        return;
    time_ += deltaTime;
    // The floor keeps fmod from dividing by zero, and a negative interval counts as none. The
    // default cycle is 0.7 + 1.8 = 2.5 seconds.
    double cycle = std::max(0.01, static_cast<double>(duration) + std::max(0.0f, interval));
    if (loop == ShineLoop::Once && time_ >= duration) {
        finished_ = true;
        return;
    }
    if (time_ >= cycle)
        time_ = std::fmod(time_, cycle);
}

float Shine::sweepProgress() const
{
    if (finished_ || duration <= 0 || time_ >= duration)
        return -1;
    return static_cast<float>(time_ / duration);
}

void Shine::buildOverlay(const Mesh& imageMesh, const Rect& area, Mesh& overlay) const
{
    overlay.clear();
    float progress = sweepProgress();
    if (progress < 0 || area.empty() || width <= 0)
        return;
    // Along the sweep, in shares of the width: s = 0 at the left edge's foot, the band's middle
    // at c, starting fully left of the image and ending fully right of it.
    auto along = [&](const Vertex& v) {
        return (v.position.x - area.x) / area.width - slant * (v.position.y - area.y) / area.height;
    };
    float half = width * 0.5f;
    // Over the image, `along` runs from -slant at the top left to 1 at the bottom right. With
    // slant 0.35 and width 0.3 the middle travels from -0.5 to 1.15 and stands at 0.325 halfway.
    float from = -slant - half, to = 1 + half;
    float c = from + (to - from) * progress;

    auto add = [&](std::vector<Vertex> polygon, float edge, float middle) {
        if (polygon.size() < 3)
            return;
        auto base = static_cast<std::uint32_t>(overlay.vertices.size());
        for (Vertex v : polygon) {
            // Strength is 0 at the edge and 1 at the middle. In the falling half both differences
            // are negative, so the same formula serves.
            float strength = std::clamp((along(v) - edge) / (middle - edge), 0.0f, 1.0f);
            v.color = { color.r, color.g, color.b, color.a * strength * v.color.a };
            overlay.vertices.push_back(v);
        }
        // A clipped triangle stays convex, so a fan from its first corner covers it.
        for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i)
            overlay.addTriangle(base, base + i, base + i + 1);
    };

    for (std::size_t t = 0; t + 2 < imageMesh.indices.size(); t += 3) {
        std::vector<Vertex> triangle;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t i = imageMesh.indices[t + static_cast<std::size_t>(k)];
            // A triangle with an index out of range is dropped whole by the size check below.
            if (i >= imageMesh.vertices.size())
                break;
            triangle.push_back(imageMesh.vertices[i]);
        }
        if (triangle.size() != 3)
            continue;
        // The rising half of the band, then the falling half.
        auto rising = clip(clip(triangle, [&](const Vertex& v) { return along(v) - (c - half); }),
            [&](const Vertex& v) { return c - along(v); });
        add(rising, c - half, c);
        auto falling = clip(clip(triangle, [&](const Vertex& v) { return along(v) - c; }),
            [&](const Vertex& v) { return (c + half) - along(v); });
        add(falling, c + half, c);
    }
}

} // namespace engine
