#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace punto {

// The table's chips, generated in code: a chip seen from above for any value, registered as
// "Chips/<value>", and the two piles that stand on the bet areas, "Chips/StackSmall" and
// "Chips/StackBig". A chip's colour tells its tier; its amount is not painted, because the chip
// button shows it in a label of its own.
struct ChipArt {
    static constexpr std::string_view Folder = "Chips";
    static constexpr std::string_view StackSmall = "Chips/StackSmall";
    static constexpr std::string_view StackBig = "Chips/StackBig";

    // A chip picture is square; the chip itself leaves a few pixels for its shadow.
    static constexpr int ChipSize = 160;
    // Both piles share one size and stand on the same bottom line, so a stack image can switch
    // from the small pile to the big one without moving or stretching.
    static constexpr engine::Vec2 StackSize { 112, 124 };

    // The chip values of the tables the account service seeds; registerWith() makes these
    // ahead of time, pathFor() any other value on demand.
    static constexpr std::array<std::int64_t, 18> TableValues { 100, 200, 500, 1'000, 2'000, 5'000, 10'000, 20'000,
        25'000, 50'000, 100'000, 200'000, 250'000, 500'000, 1'000'000, 2'000'000, 2'500'000, 5'000'000 };

    enum class Finish { Plain, Gold };
    // The look of every value from `from` up to the next tier's `from`. Tiers step 1, 2, 5 in
    // each decade, so that the values offered side by side at one table never share a colour.
    struct Tier {
        std::int64_t from;
        engine::Color body;
        engine::Color spots; // the edge spots and the inner ring
        Finish finish = Finish::Plain;
    };
    // Values below the lowest tier (none, or a negative one from a bad record) take the lowest.
    static const Tier& tierOf(std::int64_t value);
    static std::span<const Tier> tiers();

    // "Chips/" and the value in decimal.
    static std::string pathOf(std::int64_t value);
    // The chip's path, registered first with the resources when it is not there yet.
    static std::string pathFor(engine::Resources& resources, std::int64_t value);
    // Registers the chips of TableValues and the two piles (once per resources object).
    static void registerWith(engine::Resources& resources);

    static engine::PicturePtr chip(std::int64_t value);
    enum class Pile { Small, Big };
    static engine::PicturePtr stack(Pile pile);
};

} // namespace punto
