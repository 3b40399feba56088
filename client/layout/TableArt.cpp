/*
 * Paints the pictures of the baccarat table and defines the curved bet areas they follow. An area
 * is a piece of a ring around a far centre, and its bounds, its distance function and its outline
 * all come from the same radii and angles, so picture and geometry agree. Painters lay layers from
 * back to front, mostly shadow, body, rim and details, turning a signed distance (negative inside)
 * into coverage. Pictures count y downwards and the canvas counts it upwards, so painters that use
 * canvas places convert each point first. Registration ties every name to a painter once per
 * store.
 */
#include "client/layout/TableArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

// Polished gold: bright at the top, a darker band below the middle, warm at the bottom.
Color gold(float t)
{
    // Callers pass positions a little outside their shape, on soft edges for instance, so the
    // value is clamped here. The three stretches meet at their ends: 0.45 is Gold from both sides
    // and 0.7 is GoldDark, and 0.575 lies halfway between them.
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 0.45f)
        return engine::lerp(palette::GoldLight, palette::Gold, t / 0.45f);
    if (t < 0.7f)
        return engine::lerp(palette::Gold, palette::GoldDark, (t - 0.45f) / 0.25f);
    return engine::lerp(palette::GoldDark, palette::Gold, (t - 0.7f) / 0.3f);
}

// The washes are shared by the bet areas and the card panels' headers, so a side keeps one colour
// across the table.
constexpr Color PlayerWash = Color::rgba8(0x3F, 0x7F, 0xF0);
constexpr Color BankerWash = Color::rgba8(0xE8, 0x3A, 0x3A);
constexpr Color TieWash = Color::rgba8(0x2F, 0xB8, 0x55);
// This fill and the next are slightly translucent, about 94% and 90%, so the felt shows through
// the plates. The avatar ring needs this colour opaque and sets the alpha itself.
constexpr Color SeatFill = Color::rgba8(0x0A, 0x1C, 0x14, 0xF0);
constexpr Color DarkFill = Color::rgba8(0x05, 0x14, 0x0D, 0xE6);

// A steady hash of a lattice point, 0 to 1: the grain of the felt.
float hash(int x, int y)
{
    // The arithmetic is unsigned so that overflow wraps in a defined way, for negative coordinates
    // too. The same point gives the same value on every run, so the grain doesn't change between
    // paintings.
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise at a scale of `cell` pixels.
float noise(Vec2 p, float cell)
{
    float fx = p.x / cell, fy = p.y / cell;
    // floor, not a plain cast, keeps the cells equal on both sides of zero; a cast would round
    // -0.5 up to 0. Smoothing the fractions hides the creases between cells.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = ArtCanvas::smoothstep(0, 1, fx - x0), ty = ArtCanvas::smoothstep(0, 1, fy - y0);
    float top = engine::lerp(hash(x0, y0), hash(x0 + 1, y0), tx);
    float bottom = engine::lerp(hash(x0, y0 + 1), hash(x0 + 1, y0 + 1), tx);
    return engine::lerp(top, bottom, ty);
}

Vec2 centreOf(const ArtCanvas& art) { return { art.width() * 0.5f, art.height() * 0.5f }; }
// Cuts off the fraction, so sizes that must not lose a pixel are rounded up before they come here.
int px(float v) { return static_cast<int>(v); }

// A rounded box filling the picture with a gold rim: the plates, boxes and buttons. The rim
// is a band of its own, so a translucent fill lets the table show through rather than gold.
void paintPlate(ArtCanvas& art, float radius, float rim, Color top, Color bottom, float gloss = 0)
{
    const Vec2 c = centreOf(art);
    // The margins hold the shadow: moved down by 2, it ends one pixel above the picture's bottom
    // edge.
    const Vec2 half { c.x - 2, c.y - 3 };
    auto down = [&](Vec2 p) { return std::clamp((p.y - (c.y - half.y)) / (2 * half.y), 0.0f, 1.0f); };
    art.paint([&](Vec2 p) { return 0.35f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { c.x, c.y + 2 }, half, radius)); },
        [](Vec2) { return Color::black(); });
    // The fill reaches half a pixel under the rim, so no seam shows between the two soft edges.
    // Its corner radius shrinks by the rim's width, which keeps the rim even round the corners.
    const Vec2 inner { half.x - rim + 0.5f, half.y - rim + 0.5f };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, inner, radius - rim)); },
        [&](Vec2 p) { return engine::lerp(top, bottom, down(p)); });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, c, half, radius), rim); }, [&](Vec2 p) { return gold(down(p)); });
    if (gloss > 0) {
        // The shine is a pill in the upper half, from 10% to 90% of the way between the middle and
        // the inner top edge. It is painted last, so it also lies over the fill's shading.
        Vec2 glossHalf { inner.x - radius * 0.4f, inner.y * 0.4f };
        art.paint([&](Vec2 p) { return gloss * ArtCanvas::fill(ArtCanvas::roundedBox(p, { c.x, c.y - inner.y * 0.5f }, glossHalf, glossHalf.y)); },
            [](Vec2) { return Color::white(); });
    }
}

