/*
 * Draws round player portraits in code and registers them as pictures under numbered paths. A
 * portrait number picks a row of a fixed table, and that row drives three painting passes over one
 * canvas: background, figure, accessory. Each pass describes its shapes as signed distances,
 * negative inside, which the canvas wrapper turns into soft-edged coverage clipped to a disc.
 * Later shapes cover earlier ones, so the order of the calls is the depth order of the picture.
 * Registration stores small generator functions, which do this work when a picture is wanted.
 */
#include "client/layout/AvatarArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

// A new style needs a case in hairOver, or it falls through to a huge distance and shows no hair
// there; hairBehind needs one only if hair shows behind the head.
enum class Hair { Short, Long, Bun, Spiky, Curly, Bald };
enum class Extra { None, Glasses, Beard, Bow, Headband, Cap, Earrings };

// The table fills this by position, so reordering the fields changes the meaning of its rows.
struct Look {
    Color background;
    Color skin;
    Color hair;
    Hair style;
    Color shirt;
    Extra extra;
    // Read for glasses, bow, headband and cap. A beard takes the hair colour and earrings the gold
    // palette, so rows with those extras can leave it out.
    Color extraColour = palette::Gold;
};

constexpr Color SkinLight = Color::rgba8(0xF6, 0xD2, 0xB4);
constexpr Color SkinTan = Color::rgba8(0xE0, 0xA8, 0x7C);
constexpr Color SkinMedium = Color::rgba8(0xC0, 0x86, 0x5A);
constexpr Color SkinDark = Color::rgba8(0x86, 0x55, 0x35);

constexpr Color HairBlack = Color::rgba8(0x24, 0x1C, 0x1A);
constexpr Color HairBrown = Color::rgba8(0x6B, 0x3F, 0x22);
constexpr Color HairBlonde = Color::rgba8(0xE8, 0xC2, 0x6A);
constexpr Color HairRed = Color::rgba8(0xB8, 0x4A, 0x20);
constexpr Color HairGrey = Color::rgba8(0xB8, 0xB4, 0xAE);
constexpr Color HairAuburn = Color::rgba8(0x8C, 0x32, 0x1E);

constexpr Color Navy = Color::rgba8(0x22, 0x36, 0x6E);
constexpr Color Teal = Color::rgba8(0x14, 0x7A, 0x78);
constexpr Color Wine = Color::rgba8(0x7A, 0x1C, 0x32);
constexpr Color Plum = Color::rgba8(0x5C, 0x2C, 0x86);
constexpr Color Umber = Color::rgba8(0x6A, 0x44, 0x28);
constexpr Color Forest = Color::rgba8(0x1E, 0x6A, 0x3C);
constexpr Color Tangerine = Color::rgba8(0xE0, 0x6A, 0x1E);
constexpr Color Scarlet = Color::rgba8(0xC4, 0x22, 0x2E);
constexpr Color Charcoal = Color::rgba8(0x2C, 0x2C, 0x34);

