/*
 * Draws the dialog framework's panels, buttons, loader rings, toast and divider from distance
 * formulas, and registers a generator for each under its path. Every generator works the same way:
 * it makes an ArtCanvas, paints layers from back to front and returns the finished picture. A
 * layer is a pair of functions, one for how strongly a point is covered and one for its colour.
 * Shapes are given as distances from their outline, negative inside, so growing, shrinking or
 * joining them is plain arithmetic. The order of the paint calls matters, since later layers cover
 * earlier ones.
 */
#include "client/layout/FrameworkArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <cmath>
#include <memory>

namespace punto {

namespace {

using engine::Color;
using engine::Vec2;

// Polished gold: bright at the top, a darker band below the middle, warm at the bottom.
Color metalGold(float t)
{
    // Neighbouring bands share their end colour, so no seam shows: t = 0.45 is Gold from either
    // side and t = 0.7 is GoldDark. Each division rescales its band to 0..1; a changed limit must
    // change in both places.
    if (t < 0.45f)
        return engine::lerp(palette::GoldLight, palette::Gold, t / 0.45f);
    if (t < 0.7f)
        return engine::lerp(palette::Gold, palette::GoldDark, (t - 0.45f) / 0.25f);
    return engine::lerp(palette::GoldDark, palette::Gold, (t - 0.7f) / 0.3f);
}

} // namespace

void FrameworkArt::registerWith(engine::Resources& resources)
{
    // A marker picture says that this resources object has the pictures already.
    constexpr std::string_view Marker = "Framework/Registered";
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    // Sizes are cut to whole pixels and captured by value, so the stored generators do not refer
    // to locals of this call.
    auto size = [](Vec2 s) { return std::pair { static_cast<int>(s.x), static_cast<int>(s.y) }; };
    auto addPanel = [&](std::string_view path, Vec2 s) {
        resources.registerPicture(path, [wh = size(s)] { return panel(wh.first, wh.second); });
    };
    addPanel(ConfirmPanel, ConfirmPanelSize);
    addPanel(MessagePanel, MessagePanelSize);
    addPanel(LoaderPanel, LoaderPanelSize);
    addPanel(BasicPanel, BasicPanelSize);
    resources.registerPicture(ToastPill, [wh = size(ToastSize)] { return toast(wh.first, wh.second); });
    resources.registerPicture(GoldButton, [wh = size(ButtonSize)] { return button(wh.first, wh.second, ButtonStyle::Gold); });
    resources.registerPicture(BurgundyButton, [wh = size(ButtonSize)] { return button(wh.first, wh.second, ButtonStyle::Burgundy); });
    resources.registerPicture(CloseButton, [] { return closeButton(static_cast<int>(CloseButtonSize.x)); });
    resources.registerPicture(Divider, [wh = size(DividerSize)] { return divider(wh.first, wh.second); });
    // The loader turns its outer and inner rings forward (counter-clockwise, a positive angle
    // about the view axis) and its middle ring the other way.
    resources.registerPicture(OuterRing, [] { return ring(static_cast<int>(OuterRingSize), 16, palette::Gold, Spin::CounterClockwise); });
    resources.registerPicture(MiddleRing, [] { return ring(static_cast<int>(MiddleRingSize), 12, palette::GoldLight, Spin::Clockwise); });
    resources.registerPicture(InnerRing, [] { return ring(static_cast<int>(InnerRingSize), 10, palette::Gold, Spin::CounterClockwise); });
}

// Takes the size of the whole picture, so the visible panel is ShadowMargin smaller on each side:
// 1100 by 600 leaves a frame of 1044 by 544. Width and height must therefore be well above twice
// the margin. The seam is painted last because it has to cover the join of frame and felt.
engine::PicturePtr FrameworkArt::panel(int width, int height)
{
    ArtCanvas art(width, height);
    const float m = ShadowMargin;
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - m, height * 0.5f - m };
    const float radius = 44;
    const float inner = 9; // the gold frame's width
    const float top = m, span = height - 2 * m;
    auto down = [&](Vec2 p) { return std::clamp((p.y - top) / span, 0.0f, 1.0f); };