engine::PicturePtr plate(Vec2 size, float radius, float rim, Color top, Color bottom, float gloss = 0)
{
    ArtCanvas art(px(size.x), px(size.y));
    paintPlate(art, radius, rim, top, bottom, gloss);
    return art.picture();
}

// A soft round glow: opaque at the centre, fading to nothing at the edge.
engine::PicturePtr glow(int size, Color colour, float core)
{
    ArtCanvas art(size, size);
    const Vec2 c = centreOf(art);
    const float r = size * 0.5f - 1;
    art.paint(
        [&](Vec2 p) {
            float t = std::hypot(p.x - c.x, p.y - c.y) / r;
            // Fully opaque out to the fraction `core` of the radius: with 0.15 the fade starts at
            // 15% and ends at the rim.
            return t >= 1 ? 0.0f : (1 - ArtCanvas::smoothstep(core, 1, t));
        },
        [&](Vec2) { return colour; });
    return art.picture();
}

// A round badge: a gold ring around a disc of the given colour, lit from above.
engine::PicturePtr badge(int size, Color disc, Color discDark)
{
    ArtCanvas art(size, size);
    const Vec2 c = centreOf(art);
    // The 4 pixel margin leaves room for the shadow, which is shifted down by 3.
    const float r = size * 0.5f - 4;
    auto down = [&](Vec2 p) { return (p.y - (c.y - r)) / (2 * r); };
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(ArtCanvas::circle(p, { c.x, c.y + 3 }, r)); }, [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r)); }, [&](Vec2 p) { return gold(down(p)); });
    // The ring's width follows the size: at 100 pixels the gold disc has radius 46, the coloured
    // one 39, and the thin line lies at 35.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r - size * 0.07f)); },
        [&](Vec2 p) { return engine::lerp(disc, discDark, down(p)); });
    art.paint([&](Vec2 p) { return 0.6f * ArtCanvas::edge(ArtCanvas::circle(p, c, r - size * 0.11f), 1.5f); },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

engine::PicturePtr ribbon(Vec2 size, Color face, Color faceDark)
{
    ArtCanvas art(px(size.x), px(size.y));
    const Vec2 c = centreOf(art);
    const Vec2 half { c.x - 14, c.y - 4 };
    auto down = [&](Vec2 p) { return (p.y - 4) / (size.y - 8); };
    // The notched tails behind the band.
    art.paint(
        [&](Vec2 p) {
            // A V cut into each end: the tails reach further at their top and bottom edges.
            float dy = std::clamp(std::abs(p.y - c.y - 4) / (half.y - 6), 0.0f, 1.0f);
            // dy is 0 at mid-height and 1 at the tails' top and bottom. The tail thus ends 16
            // pixels from the picture's side at mid-height, 9 at dy = 0.5 and 2 at the edges. The
            // larger of the two distances keeps what lies inside both limits.
            float tail = std::abs(p.x - c.x) - ((c.x - 2) - 14 * (1 - dy));
            float band = std::abs(p.y - c.y - 4) - (half.y - 6);
            return ArtCanvas::fill(std::max(tail, band));
        },
        [&](Vec2 p) { return engine::lerp(faceDark, Color::black(), 0.25f + 0.2f * down(p)); });
    // The band covers the tails except beyond its ends, so it has to be painted after them.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, half, 8)); }, [&](Vec2 p) { return gold(down(p)); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { half.x - 4, half.y - 4 }, 6)); },
        [&](Vec2 p) { return engine::lerp(face, faceDark, down(p)); });
    return art.picture();
}

} // namespace

// --- The bands ---------------------------------------------------------------------------

Vec2 AreaShape::canvasPoint(float radius, float degrees) const
{
    // Angles start straight down and grow to the right: 0 degrees is the point directly below the
    // centre, at the full radius. distanceAt reverses exactly this, so the two must change
    // together.
    float a = degrees * engine::DegToRad;
    return { BandCentre.x + radius * std::sin(a), BandCentre.y - radius * std::cos(a) };
}

namespace {

struct Bounds {
    // The box starts inside out, so the first point added sets all four sides.
    Vec2 min { 1e9f, 1e9f };
    Vec2 max { -1e9f, -1e9f };
    void add(Vec2 p)
    {
        min = { std::min(min.x, p.x), std::min(min.y, p.y) };
        max = { std::max(max.x, p.x), std::max(max.y, p.y) };
    }
};

Bounds boundsOf(const AreaShape& shape)
{
    Bounds b;
    // Both ends of each arc are sampled exactly, and for these narrow bands the left, right and
    // top extremes lie at the ends. Only the lowest point can fall between two samples, and it is
    // added separately below.
    constexpr int Steps = 48;
    for (int i = 0; i <= Steps; ++i) {
        float d = engine::lerp(shape.fromDegrees, shape.toDegrees, static_cast<float>(i) / Steps);
        b.add(shape.canvasPoint(shape.innerRadius, d));
        b.add(shape.canvasPoint(shape.outerRadius, d));
    }
    // The lowest point of a band that spans straight down.
    if (shape.fromDegrees < 0 && shape.toDegrees > 0)
        b.add(shape.canvasPoint(shape.outerRadius, 0));
    return b;
}

} // namespace

