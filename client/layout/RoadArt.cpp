/*
 * Paints the scoreboard art in code and registers it under paths that carry its shape and size.
 * Each path function builds the path and, when the resources do not know it, registers a callable
 * that runs the matching painter; asking again for a known path registers nothing. Beads and pair
 * dots are painted in their final colours, while the other marks are painted white for their image
 * to tint. Sizes are clamped in the painters and not in the paths. Picture y runs downward here,
 * the opposite of the layouts.
 */
#include "client/layout/RoadArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cmath>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color BankerRed = Color::rgba8(224, 23, 0);
constexpr Color PlayerBlue = Color::rgba8(0, 66, 255);
constexpr Color TieGreen = Color::rgba8(1, 180, 0);
constexpr Color UnknownGrey = Color::rgba8(0x8C, 0x8C, 0x8C);
constexpr Color BoardFill = Color::rgba8(0xFB, 0xF7, 0xEC);
constexpr Color BoardRule = Color::rgba8(0xC9, 0xBE, 0xA6);
// The alpha of 0xEE leaves the plates about 93% opaque, so a little of the table shows through.
constexpr Color PlateFill = Color::rgba8(0x05, 0x14, 0x0D, 0xEE);

Vec2 centreOf(const ArtCanvas& art) { return { art.width() * 0.5f, art.height() * 0.5f }; }

void paintTinted(ArtCanvas& art, RoadArt::Shape shape)
{
    const Vec2 c = centreOf(art);
    const float size = static_cast<float>(art.width());
    // Leaves one pixel between the shape and the picture's edge.
    const float r = size * 0.5f - 1;
    auto white = [](Vec2) { return Color::white(); };
    switch (shape) {
    case RoadArt::Shape::Ring:
        // Stroke widths grow with the mark but have a floor, so that small marks keep a visible
        // line: 32 pixels gives 5.12, while 7 pixels would give 1.12 and is raised to 2.
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, c, r), std::max(2.0f, size * 0.16f)); }, white);
        break;
    case RoadArt::Shape::ThinRing:
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, c, r), std::max(1.5f, size * 0.1f)); }, white);
        break;
    case RoadArt::Shape::Dot:
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r)); }, white);
        break;
    case RoadArt::Shape::Slash: {
        const float inset = size * 0.16f;
        // With y running down, this goes from the bottom left to the top right: for 24 pixels,
        // from (3.84, 20.16) to (20.16, 3.84).
        const Vec2 from { inset, size - inset };
        const Vec2 to { size - inset, inset };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::segment(p, from, to, std::max(1.2f, size * 0.09f))); }, white);
        break;
    }
    // The coloured shapes paint nothing here; mark() sends them to their own painters before this
    // one is reached.
    default:
        break;
    }
}

void paintPairDot(ArtCanvas& art, Color colour)
{
    const Vec2 c = centreOf(art);
    const float r = art.width() * 0.5f - 0.5f;
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r)); }, [](Vec2) { return palette::Ivory; });
    // The colour goes over a full ivory disc, and what stays uncovered is the rim. At 13 pixels
    // the radius is 6 and the rim 1.8; at 7 pixels 30% would be 0.9, so the rim is held at 1.2.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r - std::max(1.2f, r * 0.3f))); }, [&](Vec2) { return colour; });
}

// A glossy bead: the colour lit from above, a darker rim and a soft highlight.
void paintBead(ArtCanvas& art, Color colour)
{
    const Vec2 c = centreOf(art);
    const float r = art.width() * 0.5f - 1;
    const Color dark = engine::lerp(colour, Color::black(), 0.45f);
    const Color light = engine::lerp(colour, Color::white(), 0.25f);
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r)); }, [&](Vec2) { return dark; });
    // The face covers all but the rim of the dark disc, so the order of the two paints matters.
    // The blend runs from the light tone at the bead's top, c.y - r, to the plain colour at its
    // bottom.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r - std::max(1.5f, r * 0.12f))); },
        [&](Vec2 p) { return engine::lerp(light, colour, std::clamp((p.y - (c.y - r)) / (2 * r), 0.0f, 1.0f)); });
    // The highlight is a white pill at 35% coverage, centred half a radius above the middle.
    art.paint([&](Vec2 p) { return 0.35f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { c.x, c.y - r * 0.5f }, { r * 0.5f, r * 0.22f }, r * 0.22f)); },
        [](Vec2) { return Color::white(); });
}

} // namespace

// The name becomes part of the picture's path, so changing one also changes the path at which a
// replacement file is found. The return after the switch covers a value outside the enum.
std::string_view RoadArt::shapeName(Shape shape)
{
    switch (shape) {
    case Shape::Ring: return "Ring";
    case Shape::ThinRing: return "ThinRing";
    case Shape::Dot: return "Dot";
    case Shape::Slash: return "Slash";
    case Shape::PlayerPairDot: return "PlayerPairDot";
    case Shape::BankerPairDot: return "BankerPairDot";
    case Shape::BeadBanker: return "BeadBanker";
    case Shape::BeadPlayer: return "BeadPlayer";
    case Shape::BeadTie: return "BeadTie";
    case Shape::BeadUnknown: return "BeadUnknown";
    }
    return "Unknown";
}

