/*
 * Fits a canvas into an output of another size, scaled evenly and centred.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

CanvasViewport::CanvasViewport(int outputWidth, int outputHeight, Vec2 canvasSize)
    : outputWidth_(std::max(outputWidth, 1))
    , outputHeight_(std::max(outputHeight, 1))
    , canvasSize_(canvasSize.x > 0 && canvasSize.y > 0 ? canvasSize : Canvas::referenceSize())
{
    // The smaller ratio keeps the whole canvas visible: 1000 by 500 in 2000 by 2000 gives scale 2
    // and offset (0, 500).
    scale_ = std::min(outputWidth_ / canvasSize_.x, outputHeight_ / canvasSize_.y);
    offset_ = { (outputWidth_ - canvasSize_.x * scale_) * 0.5f, (outputHeight_ - canvasSize_.y * scale_) * 0.5f };
}

} // namespace engine
