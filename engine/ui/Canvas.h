#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The UI's reference canvas: 2340 x 1080 units, a phone held in landscape.
//
// Canvas coordinates are the coordinates of the scene root: the origin is the centre of the
// canvas and y grows upward, so the canvas spans x in [-1170, 1170] and y in [-540, 540].
// Pointer events arrive in these coordinates, and the renderer maps them to the pixels of
// whatever it draws into, scaled uniformly and letterboxed so that the aspect is kept.
class Canvas {
public:
    static constexpr float ReferenceWidth = 2340.0f;
    static constexpr float ReferenceHeight = 1080.0f;

    static constexpr Vec2 referenceSize() { return { ReferenceWidth, ReferenceHeight }; }
    // The canvas area in canvas coordinates.
    static constexpr Rect bounds() { return { -ReferenceWidth / 2, -ReferenceHeight / 2, ReferenceWidth, ReferenceHeight }; }
};

// How the canvas sits in an output of some pixel size (a window or an offscreen picture):
// one uniform scale and the offset of the letterboxed area. Pixel coordinates have their
// origin at the top-left corner of the output and y growing downward.
class CanvasViewport {
public:
    CanvasViewport() : CanvasViewport(static_cast<int>(Canvas::ReferenceWidth), static_cast<int>(Canvas::ReferenceHeight)) { }
    CanvasViewport(int outputWidth, int outputHeight, Vec2 canvasSize = Canvas::referenceSize());

    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    Vec2 canvasSize() const { return canvasSize_; }
    // Output pixels per canvas unit.
    float scale() const { return scale_; }
    // The canvas area in output pixels (x, y of its top-left corner).
    Rect pixelArea() const { return { offset_.x, offset_.y, canvasSize_.x * scale_, canvasSize_.y * scale_ }; }

    Vec2 toPixels(Vec2 canvasPoint) const
    {
        return { offset_.x + (canvasPoint.x + canvasSize_.x * 0.5f) * scale_,
            offset_.y + (canvasSize_.y * 0.5f - canvasPoint.y) * scale_ };
    }
    Vec2 toCanvas(Vec2 pixel) const
    {
        return { (pixel.x - offset_.x) / scale_ - canvasSize_.x * 0.5f,
            canvasSize_.y * 0.5f - (pixel.y - offset_.y) / scale_ };
    }

private:
    int outputWidth_;
    int outputHeight_;
    Vec2 canvasSize_;
    float scale_ = 1;
    Vec2 offset_ {};
};

} // namespace engine
