#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace punto {

// The pictures of the road scoreboards, generated in code and registered under paths (a
// picture file of the same path replaces one without a code change).
//
// A road mark is drawn at the size it is shown, since a thin ring shrunk from a large picture
// breaks up; its path carries that size ("Road/Ring/32"). The marks that take the road's colour
// are white and tinted by their image, so one picture serves red, blue and green; each road
// has its own shape, so the roads read apart without their colours too.
struct RoadArt {
    enum class Shape : std::uint8_t {
        // Big road and its top strip: a thick hollow ring.
        Ring,
        // Big eye road: a thin hollow ring.
        ThinRing,
        // Small road: a filled dot.
        Dot,
        // Cockroach pig: a slash rising to the right.
        Slash,
        // A pair on a big road mark or a bead: a small dot in the pair's colour with an ivory rim,
        // which keeps it apart from a mark or a bead of the same colour under it.
        PlayerPairDot,
        BankerPairDot,
        // Bead plate beads, in their colours: Banker red, Player blue, Tie green, and the grey
        // of a result of no known side.
        BeadBanker,
        BeadPlayer,
        BeadTie,
        BeadUnknown,
    };

    // The path of a shape at that size in pixels, registered with the resources on first use.
    static std::string markPath(engine::Resources& resources, Shape shape, int size);
    static std::string_view shapeName(Shape shape);

    // The ivory board behind a road: columns x rows cells of `cell` pixels, ruled in grey.
    static std::string boardPath(engine::Resources& resources, int columns, int rows, int cell);

    // The dark plates the roads sit on, with the table's gold rim, at their laid-out sizes.
    static std::string platePath(engine::Resources& resources, engine::Vec2 size);

    // The auto-open switch: a box with a gold rim, and the tick shown while it is on.
    static constexpr std::string_view SwitchBox = "Road/SwitchBox";
    static constexpr std::string_view SwitchTick = "Road/SwitchTick";
    static constexpr float SwitchSize = 40;

    // Registers the fixed pictures above (once per resources object).
    static void registerWith(engine::Resources& resources);

    static engine::PicturePtr mark(Shape shape, int size);
    static engine::PicturePtr board(int columns, int rows, int cell);
    static engine::PicturePtr plate(int width, int height);
};

} // namespace punto
