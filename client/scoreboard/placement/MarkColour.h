#pragma once

#include "client/foundation/NullableText.h"
#include "client/foundation/UserType.h"

#include <cstdint>
#include <string_view>

namespace punto {

// The colour of a road mark, red, green, blue and alpha from 0 to 255.
struct MarkColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const MarkColour&, const MarkColour&) = default;
};

namespace mark_colours {
inline constexpr MarkColour Red { 224, 23, 0, 255 };
inline constexpr MarkColour Green { 1, 180, 0, 255 };
inline constexpr MarkColour Blue { 0, 66, 255, 255 };
inline constexpr MarkColour Transparent { 0, 0, 0, 0 };
} // namespace mark_colours

// Big road marks, main grid and top strip alike: Banker red, Tie green, Player blue. A result
// of no known side still takes its cell, drawn transparent.
MarkColour bigRoadColourOf(UserType side);

// Derived road marks: "R" red, "B" blue (exact, case-sensitive); any other code takes its
// cell but draws nothing.
MarkColour derivedRoadColourOf(std::string_view code);
bool isKnownColourCode(std::string_view code);

// The next-win indicators are never left blank: anything but "R" shows blue, a missing code too.
MarkColour nextWinColourOf(const NullableText& code);

} // namespace punto
