#include "client/layout/ArtCanvas.h"

#include <cmath>

namespace punto {

namespace {

// The length of (x, y). The art's distances are a few thousand pixels at most, far from where
// std::hypot's guard against overflow matters, and this runs for every pixel painted.
float length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

} // namespace

float ArtCanvas::roundedBox(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float radius)
{
    radius = std::min({ radius, half.x, half.y });
    float qx = std::abs(p.x - centre.x) - (half.x - radius);
    float qy = std::abs(p.y - centre.y) - (half.y - radius);
    float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float ArtCanvas::circle(engine::Vec2 p, engine::Vec2 centre, float radius)
{
    return length(p.x - centre.x, p.y - centre.y) - radius;
}

float ArtCanvas::segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float halfThickness)
{
    engine::Vec2 pa = p - a;
    engine::Vec2 ba = b - a;
    float lengthSquared = ba.x * ba.x + ba.y * ba.y;
    float h = lengthSquared > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return length(pa.x - ba.x * h, pa.y - ba.y * h) - halfThickness;
}

float ArtCanvas::turn(engine::Vec2 p, engine::Vec2 centre)
{
    // atan2 of (x, -y): zero straight up, growing clockwise as y points down the picture.
    float angle = std::atan2(p.x - centre.x, centre.y - p.y);
    float t = angle / (2 * engine::Pi);
    return t < 0 ? t + 1 : t;
}

float ArtCanvas::smoothstep(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void ArtCanvas::blend(int x, int y, engine::Color colour)
{
    // Straight-alpha "over": the picture keeps unpremultiplied colour, as PNG files do.
    auto below = picture_->pixel(x, y);
    float da = below[3] / 255.0f;
    float sa = std::clamp(colour.a, 0.0f, 1.0f);
    float outA = sa + da * (1 - sa);
    auto channel = [&](float source, std::uint8_t dest) {
        if (outA <= 0)
            return std::uint8_t { 0 };
        float value = (source * sa + dest / 255.0f * da * (1 - sa)) / outA;
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    picture_->setPixel(x, y,
        { channel(colour.r, below[0]), channel(colour.g, below[1]), channel(colour.b, below[2]),
            static_cast<std::uint8_t>(std::lround(outA * 255)) });
}

} // namespace punto
