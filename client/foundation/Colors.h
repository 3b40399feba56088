/*
 * Gives each log colour a fixed number and the text of its name. The enum holds the numbers, and
 * the EnumTraits specialisation lists the same members in the same order with their spelling, so
 * that generic enum code can go from one to the other. A colour added to the enum has to be added
 * to that list too.
 */
#pragma once

#include "client/foundation/EnumNames.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace punto {

// Colours of the rich-text colour tags in log lines (LibExtensions::Colored). The first
// members are tag colour names as they are; the last five stand for fixed colour codes.
enum class Colors : std::int32_t {
    aqua = 0,
    black = 1,
    blue = 2,
    brown = 3,
    cyan = 4,
    darkblue = 5,
    fuchsia = 6,
    green = 7,
    grey = 8,
    lightblue = 9,
    lime = 10,
    magenta = 11,
    maroon = 12,
    navy = 13,
    olive = 14,
    purple = 15,
    red = 16,
    silver = 17,
    teal = 18,
    white = 19,
    yellow = 20,
    // From here on the names are not tag colours themselves, so the name cannot be written into a
    // tag as it is.
    boldYellow = 21,
    boldGreen = 22,
    boldRed = 23,
    boldBlue = 24,
    hintgreen = 25,
};

template<>
struct EnumTraits<Colors> {
    static constexpr std::string_view typeName = "Colors";
    using M = EnumMember<Colors>;
    // The array takes its size from the entries, so a colour left out still compiles and simply
    // has no entry here.
    static constexpr std::array members {
        M { Colors::aqua, "aqua" },
        M { Colors::black, "black" },
        M { Colors::blue, "blue" },
        M { Colors::brown, "brown" },
        M { Colors::cyan, "cyan" },
        M { Colors::darkblue, "darkblue" },
        M { Colors::fuchsia, "fuchsia" },
        M { Colors::green, "green" },
        M { Colors::grey, "grey" },
        M { Colors::lightblue, "lightblue" },
        M { Colors::lime, "lime" },
        M { Colors::magenta, "magenta" },
        M { Colors::maroon, "maroon" },
        M { Colors::navy, "navy" },
        M { Colors::olive, "olive" },
        M { Colors::purple, "purple" },
        M { Colors::red, "red" },
        M { Colors::silver, "silver" },
        M { Colors::teal, "teal" },
        M { Colors::white, "white" },
        M { Colors::yellow, "yellow" },
        M { Colors::boldYellow, "boldYellow" },
        M { Colors::boldGreen, "boldGreen" },
        M { Colors::boldRed, "boldRed" },
        M { Colors::boldBlue, "boldBlue" },
        M { Colors::hintgreen, "hintgreen" },
    };
};

} // namespace punto