    // A soft shadow, a little lower than the panel, as if it floated over the table.
    Vec2 shadowCentre { centre.x, centre.y + 8 };
    art.paint(
        [&](Vec2 p) {
            float d = ArtCanvas::roundedBox(p, shadowCentre, half, radius);
            // Full strength lasts until 6 units inside the shadow's outline and fades to nothing
            // 24 units outside it, which fits the 28 units of margin at the sides.
            return 0.55f * (1 - ArtCanvas::smoothstep(-6, m - 4, d));
        },
        [](Vec2) { return Color::black(); });
    // The gold frame.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
        [&](Vec2 p) { return metalGold(down(p)); });
    // The felt inside, lit from above.
    Vec2 innerHalf { half.x - inner, half.y - inner };
    // The radius shrinks by as much as the box, 44 - 9 = 35, which keeps the corners concentric
    // and the frame equally wide around the bends. The thin line below does the same with another
    // 10.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, innerHalf, radius - inner)); },
        [&](Vec2 p) {
            Color base = engine::lerp(palette::PanelTop, palette::PanelBottom, down(p));
            float dx = (p.x - centre.x) / half.x;
            float dy = (p.y - top) / span;
            // The light is strongest at the top centre, where both offsets are 0 and the mix is
            // 0.18. Straight down the middle it ends where 2.2 * dy * dy reaches 1, about 67
            // percent of the way.
            float glow = std::max(0.0f, 1 - std::sqrt(dx * dx * 0.6f + dy * dy * 2.2f)) * 0.18f;
            return engine::lerp(base, palette::FeltLight, glow);
        });
    // A thin gold line inside the frame, the double border of a card table.
    Vec2 lineHalf { innerHalf.x - 10, innerHalf.y - 10 };
    art.paint([&](Vec2 p) { return 0.55f * ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, lineHalf, radius - inner - 10), 2); },
        [](Vec2) { return palette::Gold; });
    // A dark seam between the frame and the felt.
    art.paint([&](Vec2 p) { return 0.6f * ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, innerHalf, radius - inner), 2); },
        [](Vec2) { return palette::BurgundyDark; });
    return art.picture();
}

// The two styles swap their contrast: a gold face gets a dark rim, a burgundy face a gold one.
// Radius equals half the height, which makes the ends half circles; a button should be wider than
// high. The 5 units kept free above and below hold the shadow, which sits 4 lower.
engine::PicturePtr FrameworkArt::button(int width, int height, ButtonStyle style)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 3, height * 0.5f - 5 };
    const float radius = half.y;
    auto down = [&](Vec2 p) { return std::clamp((p.y - (centre.y - half.y)) / (2 * half.y), 0.0f, 1.0f); };

    // Drop shadow under the button.
    art.paint([&](Vec2 p) { return 0.45f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { centre.x, centre.y + 4 }, half, radius)); },
        [](Vec2) { return Color::black(); });
    // Rim.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
        [&](Vec2 p) { return style == ButtonStyle::Gold ? engine::lerp(palette::GoldDark, palette::Ink, down(p) * 0.5f)
                                                         : metalGold(down(p)); });
    // Face.
    Vec2 face { half.x - 5, half.y - 5 };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, face, radius - 5)); },
        [&](Vec2 p) {
            float t = down(p);
            return style == ButtonStyle::Gold ? metalGold(t) : engine::lerp(palette::Burgundy, palette::BurgundyDark, t);
        });
    // Gloss over the upper half.
    Vec2 glossCentre { centre.x, centre.y - face.y * 0.45f };
    // For the 340 by 110 button the face is 45 high from its middle and the gloss 18.9, centred
    // 20.25 above the middle. It thus runs from about 1.4 to 39.2 above the middle and stays in
    // the upper half.
    Vec2 glossHalf { face.x - radius * 0.5f, face.y * 0.42f };
    art.paint([&](Vec2 p) { return 0.28f * ArtCanvas::fill(ArtCanvas::roundedBox(p, glossCentre, glossHalf, glossHalf.y)); },
        [](Vec2) { return Color::white(); });
    return art.picture();
}