// One background a portrait, round the colour wheel, so that no two seats look alike.
constexpr std::array<Look, AvatarArt::AvatarCount> Looks { {
    { Color::rgba8(0xE8, 0x6A, 0x5C), SkinLight, HairBrown, Hair::Short, Navy, Extra::None },
    { Color::rgba8(0xF0, 0x9A, 0x3A), SkinTan, HairBlack, Hair::Long, Teal, Extra::Bow, Color::rgba8(0xE8, 0x3A, 0x6A) },
    { Color::rgba8(0xE6, 0xC8, 0x3C), SkinDark, HairBlack, Hair::Curly, Wine, Extra::Earrings },
    { Color::rgba8(0x9C, 0xCC, 0x4A), SkinLight, HairBlonde, Hair::Bun, Plum, Extra::Glasses, Charcoal },
    { Color::rgba8(0x3E, 0xB0, 0x6A), SkinMedium, HairGrey, Hair::Bald, Umber, Extra::Beard },
    { Color::rgba8(0x3C, 0xC0, 0xB0), SkinLight, HairRed, Hair::Long, Navy, Extra::Headband, Color::rgba8(0xF4, 0xF0, 0xE6) },
    { Color::rgba8(0x3A, 0xAE, 0xE0), SkinDark, HairBlack, Hair::Spiky, Tangerine, Extra::None },
    { Color::rgba8(0x4A, 0x7C, 0xE8), SkinTan, HairBrown, Hair::Short, Forest, Extra::Glasses, palette::GoldDark },
    { Color::rgba8(0x7A, 0x5C, 0xE0), SkinLight, HairBlonde, Hair::Spiky, Scarlet, Extra::None },
    { Color::rgba8(0xB0, 0x5A, 0xD8), SkinMedium, HairBlack, Hair::Bun, palette::Gold, Extra::Earrings },
    { Color::rgba8(0xDC, 0x4E, 0xB0), SkinDark, HairBrown, Hair::Short, Teal, Extra::Cap, Scarlet },
    { Color::rgba8(0x7F, 0x8F, 0xA6), SkinLight, HairAuburn, Hair::Curly, Navy, Extra::Glasses, Charcoal },
} };

// Black is given the colour's own alpha, so the blend moves the channels and leaves the opacity as
// it was.
Color darker(Color c, float amount) { return engine::lerp(c, Color { 0, 0, 0, c.a }, amount); }
Color lighter(Color c, float amount) { return engine::lerp(c, Color { 1, 1, 1, c.a }, amount); }

// Distance to an ellipse, from its implicit function and that function's slope: close to the
// edge, which is all a soft edge needs.
float ellipse(Vec2 p, Vec2 centre, Vec2 radii)
{
    // In these scaled coordinates the ellipse becomes a unit circle, so r below is 1 on the edge,
    // less inside and more outside.
    float ux = (p.x - centre.x) / radii.x, uy = (p.y - centre.y) / radii.y;
    float r = std::sqrt(ux * ux + uy * uy);
    // At the centre both r and the slope's numerator vanish, and the division would give no
    // number. The depth there is the smaller radius.
    if (r < 1e-4f)
        return -std::min(radii.x, radii.y);
    // How fast r grows per grid unit; dividing by it turns r - 1 back into a length. With radii 19
    // and 23, a point 24 to the right of the centre has r = 24/19 and slope 1/19, which gives 5,
    // just as far as it lies beyond the edge.
    float slope = std::sqrt(ux * ux / (radii.x * radii.x) + uy * uy / (radii.y * radii.y)) / r;
    return (r - 1) / slope;
}

float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    // The unsigned distance to the nearest side; the tests below only decide its sign.
    float d = std::min({ ArtCanvas::segment(p, a, b, 0), ArtCanvas::segment(p, b, c, 0), ArtCanvas::segment(p, c, a, 0) });
    auto side = [&](Vec2 from, Vec2 to) { return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x); };
    float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // Accepts corners listed in either direction, so mirrored triangles such as the two wings of
    // the bow need no reordering.
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

// Shapes are laid out on a 100 x 100 grid (y downward) and painted at the picture's size;
// every distance is measured on the grid and turned into pixels for its soft edge.
class Portrait {
public:
    Portrait() : art_(AvatarArt::PictureSize, AvatarArt::PictureSize) { }

