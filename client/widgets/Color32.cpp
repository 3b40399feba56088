/*
 * Blends two colours channel by channel, alpha included, in float before returning to bytes.
 */
#include "client/widgets/Color32.h"

#include <algorithm>

namespace punto {

Color32 Color32::lerp(Color32 from, Color32 to, float t)
{
    // Outside this range a channel could leave 0 to 255, where the cast to a byte is undefined.
    t = std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return { channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a) };
}

} // namespace punto