engine::PicturePtr FrameworkArt::closeButton(int size)
{
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    // The 4 units of margin leave room for the shadow, which has the same radius but lies 3 lower.
    const float r = size * 0.5f - 4;
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(ArtCanvas::circle(p, { c.x, c.y + 3 }, r)); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r)); },
        [&](Vec2 p) { return metalGold(std::clamp((p.y - (c.y - r)) / (2 * r), 0.0f, 1.0f)); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, c, r - 6)); },
        [&](Vec2 p) { return engine::lerp(palette::Burgundy, palette::BurgundyDark, std::clamp((p.y - c.y + r) / (2 * r), 0.0f, 1.0f)); });
    const float arm = r * 0.42f;
    art.paint(
        [&](Vec2 p) {
            float a = ArtCanvas::segment(p, { c.x - arm, c.y - arm }, { c.x + arm, c.y + arm }, 5);
            float b = ArtCanvas::segment(p, { c.x - arm, c.y + arm }, { c.x + arm, c.y - arm }, 5);
            // The smaller of two distances is the distance to both strokes joined, so the cross is
            // painted once and its crossing gets no extra edge.
            return ArtCanvas::fill(std::min(a, b));
        },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

engine::PicturePtr FrameworkArt::ring(int size, float thickness, engine::Color colour, Spin spin)
{
    ArtCanvas art(size, size);
    const Vec2 c { size * 0.5f, size * 0.5f };
    // The radius runs along the middle of the stroke. With size 260 and thickness 16 it is 120, so
    // the stroke ends at 128, and the wider head, 9.92 in radius, still ends at 129.92, just
    // inside the picture.
    const float radius = size * 0.5f - thickness * 0.5f - 2;
    const float arc = 0.75f;
    // A faint full track under the arc.
    art.paint([&](Vec2 p) { return 0.18f * ArtCanvas::fill(std::abs(ArtCanvas::circle(p, c, radius)) - thickness * 0.5f); },
        [&](Vec2) { return colour; });
    // The arc runs clockwise from its tail at twelve o'clock to its head; mirrored, it runs
    // counter-clockwise, so the head is always the end that leads.
    const bool mirrored = spin == Spin::CounterClockwise;
    art.paint(
        [&](Vec2 p) {
            // Flipping the point about the vertical centre line mirrors the arc without a second
            // formula; t still counts from the tail to the head.
            float t = ArtCanvas::turn(mirrored ? Vec2 { 2 * c.x - p.x, p.y } : p, c);
            if (t > arc)
                return 0.0f;
            // The head (at t = arc) is solid; the tail fades towards t = 0.
            float strength = 0.15f + 0.85f * (t / arc);
            return strength * ArtCanvas::fill(std::abs(ArtCanvas::circle(p, c, radius)) - thickness * 0.5f);
        },
        [&](Vec2) { return colour; });
    // A round bright head.
    float headAngle = arc * 2 * engine::Pi;
    // Three quarters of a turn is 270 degrees, where the sine is -1 and the cosine 0. The
    // clockwise head therefore sits at nine o'clock and the mirrored one at three o'clock. The
    // sign must follow the same flag as the arc, or the head leaves its end.
    Vec2 head { c.x + (mirrored ? -1.0f : 1.0f) * std::sin(headAngle) * radius, c.y - std::cos(headAngle) * radius };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, head, thickness * 0.62f)); },
        [](Vec2) { return palette::Ivory; });
    return art.picture();
}

engine::PicturePtr FrameworkArt::toast(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 4, height * 0.5f - 4 };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, half.y)); },
        [](Vec2) { return palette::ToastFill; });
    art.paint([&](Vec2 p) { return 0.9f * ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, half.y), 3); },
        [](Vec2) { return palette::Gold; });
    return art.picture();
}

engine::PicturePtr FrameworkArt::divider(int width, int height)
{
    // A gold rule that fades at both ends, with a small diamond in the middle.
    ArtCanvas art(width, height);
    const Vec2 c { width * 0.5f, height * 0.5f };
    art.paint(
        [&](Vec2 p) {
            // Runs from 0 in the middle to 1 at either end. On a width of 760 the rule is solid
            // for 114 units each way and then fades out.
            float fromCentre = std::abs(p.x - c.x) / (width * 0.5f);
            return (1 - ArtCanvas::smoothstep(0.3f, 1.0f, fromCentre)) * ArtCanvas::fill(std::abs(p.y - c.y) - 1.2f);
        },
        [](Vec2) { return palette::Gold; });
    art.paint(
        [&](Vec2 p) {
            // The sum of both offsets describes a diamond, and 0.7071 (one over the root of two)
            // turns it into a true distance from its slanted sides. At height 14 the tips reach
            // about 5.9 from the centre, inside the 7 available.
            float d = (std::abs(p.x - c.x) + std::abs(p.y - c.y)) * 0.7071f - height * 0.3f;
            return ArtCanvas::fill(d);
        },
        [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

} // namespace punto