    // Paints a shape given by its distance on the grid, inside the round frame only.
    template<typename Distance, typename Shade>
    void shape(Distance distance, Shade shade, float strength = 1)
    {
        art_.paint(
            [&](Vec2 p) {
                // The canvas hands over pixel positions, while shapes and shades expect grid
                // positions.
                Vec2 q = grid(p);
                // Scaling the distance back to pixels keeps the soft edge equally wide in pixels
                // whatever PictureSize is. The smaller coverage wins, so parts reaching past the
                // frame, like the shoulders that run down to y = 126, are cut off at the disc.
                return strength * std::min(ArtCanvas::fill(distance(q) * scale_), ArtCanvas::fill(frame(q) * scale_));
            },
            [&](Vec2 p) { return shade(grid(p)); });
    }
    // A plain colour selects this overload because it is more specialised than the generic shade;
    // it wraps the colour in a constant shade.
    template<typename Distance>
    void shape(Distance distance, Color colour, float strength = 1)
    {
        shape(distance, [colour](Vec2) { return colour; }, strength);
    }

    // Radius 49 leaves one grid unit, nearly two pixels, between the disc and the picture's
    // border, room for the soft edge.
    static float frame(Vec2 q) { return ArtCanvas::circle(q, { 50, 50 }, 49); }
    engine::PicturePtr picture() const { return art_.picture(); }

private:
    Vec2 grid(Vec2 p) const { return { p.x / scale_, p.y / scale_ }; }

    ArtCanvas art_;
    // Pixels per grid unit: 192 / 100 = 1.92, so pixel 96 is grid 50. The float divisor matters,
    // as whole-number division would give 1.
    float scale_ = AvatarArt::PictureSize / 100.0f;
};

// Has to run first: it fills the whole disc at full strength and would hide anything painted
// before it.
void paintBackground(Portrait& portrait, Color colour)
{
    // Lit from the upper left, with a ring of light a little inside the frame.
    portrait.shape(Portrait::frame, [&](Vec2 q) {
        // The disc runs from y = 1 to y = 99, so this goes from 0 at its top to 1 at its bottom.
        float down = std::clamp((q.y - 1) / 98, 0.0f, 1.0f);
        Color base = engine::lerp(lighter(colour, 0.18f), darker(colour, 0.22f), down);
        // Full at (32, 26) and faded to nothing 46 units away.
        float spot = 1 - ArtCanvas::smoothstep(0, 46, std::hypot(q.x - 32, q.y - 26));
        return engine::lerp(base, lighter(colour, 0.4f), 0.45f * spot);
    });
    // The absolute value of a distance turns a filled shape into its outline, and taking off 0.5
    // gives that line half its width: a band from radius 43.5 to 44.5. Collar, smile and glasses
    // use the same device.
    portrait.shape([](Vec2 q) { return std::abs(ArtCanvas::circle(q, { 50, 50 }, 44)) - 0.5f; }, Color::white(), 0.18f);
}

// The hair over the crown: a crescent between the top of the head and the line of the face.
float hairCap(Vec2 q)
{
    // The maximum with a negated distance cuts the second ellipse out of the first. On the middle
    // line this leaves hair from y = 47 - 24 = 23 to y = 60 - 22 = 38, starting 4 above the top of
    // the head.
    return std::max(ellipse(q, { 50, 47 }, { 21.5f, 24 }), -ellipse(q, { 50, 60 }, { 18.5f, 22 }));
}

// The part that must be painted before the shoulders and head so that they cover it. Styles with
// nothing behind return a distance so large that the coverage is zero.
float hairBehind(const Look& look, Vec2 q)
{
    switch (look.style) {
    case Hair::Long: return ArtCanvas::roundedBox(q, { 50, 58 }, { 25, 27 }, 18);
    case Hair::Bun: return ArtCanvas::circle(q, { 50, 20 }, 9.5f);
    case Hair::Curly: {
        // A ring of curls round the crown and down to the ears.
        float d = 1e9f;
        for (int k = 0; k <= 8; ++k) {
            // Since y grows downward, angles between Pi and 2 Pi lie above the centre. k = 0 lands
            // near (28.7, 51.7) by the left ear, k = 4 at (50, 23) on the crown, and k = 8 mirrors
            // the first. Neighbours sit about 10 apart, so discs of radius 7 overlap without gaps.
            float angle = engine::Pi * (0.92f + 1.16f * static_cast<float>(k) / 8);
            Vec2 at { 50 + 22 * std::cos(angle), 46 + 23 * std::sin(angle) };
            d = std::min(d, ArtCanvas::circle(q, at, 7));
        }
        return d;
    }
    default: return 1e9f;
    }
}

