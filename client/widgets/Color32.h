#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace punto {

// A colour of four 8-bit channels, as the gradient widget keeps its ends. Blending works on
// the bytes, so the ends of a blend are exactly the colours that were set.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static constexpr Color32 white() { return { 255, 255, 255, 255 }; }
    static constexpr Color32 black() { return { 0, 0, 0, 255 }; }

    // t is clamped to [0, 1]; each channel is a + (b - a) * t, truncated like a byte cast.
    static Color32 lerp(Color32 from, Color32 to, float t);

    engine::Color toColor() const { return engine::Color::rgba8(r, g, b, a); }

    friend bool operator==(Color32, Color32) = default;
};

} // namespace punto
