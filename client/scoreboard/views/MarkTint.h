#pragma once

#include "client/scoreboard/placement/MarkColour.h"
#include "engine/core/Math.h"

namespace punto {

// A road mark's colour as an image's tint.
constexpr engine::Color tintOf(MarkColour colour) { return engine::Color::rgba8(colour.red, colour.green, colour.blue, colour.alpha); }

} // namespace punto