// Rounded to whole canvas units. The painting code maps the middle of the picture to this same
// point, so a node placed here lines up with the drawn area.
Vec2 AreaShape::centre() const
{
    Bounds b = boundsOf(*this);
    return { std::round((b.min.x + b.max.x) * 0.5f), std::round((b.min.y + b.max.y) * 0.5f) };
}

// The padding on each side holds what is painted outside the shape, such as the shadow and the
// blinking glow, and takes up the rounding of the centre.
Vec2 AreaShape::size() const
{
    Bounds b = boundsOf(*this);
    return { std::ceil(b.max.x - b.min.x + 2 * Pad), std::ceil(b.max.y - b.min.y + 2 * Pad) };
}

// Negative inside, zero on the edge, positive outside, in canvas units. Painting relies on this
// sign.
float AreaShape::distanceAt(Vec2 canvasPoint) const
{
    Vec2 p = canvasPoint - BandCentre;
    float r = std::hypot(p.x, p.y);
    // The swapped arguments measure from straight down, as canvasPoint does.
    float degrees = std::atan2(p.x, -p.y) * engine::RadToDeg;
    float halfWidth = (outerRadius - innerRadius) * 0.5f;
    float halfSpan = (toDegrees - fromDegrees) * 0.5f;
    // A rounded box in (radius, arc length) coordinates: near enough to the true distance for
    // bands this much wider than they are curved.
    float qx = std::abs(r - middleRadius()) - (halfWidth - CornerRadius);
    // The angle beyond the area's end becomes a length by multiplying with the radius: at radius
    // 2629, the middle of the tie, half its span of 5.5 degrees is about 252 units. The point in
    // the middle of the tie then gets -85, half the band's width, as its nearest edges are the two
    // arcs.
    float qy = (std::abs(degrees - middleDegrees()) - halfSpan) * engine::DegToRad * r + CornerRadius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - CornerRadius;
}

// Runs along the outer arc and back along the inner one, so the points form a closed polygon
// without crossings. It has 2 * (stepsPerArc + 1) points and square corners. stepsPerArc is a
// divisor and must be at least 1.
std::vector<Vec2> AreaShape::outline(int stepsPerArc) const
{
    std::vector<Vec2> points;
    for (int i = 0; i <= stepsPerArc; ++i)
        points.push_back(localPoint(outerRadius, engine::lerp(fromDegrees, toDegrees, static_cast<float>(i) / stepsPerArc)));
    for (int i = stepsPerArc; i >= 0; --i)
        points.push_back(localPoint(innerRadius, engine::lerp(fromDegrees, toDegrees, static_cast<float>(i) / stepsPerArc)));
    return points;
}

const std::array<AreaShape, TableArt::AreaCount>& TableArt::areas()
{
    // The outer band holds the two hands, the inner band the tie between the two pairs; a
    // narrow strip of felt separates every two areas.
    static const std::array<AreaShape, AreaCount> shapes { {
        { "PlayerPair", 2544, 2714, -15.0f, -5.9f },
        { "Player", 2730, 2980, -17.0f, -0.35f },
        { "Tie", 2544, 2714, -5.5f, 5.5f },
        { "Banker", 2730, 2980, 0.35f, 17.0f },
        { "BankerPair", 2544, 2714, 5.9f, 15.0f },
    } };
    return shapes;
}

// Registration builds its names here, so code that asks for a picture should do the same. The
// tie's inner glow, for example, is "Table/AreaGlow/Tie". A look not tested for falls to the lit
// folder.
std::string TableArt::areaPath(AreaLook look, std::string_view areaName)
{
    std::string_view folder = look == AreaLook::Plain ? "Table/Area"
        : look == AreaLook::InnerGlow                 ? "Table/AreaGlow"
        : look == AreaLook::Blink                     ? "Table/AreaBlink"
                                                      : "Table/AreaLit";
    return std::string(folder) + "/" + std::string(areaName);
}

