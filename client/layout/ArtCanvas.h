#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <algorithm>
#include <memory>

namespace punto {

// A small painter for the pictures the framework generates (panels, buttons, rings). Shapes
// are given as signed distances in pixels (negative inside), so their edges are smooth at any
// size; colours are composited over what is already painted.
//
// Coordinates are the picture's pixels, x to the right and y downward, measured to pixel
// centres.
class ArtCanvas {
public:
    ArtCanvas(int width, int height) : picture_(std::make_shared<engine::Picture>(width, height)) { }

    int width() const { return picture_->width(); }
    int height() const { return picture_->height(); }

    // Paints every pixel with the colour shade(p) scaled by coverage(p) (0 to 1).
    template<typename Coverage, typename Shade>
    void paint(Coverage coverage, Shade shade)
    {
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                engine::Vec2 p { static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f };
                float c = coverage(p);
                if (c <= 0)
                    continue;
                engine::Color colour = shade(p);
                blend(x, y, colour.withAlpha(colour.a * std::min(c, 1.0f)));
            }
        }
    }

    engine::PicturePtr picture() const { return picture_; }

    // Coverage of a shape from its signed distance: a one-pixel soft edge.
    static float fill(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
    // Coverage of a band of the given width just inside the shape's edge.
    static float edge(float distance, float width) { return std::min(fill(distance), fill(-distance - width)); }

    // Signed distance to a box with rounded corners, given by its centre and half size.
    static float roundedBox(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half, float radius);
    static float circle(engine::Vec2 p, engine::Vec2 centre, float radius);
    // Distance to a segment with round ends of the given half thickness.
    static float segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b, float halfThickness);
    // The angle of p around the centre, 0 to 1 turning clockwise on screen from twelve o'clock.
    static float turn(engine::Vec2 p, engine::Vec2 centre);
    static float smoothstep(float edge0, float edge1, float x);

private:
    void blend(int x, int y, engine::Color colour);

    std::shared_ptr<engine::Picture> picture_;
};

} // namespace punto