// The part painted after the face, so that it lies over the forehead. It also serves as the mask
// for the streak of shine.
float hairOver(const Look& look, Vec2 q)
{
    switch (look.style) {
    case Hair::Short: {
        // A side parting: the fringe sweeps down over one side of the forehead.
        float sweep = std::max(ellipse(q, { 56, 36 }, { 14, 6 }), q.x - 66);
        // The minimum joins the two shapes. The fringe's ellipse would reach x = 70 but is cut off
        // at 66.
        return std::min(hairCap(q), sweep);
    }
    case Hair::Long:
    case Hair::Bun:
    case Hair::Curly: return hairCap(q);
    case Hair::Spiky: {
        float d = hairCap(q);
        for (int k = 0; k < 5; ++k) {
            // Spikes stand at x = 34, 42, 50, 58 and 66. With bases 12 wide they overlap by 4,
            // which leaves no gaps at the roots.
            float x = 34 + 8 * static_cast<float>(k);
            // Tips lean outward and get lower towards the sides: the middle one ends at (50, 13),
            // the leftmost at (28.4, 16.5).
            float lean = (x - 50) * 0.35f;
            float tipY = 13 + std::abs(x - 50) * 0.22f;
            d = std::min(d, triangle(q, { x - 6, 33 }, { x + 6, 33 }, { x + lean, tipY }));
        }
        return d;
    }
    case Hair::Bald: {
        // A little hair above the ears.
        return std::min(ellipse(q, { 31.5f, 45 }, { 3, 7 }), ellipse(q, { 68.5f, 45 }, { 3, 7 }));
    }
    }
    return 1e9f;
}

// Spans x 31 to 69 and y 27 to 73. Ears, hair, beard and accessories are placed by hand against
// these numbers, so changing them means moving those too.
float head(Vec2 q) { return ellipse(q, { 50, 50 }, { 19, 23 }); }

