/*
 * Paints the table felt and two blank playing cards in code and offers them to the picture store
 * under fixed names. Each painter opens a canvas of the asked size, lays layers on it from back to
 * front, each a coverage function with a colour function, and returns the finished picture.
 * Registration hands the store functions that call these painters, so a layout only has to
 * register and then name the picture it wants.
 */
#include "client/layout/ShowcaseArt.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"

#include <cmath>
#include <memory>

namespace punto {

using engine::Color;
using engine::Vec2;

void ShowcaseArt::registerWith(engine::Resources& resources)
{
    // A marker picture says that this resources object has the pictures already.
    constexpr std::string_view Marker = "Showcase/Registered";
    // Several layouts call this before they use a picture, so a repeated call must change nothing:
    // the marker found here ends it.
    if (resources.exists(Marker))
        return;
    resources.registerPicture(Marker, [] { return std::make_shared<engine::Picture>(1, 1); });
    resources.registerPicture(Felt, [] { return felt(static_cast<int>(FeltPictureSize.x), static_cast<int>(FeltPictureSize.y)); });
    resources.registerPicture(CardFace, [] { return cardFace(static_cast<int>(CardSize.x), static_cast<int>(CardSize.y)); });
    resources.registerPicture(CardBack, [] { return cardBack(static_cast<int>(CardSize.x), static_cast<int>(CardSize.y)); });
}

engine::PicturePtr ShowcaseArt::felt(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.55f };
    // Lit from above the middle of the table, darker towards the edges.
    art.paint([](Vec2) { return 1.0f; },
        [&](Vec2 p) {
            // Distances are scaled to an ellipse wider than the picture. At 1170 by 540 the centre
            // is (585, 297); the left edge at that height gives 585 / 725.4 = 0.81, squared 0.65,
            // so it is 65% dark, while the corners pass 1 and are clamped.
            float dx = (p.x - centre.x) / (width * 0.62f);
            float dy = (p.y - centre.y) / (height * 0.75f);
            float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // A faint weave so the felt does not look like flat paint.
            float weave = ((static_cast<int>(p.x) + static_cast<int>(p.y)) % 4 == 0) ? 0.012f : 0.0f;
            Color c = engine::lerp(palette::FeltLight, palette::FeltDark, d * d);
            return Color { c.r + weave, c.g + weave, c.b + weave, 1 };
        });
    // A gold line marking the table's edge, as printed on a baccarat layout.
    const Vec2 half { width * 0.44f, height * 0.40f };
    art.paint(
        [&](Vec2 p) {
            float nx = (p.x - centre.x) / half.x;
            float ny = (p.y - centre.y) / half.y;
            float r = std::sqrt(nx * nx + ny * ny);
            // Scaling by the shorter half axis gives pixels only along that axis. At the left and
            // right ends the line comes out about 2.4 times as wide.
            float distance = (r - 1) * std::min(half.x, half.y);
            return 0.45f * ArtCanvas::fill(std::abs(distance) - 1.2f);
        },
        [](Vec2) { return palette::Gold; });
    return art.picture();
}

engine::PicturePtr ShowcaseArt::cardFace(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    // The 6 pixel margin holds the shadow, which is shifted by 3 and 5: on a 230 by 322 card it
    // ends at 227 and 321.
    const Vec2 half { width * 0.5f - 6, height * 0.5f - 6 };
    art.paint([&](Vec2 p) { return 0.45f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { centre.x + 3, centre.y + 5 }, half, 18)); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, 18)); },
        [](Vec2) { return palette::Ivory; });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, { half.x - 10, half.y - 10 }, 12), 2); },
        [](Vec2) { return palette::Gold; });
    return art.picture();
}

engine::PicturePtr ShowcaseArt::cardBack(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 6, height * 0.5f - 6 };
    art.paint([&](Vec2 p) { return 0.45f * ArtCanvas::fill(ArtCanvas::roundedBox(p, { centre.x + 3, centre.y + 5 }, half, 18)); },
        [](Vec2) { return Color::black(); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, 18)); },
        [](Vec2) { return palette::Ivory; });
    const Vec2 inner { half.x - 14, half.y - 14 };
    // The shading runs exactly over the inner panel: its half height is 20 less than half the
    // picture, so it starts at y = 20 and ends 20 above the bottom.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, inner, 10)); },
        [&](Vec2 p) { return engine::lerp(palette::Burgundy, palette::BurgundyDark, (p.y - 20) / (height - 40.0f)); });
    // A lattice of diagonal gold lines, clipped to the inner panel.
    art.paint(
        [&](Vec2 p) {
            if (ArtCanvas::roundedBox(p, centre, { inner.x - 6, inner.y - 6 }, 6) > 0)
                return 0.0f;
            const float step = 26;
            float a = std::fmod(p.x + p.y, step);
            // fmod keeps the sign of its first argument and x - y is negative below the diagonal;
            // adding whole steps makes it positive without changing the remainder.
            float b = std::fmod(p.x - p.y + 1000 * step, step);
            float d = std::min(std::min(a, step - a), std::min(b, step - b));
            return 0.7f * ArtCanvas::fill(d - 1.0f);
        },
        [](Vec2) { return palette::Gold; });
    // The disc is painted after the lattice so that it covers the lines crossing in the middle.
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::circle(p, centre, 34)); }, [](Vec2) { return palette::BurgundyDark; });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::circle(p, centre, 34), 4); }, [](Vec2) { return palette::GoldLight; });
    return art.picture();
}

} // namespace punto
