#include "client/layout/ChipArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color White = Color::rgba8(0xF7, 0xF4, 0xEC);
constexpr Color Inlay = Color::rgba8(0xF8, 0xF1, 0xDF);
constexpr Color InlayShade = Color::rgba8(0xE6, 0xDA, 0xBE);

// Casino colours, one a tier, each decade stepping 1, 2, 5.
constexpr ChipArt::Tier Tiers[] {
    { 100, Color::rgba8(0xEC, 0xE8, 0xDF), Color::rgba8(0x1D, 0x4F, 0xA6) }, // white, blue spots
    { 200, Color::rgba8(0xE0, 0x6E, 0x9C), White }, // pink
    { 500, Color::rgba8(0xC2, 0x17, 0x2D), White }, // red
    { 1'000, Color::rgba8(0x1E, 0x4F, 0xB3), White }, // blue
    { 2'000, Color::rgba8(0x1D, 0x86, 0x43), White }, // green
    { 5'000, Color::rgba8(0xE3, 0x74, 0x1D), White }, // orange
    { 10'000, Color::rgba8(0x22, 0x22, 0x27), White }, // black
    { 20'000, Color::rgba8(0x11, 0x86, 0x85), White }, // teal
    { 50'000, Color::rgba8(0x6A, 0x2C, 0x92), White }, // purple
    { 100'000, Color::rgba8(0xF0, 0xC0, 0x2A), Color::rgba8(0x26, 0x22, 0x1C) }, // yellow, black spots
    { 200'000, Color::rgba8(0x7C, 0xC0, 0xE8), Color::rgba8(0x14, 0x3C, 0x74) }, // sky, navy spots
    { 500'000, Color::rgba8(0x78, 0x47, 0x22), Color::rgba8(0xF2, 0xE0, 0xB8) }, // chocolate, cream spots
    { 1'000'000, palette::Burgundy, palette::Gold }, // burgundy, gold spots
    { 2'000'000, Color::rgba8(0x0F, 0x58, 0x3A), palette::Gold }, // emerald, gold spots
    { 5'000'000, palette::Gold, palette::Burgundy, ChipArt::Finish::Gold }, // polished gold
};

Color darker(Color c, float amount) { return engine::lerp(c, Color { 0, 0, 0, c.a }, amount); }
Color lighter(Color c, float amount) { return engine::lerp(c, Color { 1, 1, 1, c.a }, amount); }

Color bodyAt(const ChipArt::Tier& tier, float down)
{
    if (tier.finish == ChipArt::Finish::Gold) {
        // Polished metal: bright at the top, a darker band below the middle, warm at the bottom.
        if (down < 0.45f)
            return engine::lerp(palette::GoldLight, palette::Gold, down / 0.45f);
        if (down < 0.7f)
            return engine::lerp(palette::Gold, palette::GoldDark, (down - 0.45f) / 0.25f);
        return engine::lerp(palette::GoldDark, palette::Gold, (down - 0.7f) / 0.3f);
    }
    return engine::lerp(lighter(tier.body, 0.08f), darker(tier.body, 0.12f), down);
}

constexpr int SpotCount = 8;
constexpr float SpotHalfTurn = 0.024f; // half a spot's width, in turns

// The face of a chip at a point q of its unit disc (y downward), before its outline is cut:
// rim with edge spots, a groove, an inner ring and a light inlay where the label sits.
// `pixels` is the disc's radius in pixels, for soft edges one pixel wide; `spin` turns the
// spots so that the chips of a pile do not line up.
Color chipFace(const ChipArt::Tier& tier, Vec2 q, float pixels, float spin)
{
    const float r = std::sqrt(q.x * q.x + q.y * q.y);
    const float down = std::clamp(0.5f + q.y * 0.5f, 0.0f, 1.0f);
    auto soft = [&](float unitDistance) { return ArtCanvas::fill(unitDistance * pixels); };

    Color colour = bodyAt(tier, down);
    // The edge spots: blocks across the rim, spaced evenly round the chip.
    float t = ArtCanvas::turn({ q.x, q.y }, {}) + spin;
    float slot = t * SpotCount - std::floor(t * SpotCount); // 0..1 within one spot's share
    float fromSpot = std::abs(slot - 0.5f) / SpotCount; // in turns from the spot's middle
    float across = (fromSpot - SpotHalfTurn) * 2 * engine::Pi * std::max(r, 0.01f);
    float radial = std::abs(r - 0.865f) - 0.1f;
    float spot = std::max(across, radial);
    Color spotColour = tier.finish == ChipArt::Finish::Gold ? tier.spots : engine::lerp(tier.spots, darker(tier.spots, 0.15f), down);
    colour = engine::lerp(colour, spotColour, soft(spot + 0.015f));
    // A thin line of the body's colour splits each spot in three, as on inlaid clay chips.
    float stripe = std::abs(std::abs(fromSpot * 2 * engine::Pi * r) - 0.028f) - 0.007f;
    colour = engine::lerp(colour, bodyAt(tier, down), 0.85f * soft(std::max(stripe, spot)));
    // A dark lip round the outer edge.
    colour = engine::lerp(colour, darker(bodyAt(tier, down), 0.35f), 0.8f * soft(0.975f - r));
    // The groove between the rim and the middle.
    colour = engine::lerp(colour, darker(bodyAt(tier, down), 0.4f), 0.7f * soft(std::abs(r - 0.745f) - 0.012f));
    // The inner ring, in the spots' colour.
    colour = engine::lerp(colour, spotColour, soft(std::abs(r - 0.665f) - 0.022f));
    // The inlay: cream, shaded towards its rim, outlined in the body's colour.
    Color inlay = engine::lerp(Inlay, InlayShade, ArtCanvas::smoothstep(0.2f, 0.6f, r));
    colour = engine::lerp(colour, inlay, soft(r - 0.585f));
    colour = engine::lerp(colour, darker(bodyAt(tier, down), 0.1f), soft(std::abs(r - 0.585f) - 0.012f));
    return colour;
}

// A soft white sheen over the upper left of a disc of unit radius.
float gloss(Vec2 q)
{
    float d = std::sqrt((q.x + 0.35f) * (q.x + 0.35f) + (q.y + 0.45f) * (q.y + 0.45f));
    return 0.16f * (1 - ArtCanvas::smoothstep(0.1f, 0.9f, d));
}

// Distance in pixels to an ellipse, from its implicit function and that function's slope:
// close to the edge, which is all a one-pixel soft edge needs.
float ellipseDistance(Vec2 p, Vec2 centre, Vec2 radii)
{
    float ux = (p.x - centre.x) / radii.x, uy = (p.y - centre.y) / radii.y;
    float r = std::sqrt(ux * ux + uy * uy);
    if (r < 1e-4f)
        return -std::min(radii.x, radii.y);
    float slope = std::sqrt(ux * ux / (radii.x * radii.x) + uy * uy / (radii.y * radii.y)) / r;
    return (r - 1) / slope;
}

// A chip lying flat, seen from the front and a little above: its top face an ellipse, its
// side a band that shows the edge spots as stripes.
struct SideChip {
    const ChipArt::Tier* tier;
    Vec2 top; // centre of the top face
    float spin;
};

constexpr Vec2 SideRadii { 46, 15 };
constexpr float Thickness = 11;

float sideChipDistance(const SideChip& chip, Vec2 p)
{
    Vec2 bottom { chip.top.x, chip.top.y + Thickness };
    float band = std::max(std::abs(p.x - chip.top.x) - SideRadii.x, std::max(chip.top.y - p.y, p.y - bottom.y));
    return std::min({ ellipseDistance(p, chip.top, SideRadii), ellipseDistance(p, bottom, SideRadii), band });
}

Color sideChipColour(const SideChip& chip, Vec2 p)
{
    const ChipArt::Tier& tier = *chip.tier;
    float onTop = ellipseDistance(p, chip.top, SideRadii);
    Vec2 q { (p.x - chip.top.x) / SideRadii.x, (p.y - chip.top.y) / SideRadii.y };
    if (onTop < 0) {
        // The face squashed into an ellipse has no single pixel scale; the mean of the two
        // radii leaves its fine lines a little soft across and a little crisp up and down.
        Color face = chipFace(tier, q, std::sqrt(SideRadii.x * SideRadii.y), chip.spin);
        return engine::lerp(face, Color::white(), gloss(q) * 0.7f);
    }
    // On the side: u runs across the chip, and the angle round it tells which part of the rim
    // faces us, so spots narrow towards the edges as on a real cylinder.
    float u = std::clamp(q.x, -1.0f, 1.0f);
    float around = std::asin(u) / (2 * engine::Pi) + chip.spin + 0.5f;
    float slot = around * SpotCount - std::floor(around * SpotCount);
    float fromSpot = std::abs(slot - 0.5f) / SpotCount;
    float facing = std::sqrt(std::max(0.0f, 1 - u * u));
    float spotEdge = (fromSpot - SpotHalfTurn) * 2 * engine::Pi * SideRadii.x * std::max(facing, 0.05f);
    // Lit from the upper left: brightest a little left of the middle, dark at the rims.
    float light = 0.72f + 0.28f * std::clamp(facing - 0.25f * u, 0.0f, 1.0f);
    float down = std::clamp((p.y - chip.top.y) / Thickness, 0.0f, 1.0f);
    Color body = darker(bodyAt(tier, 0.55f), (1 - light) + 0.08f * down);
    Color spots = darker(tier.spots, (1 - light) + 0.08f * down);
    Color colour = engine::lerp(body, spots, ArtCanvas::fill(spotEdge));
    // A dark seam at the chip's lower edge, where it rests on the one below.
    // Only the front half of that edge: its back half is hidden behind the chip's top.
    if (p.y < chip.top.y + Thickness)
        return colour;
    float bottomEdge = ellipseDistance(p, { chip.top.x, chip.top.y + Thickness }, SideRadii);
    return engine::lerp(colour, darker(body, 0.45f), 0.8f * ArtCanvas::edge(bottomEdge, 1.2f));
}

} // namespace

std::span<const ChipArt::Tier> ChipArt::tiers()
{
    return Tiers;
}

const ChipArt::Tier& ChipArt::tierOf(std::int64_t value)
{
    const Tier* found = &Tiers[0];
    for (const Tier& tier : Tiers)
        if (value >= tier.from)
            found = &tier;
    return *found;
}

std::string ChipArt::pathOf(std::int64_t value)
{
    return std::string(Folder) + "/" + std::to_string(value);
}

std::string ChipArt::pathFor(engine::Resources& resources, std::int64_t value)
{
    if (value <= 0)
        spdlog::warn("chips: no chip is worth {}; it is drawn as the lowest tier", value);
    std::string path = pathOf(value);
    if (!resources.exists(path))
        resources.registerPicture(path, [value] { return chip(value); });
    return path;
}

void ChipArt::registerWith(engine::Resources& resources)
{
    // A marker picture says that this resources object has the chips already. It stays out of
    // the chips' folder, which lists the chips alone.
    constexpr std::string_view Marker = "ChipArt/Registered";
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    resources.registerPicture(StackSmall, [] { return stack(Pile::Small); });
    resources.registerPicture(StackBig, [] { return stack(Pile::Big); });
    for (std::int64_t value : TableValues)
        pathFor(resources, value);
}

engine::PicturePtr ChipArt::chip(std::int64_t value)
{
    const Tier& tier = tierOf(value);
    ArtCanvas art(ChipSize, ChipSize);
    const float radius = ChipSize * 0.5f - 6;
    const Vec2 centre { ChipSize * 0.5f, ChipSize * 0.5f - 2 };
    art.paint([&](Vec2 p) { return 0.4f * (1 - ArtCanvas::smoothstep(-3, 4, ArtCanvas::circle(p, { centre.x, centre.y + 4 }, radius))); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, radius)); },
        [&](Vec2 p) {
            Vec2 q { (p.x - centre.x) / radius, (p.y - centre.y) / radius };
            return engine::lerp(chipFace(tier, q, radius, 0), Color::white(), gloss(q));
        });
    return art.picture();
}

engine::PicturePtr ChipArt::stack(Pile pile)
{
    // Bottom to top; a mix of colours, each chip a little off the one below, as piled by hand.
    static constexpr std::int64_t SmallPile[] { 500, 2'000, 10'000 };
    static constexpr std::int64_t BigPile[] { 500, 1'000, 2'000, 500, 10'000, 5'000, 50'000 };
    static constexpr float Offsets[] { 0, 2, -1.5f, 1, -2.5f, 1.5f, -0.5f };
    std::span<const std::int64_t> values = pile == Pile::Small ? std::span<const std::int64_t>(SmallPile) : std::span<const std::int64_t>(BigPile);

    const int width = static_cast<int>(StackSize.x), height = static_cast<int>(StackSize.y);
    ArtCanvas art(width, height);
    const float groundY = height - 4 - SideRadii.y;
    // A soft shadow on the table under the pile.
    art.paint([&](Vec2 p) { return 0.45f * (1 - ArtCanvas::smoothstep(-4, 5, ellipseDistance(p, { width * 0.5f + 2, groundY + 1 }, { SideRadii.x + 2, SideRadii.y + 1 }))); },
        [](Vec2) { return Color::black(); });
    for (std::size_t i = 0; i < values.size(); ++i) {
        SideChip chip { &tierOf(values[i]), { width * 0.5f + Offsets[i % std::size(Offsets)], groundY - Thickness * static_cast<float>(i + 1) },
            0.013f * static_cast<float>(i * 5 % 7) };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(sideChipDistance(chip, p)); }, [&](Vec2 p) { return sideChipColour(chip, p); });
    }
    return art.picture();
}

} // namespace punto