engine::PicturePtr TableArt::area(const AreaShape& shape, AreaLook look)
{
    Vec2 size = shape.size();
    ArtCanvas art(px(size.x), px(size.y));
    const Vec2 c = centreOf(art);
    const Vec2 origin = shape.centre();
    // One picture pixel is one canvas unit here. The point is taken from the picture's middle, its
    // y is flipped, and the area's centre is added.
    auto canvas = [&](Vec2 p) { return Vec2 { p.x - c.x, c.y - p.y } + origin; };
    auto distance = [&](Vec2 p) { return shape.distanceAt(canvas(p)); };

    if (look == AreaLook::Plain) {
        // Matching a part of the name gives each pair its side's colour: "PlayerPair" contains
        // "Player". What names neither side is the tie.
        Color wash = shape.name.find("Player") != std::string_view::npos ? PlayerWash
            : shape.name.find("Banker") != std::string_view::npos       ? BankerWash
                                                                        : TieWash;
        // Ivory with the side's colour washed in, lighter towards the dealer, so that the
        // black labels of the areas read at rest and a tint recolours the whole area.
        auto depth = [&](Vec2 p) {
            // Depth is 0 on the inner arc, the upper one, and 1 on the outer, so the wash grows
            // from 22% to 44% down the area.
            Vec2 q = canvas(p) - AreaShape::BandCentre;
            return std::clamp((std::hypot(q.x, q.y) - shape.innerRadius) / (shape.outerRadius - shape.innerRadius), 0.0f, 1.0f);
        };
        // Asking for the distance 4 units higher moves the shape 4 units down, which makes the
        // shadow.
        art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(shape.distanceAt(canvas(p) + Vec2 { 0, 4 })); },
            [](Vec2) { return Color::black(); });
        art.paint([&](Vec2 p) { return ArtCanvas::fill(distance(p)); },
            [&](Vec2 p) { return engine::lerp(palette::Ivory, wash, 0.22f + 0.22f * depth(p)).withAlpha(0.9f); });
        // Fine grain, as if printed on the cloth.
        art.paint([&](Vec2 p) { return 0.05f * ArtCanvas::fill(distance(p)) * noise(p, 3); }, [](Vec2) { return Color::black(); });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(distance(p), 5); }, [&](Vec2 p) { return gold(p.y / size.y); });
        art.paint([&](Vec2 p) { return 0.7f * ArtCanvas::edge(distance(p) + 11, 2); }, [&](Vec2) { return wash; });
    } else if (look == AreaLook::InnerGlow) {
        // Light along the inside of the edge, fading inwards: at full strength the area
        // seems to glow, at zero it is gone.
        art.paint([&](Vec2 p) {
            // -d is the depth below the edge: the light is at 85% on the edge and gone 46 units
            // inside, and fill keeps it from spilling outwards.
            float d = distance(p);
            return ArtCanvas::fill(d) * (1 - ArtCanvas::smoothstep(0, 46, -d)) * 0.85f;
        },
            [](Vec2) { return Color::white(); });
    } else if (look == AreaLook::Blink) {
        art.paint([&](Vec2 p) {
            float d = std::abs(distance(p) + 2);
            return 1 - ArtCanvas::smoothstep(2, AreaShape::Pad - 1, d);
        },
            [](Vec2) { return palette::GoldLight; });
    } else {
        art.paint([&](Vec2 p) { return 0.38f * ArtCanvas::fill(distance(p)); }, [](Vec2) { return palette::GoldLight; });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(distance(p), 7); }, [](Vec2) { return palette::Gold; });
    }
    return art.picture();
}

// --- The felt ----------------------------------------------------------------------------