engine::PicturePtr RoadArt::mark(Shape shape, int size)
{
    size = std::clamp(size, 4, 256);
    ArtCanvas art(size, size);
    switch (shape) {
    case Shape::BeadBanker:
        paintBead(art, BankerRed);
        break;
    case Shape::BeadPlayer:
        paintBead(art, PlayerBlue);
        break;
    case Shape::BeadTie:
        paintBead(art, TieGreen);
        break;
    case Shape::BeadUnknown:
        paintBead(art, UnknownGrey);
        break;
    case Shape::PlayerPairDot:
        paintPairDot(art, PlayerBlue);
        break;
    case Shape::BankerPairDot:
        paintPairDot(art, BankerRed);
        break;
    default:
        paintTinted(art, shape);
        break;
    }
    return art.picture();
}

engine::PicturePtr RoadArt::board(int columns, int rows, int cell)
{
    columns = std::clamp(columns, 1, 64);
    rows = std::clamp(rows, 1, 16);
    cell = std::clamp(cell, 4, 128);
    // The extra pixel holds the closing rule on the right and bottom: 14 columns of 36 make 505
    // pixels, with rules at x = 0, 36 and so on up to 504.
    const int width = columns * cell + 1;
    const int height = rows * cell + 1;
    auto picture = std::make_shared<engine::Picture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool rule = x % cell == 0 || y % cell == 0;
            Color colour = rule ? BoardRule : BoardFill;
            picture->setPixel(x, y, { static_cast<std::uint8_t>(colour.r * 255), static_cast<std::uint8_t>(colour.g * 255),
                static_cast<std::uint8_t>(colour.b * 255), 255 });
        }
    }
    return picture;
}

engine::PicturePtr RoadArt::plate(int width, int height)
{
    ArtCanvas art(std::clamp(width, 8, 4096), std::clamp(height, 8, 4096));
    const Vec2 c = centreOf(art);
    const Vec2 half { c.x - 2, c.y - 2 };
    constexpr float Radius = 16;
    constexpr float Rim = 3;
    // The fill is drawn in by 2.5 pixels, half a pixel less than the rim's width, so no gap opens
    // between the two. Its corner radius drops from 16 to 13 to follow the rim.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { half.x - Rim + 0.5f, half.y - Rim + 0.5f }, Radius - Rim)); },
        [](Vec2) { return PlateFill; });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, c, half, Radius), Rim); },
        [&](Vec2 p) { return engine::lerp(palette::GoldLight, palette::GoldDark, std::clamp(p.y / (2 * c.y), 0.0f, 1.0f)); });
    return art.picture();
}

std::string RoadArt::markPath(engine::Resources& resources, Shape shape, int size)
{
    std::string path = "Road/" + std::string(shapeName(shape)) + "/" + std::to_string(size);
    // The callable captures the shape and size by value, so it does not depend on this call's
    // locals.
    if (!resources.exists(path))
        resources.registerPicture(path, [shape, size] { return mark(shape, size); });
    return path;
}

std::string RoadArt::boardPath(engine::Resources& resources, int columns, int rows, int cell)
{
    std::string path = "Road/Board/" + std::to_string(columns) + "x" + std::to_string(rows) + "x" + std::to_string(cell);
    if (!resources.exists(path))
        resources.registerPicture(path, [columns, rows, cell] { return board(columns, rows, cell); });
    return path;
}

std::string RoadArt::platePath(engine::Resources& resources, Vec2 size)
{
    // Fractions are dropped, so sizes that differ only after the decimal point share one path and
    // one picture.
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    std::string path = "Road/Plate/" + std::to_string(width) + "x" + std::to_string(height);
    if (!resources.exists(path))
        resources.registerPicture(path, [width, height] { return plate(width, height); });
    return path;
}

void RoadArt::registerWith(engine::Resources& resources)
{
    if (resources.exists(SwitchBox))
        return;
    resources.registerPicture(SwitchBox, [] {
        const int size = static_cast<int>(SwitchSize);
        ArtCanvas art(size, size);
        const Vec2 c = centreOf(art);
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { c.x - 2, c.y - 2 }, 7)); },
            [](Vec2) { return Color::rgba8(0x0A, 0x1C, 0x14); });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, c, { c.x - 2, c.y - 2 }, 7), 3); },
            [](Vec2) { return palette::Gold; });
        return art.picture();
    });
    resources.registerPicture(SwitchTick, [] {
        const float size = SwitchSize;
        ArtCanvas art(static_cast<int>(size), static_cast<int>(size));
        const Vec2 a { size * 0.24f, size * 0.52f }, b { size * 0.43f, size * 0.72f }, d { size * 0.78f, size * 0.28f };
        // Taking the smaller of the two distances joins the strokes into one shape, so their
        // meeting point at b is covered once and shows no seam.
        art.paint([&](Vec2 p) { return ArtCanvas::fill(std::min(ArtCanvas::segment(p, a, b, 3), ArtCanvas::segment(p, b, d, 3))); },
            [](Vec2) { return palette::GoldLight; });
        return art.picture();
    });
}

} // namespace punto
