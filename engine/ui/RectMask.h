#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips everything below its node to the node's rectangle: nothing of the children is drawn
// outside it, and pointer presses outside it do not reach them. The node's own graphic is not
// clipped. Clipping is by the rectangle's bounds on the canvas, so a turned mask clips to the
// upright box around it. Masks inside masks clip to what both allow.
class RectMask : public Component { };

} // namespace engine