// Paints from back to front: rear hair, shirt, neck, ears, head, features, front hair. Swapping
// steps changes what hides what.
void paintFigure(Portrait& portrait, const Look& look)
{
    const Color hair = look.hair;
    // No clamp is needed, as the rear hair lies between about y = 10 and y = 85, which keeps the
    // blend within 0 and 1.
    portrait.shape([&](Vec2 q) { return hairBehind(look, q); }, [&](Vec2 q) { return engine::lerp(hair, darker(hair, 0.3f), q.y / 90); });

    // Shoulders in the shirt's colour, with a V of skin at the neck.
    portrait.shape([](Vec2 q) { return ArtCanvas::roundedBox(q, { 50, 102 }, { 35, 24 }, 20); },
        [&](Vec2 q) { return engine::lerp(lighter(look.shirt, 0.12f), darker(look.shirt, 0.2f), std::clamp((q.x - 20) / 60, 0.0f, 1.0f)); });
    // The neck runs from y = 66 to 86. It is painted over the shirt, which starts at 78, and under
    // the head, which hides its upper end.
    portrait.shape([](Vec2 q) { return ArtCanvas::roundedBox(q, { 50, 76 }, { 7.5f, 10 }, 3); }, darker(look.skin, 0.14f));
    portrait.shape([](Vec2 q) { return triangle(q, { 42.5f, 78 }, { 57.5f, 78 }, { 50, 88 }); }, darker(look.skin, 0.08f));
    // The collar: the outline of a triangle slightly larger than the V of skin, so it frames the
    // skin.
    portrait.shape([](Vec2 q) { return std::abs(triangle(q, { 41.5f, 78 }, { 58.5f, 78 }, { 50, 89.5f })) - 0.7f; }, darker(look.shirt, 0.35f), 0.8f);

    // Ears, then the head, shaded away from the light.
    for (float x : { 31.0f, 69.0f })
        portrait.shape([x](Vec2 q) { return ArtCanvas::circle(q, { x, 52 }, 4.5f); }, darker(look.skin, 0.08f));
    portrait.shape(head, [&](Vec2 q) {
        // One half at the middle of the head, less towards the upper left and more towards the
        // lower right: (40, 40) gives about 0.16 and (60, 60) about 0.84.
        float shade = std::clamp(0.5f + (q.x - 50) / 50 + (q.y - 50) / 70, 0.0f, 1.0f);
        return engine::lerp(lighter(look.skin, 0.1f), darker(look.skin, 0.1f), shade);
    });

    // The face: brows, eyes with a glint, a nose, rosy cheeks and a smile.
    const Color ink = Color::rgba8(0x2A, 0x1A, 0x12);
    // A bald figure takes its brows from the skin tone instead of the hair colour.
    const Color brow = look.style == Hair::Bald ? darker(look.skin, 0.45f) : darker(hair, 0.2f);
    portrait.shape([](Vec2 q) { return std::min(ArtCanvas::segment(q, { 38.5f, 46 }, { 45.5f, 45 }, 1), ArtCanvas::segment(q, { 54.5f, 45 }, { 61.5f, 46 }, 1)); },
        brow);
    portrait.shape([](Vec2 q) { return std::min(ellipse(q, { 42.5f, 52 }, { 2.4f, 2.9f }), ellipse(q, { 57.5f, 52 }, { 2.4f, 2.9f })); }, ink);
    // Both glints are shifted the same way, up and to the right of the pupil, rather than
    // mirrored.
    portrait.shape([](Vec2 q) { return std::min(ArtCanvas::circle(q, { 43.3f, 51 }, 0.8f), ArtCanvas::circle(q, { 58.3f, 51 }, 0.8f)); },
        Color::white(), 0.9f);
    portrait.shape([](Vec2 q) { return ArtCanvas::segment(q, { 50.5f, 54 }, { 49.3f, 58 }, 0.8f); }, darker(look.skin, 0.3f), 0.6f);
    // Adding 1.5 to the distance shrinks each disc from radius 3.6 to 2.1.
    portrait.shape([](Vec2 q) { return std::min(ArtCanvas::circle(q, { 38.5f, 60 }, 3.6f), ArtCanvas::circle(q, { 61.5f, 60 }, 3.6f)) + 1.5f; },
        Color::rgba8(0xF0, 0x6A, 0x6A), 0.3f);
    // A bearded figure gets its mouth in paintExtra, since the beard would cover this one. The
    // smile is a ring of radius 7 kept only below y = 62.
    if (look.extra != Extra::Beard)
        portrait.shape([](Vec2 q) { return std::max(std::abs(ArtCanvas::circle(q, { 50, 58 }, 7)) - 0.95f, 62 - q.y); },
            Color::rgba8(0x9A, 0x32, 0x30));

    portrait.shape([&](Vec2 q) { return hairOver(look, q); },
        [&](Vec2 q) { return engine::lerp(lighter(hair, 0.12f), darker(hair, 0.15f), std::clamp((q.y - 22) / 30, 0.0f, 1.0f)); });
    // A streak of shine across the hair.
    if (look.style != Hair::Bald)
        portrait.shape(
            [&](Vec2 q) {
                float arc = std::max(std::abs(ArtCanvas::circle(q, { 50, 50 }, 21)) - 0.9f, q.x - 47);
                // The maximum keeps only what lies in all three shapes, so the shine cannot spill
                // from the hair onto skin or background.
                return std::max({ hairOver(look, q), arc, q.y - 38 });
            },
            Color::white(), 0.25f);
}