engine::PicturePtr TableArt::felt()
{
    ArtCanvas art(px(FeltPictureSize.x), px(FeltPictureSize.y));
    const float w = FeltPictureSize.x, h = FeltPictureSize.y;
    // The felt may be painted smaller than the canvas. Places are worked out in canvas units,
    // where the left edge is -1170 and the top 540, so the picture must keep the canvas's
    // proportions.
    const float scale = w / 2340.0f; // picture pixels per canvas unit
    auto canvas = [&](Vec2 p) { return Vec2 { p.x / scale - 1170, 540 - p.y / scale }; };

    // Deep green, brightest under the lamp over the bet areas, a grain of woven cloth.
    art.paint([](Vec2) { return 1.0f; },
        [&](Vec2 p) {
            Vec2 q = canvas(p);
            // The light is centred 80 units below the canvas's middle and reaches 1400 sideways
            // and 760 up and down; beyond that, 15% of the light felt remains.
            float dx = q.x / 1400, dy = (q.y + 80) / 760;
            float light = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            Color base = engine::lerp(palette::FeltDark, palette::FeltLight, 0.15f + 0.75f * light);
            // Two scales of noise are mixed, fine thread and broader blotches, both in picture
            // pixels. Together they darken the cloth by at most 10%.
            float grain = noise(p, 1.6f) * 0.6f + noise(p, 7) * 0.4f;
            return engine::lerp(base, Color::black(), 0.10f * grain);
        });
    // Gold pinstripes following the bands, printed on the cloth.
    auto stripe = [&](float radius, float alpha) {
        art.paint(
            [&](Vec2 p) {
                Vec2 q = canvas(p) - AreaShape::BandCentre;
                // Scaled to picture pixels, so the stripe keeps its thickness whatever the
                // picture's size. It fades between 820 and 1000 units from the middle, before it
                // reaches the rail.
                float d = std::abs(std::hypot(q.x, q.y) - radius) * scale;
                float fade = 1 - ArtCanvas::smoothstep(820, 1000, std::abs(q.x));
                return alpha * fade * ArtCanvas::fill(d - 0.7f);
            },
            [](Vec2) { return palette::Gold; });
    };
    // The stripes frame the bet areas: 2500 is 44 units above the inner band's edge at 2544, and
    // 3025 is 45 beyond the outer band's edge at 2980.
    stripe(2500, 0.55f);
    stripe(3025, 0.55f);
    stripe(3040, 0.3f);
    // A padded rail all round: dark leather, then a polished gold rim on the felt's edge.
    const Vec2 c { w * 0.5f, h * 0.5f };
    const Vec2 half { w * 0.5f - 9, h * 0.5f - 9 };
    // One minus the coverage selects everything outside the rounded box, so the rail also fills
    // the corners.
    art.paint([&](Vec2 p) { return 1 - ArtCanvas::fill(ArtCanvas::roundedBox(p, c, half, 30)); },
        [&](Vec2 p) { return engine::lerp(palette::BurgundyDark, Color::black(), 0.4f + 0.3f * p.y / h); });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, c, half, 30), 3); }, [&](Vec2 p) { return gold(p.y / h); });
    art.paint([&](Vec2 p) {
        // The depth inside the rim, which is 3 pixels wide: the rail's shadow starts there at 35%
        // and is gone 10 pixels further in. Negative values are the rail and the rim themselves
        // and stay unshaded.
        float d = -ArtCanvas::roundedBox(p, c, half, 30) - 3;
        return d < 0 ? 0.0f : 0.35f * (1 - ArtCanvas::smoothstep(0, 10, d));
    },
        [](Vec2) { return Color::black(); });
    return art.picture();
}

// --- Cards -------------------------------------------------------------------------------

engine::PicturePtr TableArt::cardPanel(Side side)
{
    const Color accent = side == Side::Player ? PlayerWash : BankerWash;
    ArtCanvas art(px(CardPanelSize.x), px(CardPanelSize.y));
    const Vec2 c = centreOf(art);
    const Vec2 half { c.x - 3, c.y - 4 };
    const float header = 58;
    const float top = c.y - half.y;
    // The order builds the frame: shadow, a full gold box, then a box 5 pixels smaller that leaves
    // the gold showing as a border.
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { c.x, c.y + 4 }, half, 26)); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, half, 26)); },
        [&](Vec2 p) { return gold((p.y - top) / (2 * half.y)); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { half.x - 5, half.y - 5 }, 21)); },
        [&](Vec2 p) {
            // The header and the body are one shape with two colourings, so the header takes the
            // rounded top corners without clipping of its own.
            if (p.y < top + header)
                return engine::lerp(accent, engine::lerp(accent, Color::black(), 0.55f), (p.y - top) / header);
            return engine::lerp(Color::rgba8(0x0B, 0x24, 0x19), Color::rgba8(0x04, 0x12, 0x0B), (p.y - top) / (2 * half.y));
        });
    // Multiplying two coverages keeps what lies in both, here a thin line that stops 6 pixels
    // short of each side, within the border.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(std::abs(p.y - (top + header)) - 1.2f) * ArtCanvas::fill(std::abs(p.x - c.x) - half.x + 6); },
        [&](Vec2) { return palette::Gold; });
    // Faint places for the three cards, so that a panel still being dealt looks laid out.
    const float cardsY = c.y + 20;
    const bool player = side == Side::Player;
    // The two sides mirror each other. The first two places are 165 apart and 156 wide, which
    // leaves 9 between them; the third stands off by itself, on the left for the player and on the
    // right for the banker.
    const float xs[3] = { player ? 40.0f : -205.0f, player ? 205.0f : -40.0f, player ? -190.0f : 190.0f };
    for (float x : xs) {
        Vec2 slot { c.x + x, cardsY };
        art.paint([&](Vec2 p) { return 0.35f * ArtCanvas::edge(ArtCanvas::roundedBox(p, slot, { 78, 108 }, 12), 2); },
            [](Vec2) { return palette::Gold; });
    }
    return art.picture();
}

// --- Seats -------------------------------------------------------------------------------

