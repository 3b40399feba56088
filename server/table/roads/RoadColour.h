#pragma once

#include <cstdint>
#include <string_view>

namespace punto::table {

// The colour of a derived-road mark. Red means the big road repeats its earlier shape, blue
// that it breaks it.
enum class RoadColour : std::uint8_t {
    Red,
    Blue,
};

// The code the client reads: "R" or "B".
constexpr std::string_view colourCode(RoadColour colour) { return colour == RoadColour::Red ? "R" : "B"; }

} // namespace punto::table