// Runs after paintFigure, because accessories lie over the finished face and hair.
void paintExtra(Portrait& portrait, const Look& look)
{
    const Color c = look.extraColour;
    switch (look.extra) {
    case Extra::None: return;
    case Extra::Glasses:
        // The faint lens tint goes first so that the rims cover its edge.
        portrait.shape([](Vec2 q) { return std::min(ArtCanvas::circle(q, { 42.5f, 52 }, 5.6f), ArtCanvas::circle(q, { 57.5f, 52 }, 5.6f)); },
            Color::white(), 0.2f);
        portrait.shape(
            [](Vec2 q) {
                float rims = std::min(std::abs(ArtCanvas::circle(q, { 42.5f, 52 }, 5.6f)), std::abs(ArtCanvas::circle(q, { 57.5f, 52 }, 5.6f))) - 0.85f;
                // The lenses' inner edges are at 48.1 and 51.9, so a bridge from 48 to 52 just
                // joins them; the arms likewise start at the outer edges, 36.9 and 63.1.
                float bridge = ArtCanvas::segment(q, { 48, 51 }, { 52, 51 }, 0.75f);
                float arms = std::min(ArtCanvas::segment(q, { 36.9f, 51 }, { 31.5f, 50 }, 0.75f), ArtCanvas::segment(q, { 63.1f, 51 }, { 68.5f, 50 }, 0.75f));
                return std::min({ rims, bridge, arms });
            },
            c);
        return;
    case Extra::Beard: {
        auto beard = [](Vec2 q) {
            // Slightly larger than the head, so the beard stands out 1.5 at the sides and 2.5
            // below the chin, and cut off above y = 56.5.
            float jaw = std::max(ellipse(q, { 50, 52 }, { 20.5f, 23.5f }), 56.5f - q.y);
            // Leaves an opening for the mouth, a little larger than the lips painted last.
            return std::max(jaw, -ellipse(q, { 50, 64 }, { 5.5f, 2.6f }));
        };
        portrait.shape(beard, [&](Vec2 q) { return engine::lerp(look.hair, darker(look.hair, 0.25f), (q.y - 56) / 20); });
        portrait.shape([](Vec2 q) { return std::min(ellipse(q, { 46, 60.5f }, { 4.8f, 1.9f }), ellipse(q, { 54, 60.5f }, { 4.8f, 1.9f })); },
            darker(look.hair, 0.1f));
        portrait.shape([](Vec2 q) { return ellipse(q, { 50, 64 }, { 3.8f, 1.5f }); }, Color::rgba8(0x9A, 0x32, 0x30));
        return;
    }
    case Extra::Bow:
        portrait.shape(
            [](Vec2 q) {
                // The wings meet at (66, 28), where the knot covers the joint. They span y 21 to
                // 35, the range the gradient below runs over.
                float wings = std::min(triangle(q, { 66, 28 }, { 75, 21 }, { 75, 35 }), triangle(q, { 66, 28 }, { 57, 21 }, { 57, 35 }));
                return std::min(wings, ArtCanvas::circle(q, { 66, 28 }, 2.6f));
            },
            [&](Vec2 q) { return engine::lerp(lighter(c, 0.15f), darker(c, 0.2f), (q.y - 21) / 14); });
        portrait.shape([](Vec2 q) { return ArtCanvas::circle(q, { 66, 28 }, 2.6f); }, darker(c, 0.25f));
        return;
    case Extra::Headband:
        // Each radius is 0.3 more than the hair cap's, so the band fully covers the hair it
        // crosses, from y = 31.6 to 36.4.
        portrait.shape([](Vec2 q) { return std::max(ellipse(q, { 50, 47 }, { 21.8f, 24.3f }), std::abs(q.y - 34) - 2.4f); }, c);
        return;
    case Extra::Cap:
        // The crown tops out at y = 21, just above the plain hair cap at 23. Spikes, curls and a
        // bun rise higher and would show above it, so a cap suits the flatter styles.
        portrait.shape([](Vec2 q) { return std::max(ellipse(q, { 50, 39 }, { 22.5f, 18 }), q.y - 38); },
            [&](Vec2 q) { return engine::lerp(lighter(c, 0.15f), darker(c, 0.15f), std::clamp((q.x - 28) / 44, 0.0f, 1.0f)); });
        portrait.shape([](Vec2 q) { return ArtCanvas::roundedBox(q, { 57, 38.5f }, { 21, 2.6f }, 2.6f); }, darker(c, 0.3f));
        portrait.shape([](Vec2 q) { return ArtCanvas::circle(q, { 50, 21.5f }, 2); }, lighter(c, 0.3f));
        return;
    case Extra::Earrings:
        // Hung just below the ears, whose discs end at y = 56.5.
        portrait.shape([](Vec2 q) { return std::min(ArtCanvas::circle(q, { 30.5f, 59 }, 2.1f), ArtCanvas::circle(q, { 69.5f, 59 }, 2.1f)); },
            [&](Vec2 q) { return engine::lerp(palette::GoldLight, palette::GoldDark, std::clamp((q.y - 57) / 4, 0.0f, 1.0f)); });
        return;
    }
}

} // namespace