engine::PicturePtr TableArt::seatPanel()
{
    ArtCanvas art(px(SeatPanelSize.x), px(SeatPanelSize.y));
    paintPlate(art, 22, 4, SeatFill, SeatFill);
    const Vec2 c = centreOf(art);
    // The avatar's place is given with y upwards from the middle, so its y is subtracted.
    const Vec2 avatar { c.x + AvatarCentre.x, c.y - AvatarCentre.y };
    // A lighter band under the name and chips.
    art.paint([&](Vec2 p) { return 0.12f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { c.x + 50, c.y - 18 }, { 72, 38 }, 10)); },
        [](Vec2) { return palette::GoldLight; });
    // Runs through the middle of the lighter band and stops 6 pixels short of its ends, dividing
    // it into two lines.
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(std::abs(p.y - (c.y - 18)) - 0.8f) * ArtCanvas::fill(std::abs(p.x - (c.x + 50)) - 66); },
        [](Vec2) { return palette::Gold; });
    art.paint([&](Vec2 p) { return 0.6f * ArtCanvas::fill(ArtCanvas::circle(p, avatar, AvatarRadius + 6)); }, [](Vec2) { return Color::black(); });
    return art.picture();
}

engine::PicturePtr TableArt::avatarRing()
{
    // Laid over the avatar: the seat's colour outside the circle hides a square picture's
    // corners, and a gold ring frames it.
    ArtCanvas art(px(AvatarRingSize), px(AvatarRingSize));
    const Vec2 c = centreOf(art);
    // The negated distance selects the outside of the circle, and the second factor limits it to a
    // square of 94 pixels. The colour is made opaque, as the seat's own alpha would let the
    // picture's corners show through.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(-ArtCanvas::circle(p, c, AvatarRadius)) * ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { 47, 47 }, 0)); },
        [](Vec2) { return SeatFill.withAlpha(1); });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, c, AvatarRadius + 3), 5); },
        [&](Vec2 p) { return gold((p.y - c.y + AvatarRadius) / (2 * AvatarRadius)); });
    return art.picture();
}

namespace {

engine::PicturePtr emptySeat()
{
    // A quiet silhouette on dark felt: the seat is free.
    const int size = 96;
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    art.paint([](Vec2) { return 1.0f; }, [](Vec2) { return Color::rgba8(0x12, 0x33, 0x25); });
    auto figure = [&](Vec2 p) {
        float head = ArtCanvas::circle(p, { c.x, c.y - 12 }, 17);
        // The body reaches 62 pixels below the middle while the picture ends at 48, so the
        // shoulders are cut off by the edge.
        float body = ArtCanvas::roundedBox(p, { c.x, c.y + 36 }, { 32, 26 }, 24);
        // The smaller distance joins head and body into one shape, so the translucent gold is laid
        // on once.
        return std::min(head, body);
    };
    art.paint([&](Vec2 p) { return 0.55f * ArtCanvas::fill(figure(p)); }, [](Vec2) { return palette::Gold; });
    return art.picture();
}

engine::PicturePtr sparkle()
{
    const int size = static_cast<int>(TableArt::SparkleSize);
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    art.paint(
        [&](Vec2 p) {
            // The sum of the square roots equals that of half the size on the star's edge. An arm
            // reaches the picture's side where the other distance is 0, but on the diagonal the
            // edge is already at a quarter of that reach, which pinches the waist.
            float dx = std::abs(p.x - c.x), dy = std::abs(p.y - c.y);
            // A four-pointed star: thin where the arms run out.
            float star = std::sqrt(dx) + std::sqrt(dy) - std::sqrt(size * 0.5f);
            return std::clamp(-star * 1.5f, 0.0f, 1.0f);
        },
        [](Vec2) { return palette::GoldLight; });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, 3)); }, [](Vec2) { return Color::white(); });
    return art.picture();
}

engine::PicturePtr rays()
{
    const int size = static_cast<int>(TableArt::RaysSize);
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    const float r = size * 0.5f - 2;
    art.paint(
        [&](Vec2 p) {
            float d = std::hypot(p.x - c.x, p.y - c.y) / r;
            if (d >= 1)
                return 0.0f;
            // A full turn becomes sixteen sectors with one ray each. At t = 3.5 the value below is
            // 0, the ray's middle; at 3.75 it is 0.5, where the ray has almost faded; at 4 it is
            // 1, between two rays.
            float t = ArtCanvas::turn(p, c) * 16;
            float ray = std::abs(t - std::floor(t) - 0.5f) * 2; // 0 in a ray's middle
            return (1 - ArtCanvas::smoothstep(0.25f, 0.55f, ray)) * (1 - d) * 0.8f;
        },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

engine::PicturePtr betMark()
{
    // White, for the seat code to tint gray or the area's colour.
    ArtCanvas art(px(TableArt::BetMarkSize.x), px(TableArt::BetMarkSize.y));
    const Vec2 c = centreOf(art);
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, { c.x - 1, c.y - 1 }, 7)); }, [](Vec2) { return Color::white(); });
    return art.picture();
}

engine::PicturePtr amountBox()
{
    // White, for the table's code to tint: translucent black at rest, the side's colour when
    // betting closes.
    ArtCanvas art(px(TableArt::AmountBoxSize.x), px(TableArt::AmountBoxSize.y));
    const Vec2 c = centreOf(art);
    const Vec2 half { c.x - 1, c.y - 1 };
    // A corner radius equal to half the height makes the ends half circles.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, c, half, half.y)); }, [](Vec2) { return Color::white(); });
    return art.picture();
}

} // namespace

// --- Timer -------------------------------------------------------------------------------

engine::PicturePtr TableArt::timerRing()
{
    // Sixty ticks round the dial and one bright comet, so that the ring's turning shows.
    const int size = static_cast<int>(TimerRingSize);
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    const float r = size * 0.5f - 10;
    art.paint(
        [&](Vec2 p) {
            float d = std::hypot(p.x - c.x, p.y - c.y);
            float t = ArtCanvas::turn(p, c) * 60;
            // The offset from the nearest tick becomes a length along the circle, so ticks have
            // the same width on a ring of any size. With a radius of 100 the ticks would be about
            // 10.5 pixels apart.
            float fromTick = std::abs(t - std::round(t)) * (2 * engine::Pi * r / 60);
            return ArtCanvas::fill(fromTick - 1.4f) * ArtCanvas::fill(std::abs(d - r) - 5);
        },
        [](Vec2) { return palette::Gold.withAlpha(0.8f); });
    art.paint(
        [&](Vec2 p) {
            float t = ArtCanvas::turn(p, c);
            // Only the last quarter of the turn is lit. Squaring keeps the tail faint: at 0.875
            // the trail is 0.5 and the strength 0.25, and it is full at 1.
            float trail = t > 0.75f ? (t - 0.75f) / 0.25f : 0.0f;
            return trail * trail * ArtCanvas::fill(std::abs(std::hypot(p.x - c.x, p.y - c.y) - r) - 4);
        },
        [](Vec2) { return palette::GoldLight; });
    // The comet's head sits at the top, where the turn wraps from 1 to 0 and the trail is
    // brightest.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, { c.x, c.y - r }, 8)); }, [](Vec2) { return palette::Ivory; });
    return art.picture();
}

namespace {

engine::PicturePtr shoe()
{
    ArtCanvas art(px(TableArt::ShoeSize.x), px(TableArt::ShoeSize.y));
    const float w = TableArt::ShoeSize.x, h = TableArt::ShoeSize.y;
    // The body is moved right and down, so it starts 22 pixels from the left side and ends 6 from
    // the right; the shadow below still fits.
    const Vec2 body { w * 0.5f + 8, h * 0.5f + 6 };
    const Vec2 half { w * 0.5f - 14, h * 0.5f - 16 };
    auto down = [&](Vec2 p) { return std::clamp((p.y - (body.y - half.y)) / (2 * half.y), 0.0f, 1.0f); };
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { body.x, body.y + 5 }, half, 16)); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, body, half, 16)); }, [&](Vec2 p) { return gold(down(p)); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, body, { half.x - 6, half.y - 6 }, 11)); },
        [&](Vec2 p) { return engine::lerp(palette::Burgundy, palette::BurgundyDark, down(p)); });
    // The slanted mouth at the left, where the dealer draws, with the next card showing its
    // back in it; a gold plate on the side.
    const Vec2 inner { half.x - 6, half.y - 6 };
    auto mouth = [&](Vec2 p) {
        // The mouth is 64 pixels wide at the body's top edge and loses 0.3 for each pixel further
        // down: 100 pixels lower it is 34. The larger distance then clips it to the inner box.
        float slant = (p.x - (body.x - half.x)) - 64 + (p.y - (body.y - half.y)) * 0.3f;
        return std::max(slant, ArtCanvas::roundedBox(p, body, inner, 11));
    };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(mouth(p)); }, [](Vec2) { return Color::rgba8(0x18, 0x04, 0x08); });
    // Adding 6 shrinks the mouth by that much, and the second term cuts off the left side. The
    // burgundy after it is inset by 4 more, which leaves an ivory border round the card's back.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(std::max(mouth(p) + 6, -(p.x - (body.x - half.x + 14)))); },
        [](Vec2) { return palette::Ivory; });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(std::max(mouth(p) + 10, -(p.x - (body.x - half.x + 18)))); },
        [](Vec2) { return palette::Burgundy; });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, { body.x + 30, body.y }, { 46, 14 }, 6), 2.5f); },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

} // namespace

// --- Registration ------------------------------------------------------------------------