// Does no range check; 0 gives the same path as EmptySeat.
std::string AvatarArt::pathOf(int number)
{
    return std::string(Folder) + "/" + std::to_string(number);
}

void AvatarArt::registerWith(engine::Resources& resources)
{
    // A marker picture says that this resources object has the avatars already. It stays out
    // of the avatars' folder, which the avatar picker lists.
    constexpr std::string_view Marker = "AvatarArt/Registered";
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    resources.registerPicture(EmptySeat, [] { return emptySeat(); });
    // Starts at 1 because 0 is the empty seat registered above. The number is captured by value,
    // as a generator can run long after the loop has ended.
    for (int number = 1; number <= AvatarCount; ++number)
        resources.registerPicture(pathOf(number), [number] { return portrait(number); });
}

engine::PicturePtr AvatarArt::portrait(int number)
{
    if (number < 1 || number > AvatarCount)
        return emptySeat();
    // Numbers start at 1 and rows at 0, so 12 reads Looks[11]; the check above keeps the index in
    // range. When AvatarCount grows, add a row as well: a missing one still compiles and yields a
    // default Look.
    const Look& look = Looks[static_cast<std::size_t>(number - 1)];
    Portrait portrait;
    paintBackground(portrait, look.background);
    paintFigure(portrait, look);
    paintExtra(portrait, look);
    return portrait.picture();
}

engine::PicturePtr AvatarArt::emptySeat()
{
    // A quiet silhouette on dark felt: the seat is free.
    Portrait portrait;
    portrait.shape(Portrait::frame, [](Vec2 q) {
        float down = std::clamp((q.y - 1) / 98, 0.0f, 1.0f);
        return engine::lerp(Color::rgba8(0x1E, 0x46, 0x34), Color::rgba8(0x0A, 0x22, 0x17), down);
    });
    // The head ends at y = 57 and the shoulders begin at 64, which leaves a gap of felt between
    // them; the frame cuts the shoulders off below.
    auto figure = [](Vec2 q) {
        float headShape = ArtCanvas::circle(q, { 50, 41 }, 16);
        float shoulders = ArtCanvas::roundedBox(q, { 50, 92 }, { 32, 28 }, 24);
        return std::min(headShape, shoulders);
    };
    // Painted at 0.55 strength, so the felt shows through and the gold stays muted.
    portrait.shape(figure, [](Vec2 q) { return engine::lerp(palette::Gold, palette::GoldDark, std::clamp((q.y - 25) / 70, 0.0f, 1.0f)); }, 0.55f);
    return portrait.picture();
}

} // namespace punto