void TableArt::registerWith(engine::Resources& resources)
{
    constexpr std::string_view Marker = "Table/Registered";
    // The marker is registered along with the rest, so a second call on the same store stops here.
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    resources.registerPicture(Felt, [] { return felt(); });
    // Five areas in four looks give twenty pictures. The shape is captured by reference, which
    // holds because the array is never destroyed before the program ends; the look is a loop
    // variable and is copied.
    for (const auto& shape : areas())
        for (AreaLook look : { AreaLook::Plain, AreaLook::InnerGlow, AreaLook::Blink, AreaLook::Lit })
            resources.registerPicture(areaPath(look, shape.name), [&shape, look] { return area(shape, look); });

    resources.registerPicture(AmountBox, [] { return amountBox(); });
    resources.registerPicture(PlayerCardPanel, [] { return cardPanel(Side::Player); });
    resources.registerPicture(BankerCardPanel, [] { return cardPanel(Side::Banker); });
    resources.registerPicture(CardGlow, [] {
        ArtCanvas art(px(CardGlowSize.x), px(CardGlowSize.y));
        const Vec2 c = centreOf(art);
        // The light is full from 30 pixels inside a box of 140 by 200 and gone 18 pixels outside
        // it, so the picture needs that much room round the card.
        art.paint([&](Vec2 p) { return 1 - ArtCanvas::smoothstep(-30, 18, ArtCanvas::roundedBox(p, c, { 70, 100 }, 12)); },
            [](Vec2) { return palette::GoldLight; });
        return art.picture();
    });
    resources.registerPicture(CardFrame, [] {
        ArtCanvas art(px(CardFrameSize.x), px(CardFrameSize.y));
        const Vec2 c = centreOf(art);
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, c, { c.x - 1, c.y - 1 }, 14), 5); },
            [&](Vec2 p) { return gold(p.y / CardFrameSize.y); });
        return art.picture();
    });
    resources.registerPicture(WinRibbon, [] { return ribbon(RibbonSize, palette::GoldLight, palette::GoldDark); });
    resources.registerPicture(NaturalRibbon, [] { return ribbon(RibbonSize, palette::Burgundy, palette::BurgundyDark); });
    resources.registerPicture(Rays, [] { return rays(); });
    resources.registerPicture(TieBadge, [] { return badge(px(BadgeSize), Color::rgba8(0x2F, 0xB8, 0x55), Color::rgba8(0x0D, 0x5A, 0x26)); });
    resources.registerPicture(PairBadge, [] { return badge(px(BadgeSize), palette::Burgundy, palette::BurgundyDark); });
    resources.registerPicture(ScoreBadge, [] { return badge(px(ScoreBadgeSize), Color::rgba8(0x16, 0x2A, 0x22), Color::rgba8(0x05, 0x10, 0x0B)); });
    resources.registerPicture(Burst, [] { return glow(px(BurstSize), palette::GoldLight, 0.15f); });

    resources.registerPicture(SeatPanel, [] { return seatPanel(); });
    resources.registerPicture(AvatarRing, [] { return avatarRing(); });
    resources.registerPicture(EmptySeat, [] { return emptySeat(); });
    // paintPlate leaves 3 pixels above and below, so this radius equals half the plate's height
    // and makes round ends. The win box and the action button do the same.
    resources.registerPicture(WagerBox, [] { return plate(WagerBoxSize, WagerBoxSize.y * 0.5f - 3, 3, DarkFill, DarkFill); });
    resources.registerPicture(WinBox, [] { return plate(WinBoxSize, WinBoxSize.y * 0.5f - 3, 3, palette::GoldLight, palette::Gold, 0.3f); });
    resources.registerPicture(BetMark, [] { return betMark(); });
    resources.registerPicture(Sparkle, [] { return sparkle(); });

    resources.registerPicture(TimerBack, [] { return badge(px(TimerBackSize), Color::rgba8(0x0E, 0x26, 0x1B), Color::rgba8(0x03, 0x0C, 0x07)); });
    resources.registerPicture(TimerRing, [] { return timerRing(); });
    resources.registerPicture(TimerFlash, [] { return glow(px(TimerFlashSize), Color::white(), 0.1f); });
    resources.registerPicture(Shoe, [] { return shoe(); });
    resources.registerPicture(ActionButton, [] {
        return plate(ActionButtonSize, ActionButtonSize.y * 0.5f - 3, 4, Color::rgba8(0x1B, 0x4A, 0x34), Color::rgba8(0x06, 0x1E, 0x13), 0.18f);
    });
    resources.registerPicture(ChipMark, [] {
        ArtCanvas art(px(ChipMarkSize), px(ChipMarkSize));
        const Vec2 c = centreOf(art);
        const float r = ChipMarkSize * 0.5f - 12;
        // The absolute distance makes a soft ring that fades 11 pixels to both sides of the
        // circle. The circle lies 12 from the picture's side, so the fade ends before it.
        art.paint([&](Vec2 p) { return 1 - ArtCanvas::smoothstep(0, 11, std::abs(ArtCanvas::circle(p, c, r))); },
            [](Vec2) { return palette::GoldLight; });
        return art.picture();
    });
    resources.registerPicture(InfoPlate, [] { return plate(InfoPlateSize, 18, 3, DarkFill, DarkFill); });
}

} // namespace punto
