/*
 * Builds the daily reward dialog on a given root and returns the parts its behaviour needs. The
 * generated art is registered first, because the parts then refer to it by path; the panel goes on
 * the root next, and the crown, framed picture, value and buttons are placed from its centre, with
 * y up. The gold frame gets a painter registered under its path only when the resources do not
 * know that path yet.
 */
#include "client/layout/RewardsLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/ChipArt.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace punto::layout {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 DialogSize { 1100, 860 };
constexpr float FrameSize = 360;
constexpr float PictureSize = 300;

// A dark rounded square with a double gold edge and a soft glow inside: the picture's frame.
std::string framePath()
{
    auto& resources = engine::Resources::instance();
    std::string path = "Rewards/Frame";
    if (!resources.exists(path))
        resources.registerPicture(path, [] {
            const int size = static_cast<int>(FrameSize);
            ArtCanvas art(size, size);
            const Vec2 centre { size * 0.5f, size * 0.5f };
            const Vec2 half { size * 0.5f - 3, size * 0.5f - 3 };
            art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, 34)); },
                [&](Vec2 p) {
                    const float dx = (p.x - centre.x) / (size * 0.5f);
                    const float dy = (p.y - centre.y) / (size * 0.5f);
                    // The glow is 1 at the centre and falls with the square of the distance,
                    // reaching 0 at the middle of each side: halfway out it is 1 - 0.25 = 0.75.
                    // Towards the corners the sum passes 1, and the clamp stops the blend from
                    // going beyond the dark colour.
                    const float glow = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
                    const engine::Color dark = engine::Color::rgba8(0x04, 0x1E, 0x13);
                    const engine::Color lit = engine::Color::rgba8(0x2A, 0x6E, 0x4A);
                    return engine::Color { engine::lerp(dark.r, lit.r, glow), engine::lerp(dark.g, lit.g, glow),
                        engine::lerp(dark.b, lit.b, glow), 1 };
                });
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, 34), 5); },
                [](Vec2) { return palette::Gold; });
            // The second edge lies 12 pixels inside the first, with its corner radius cut from 34
            // to 24 to suit the smaller box.
            const Vec2 inner { half.x - 12, half.y - 12 };
            art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, inner, 24), 1.5f); },
                [](Vec2) { return palette::GoldLight; });
            return art.picture();
        });
    return path;
}

} // namespace

RewardsLayoutRefs buildRewards(Node& root)
{
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    ChipArt::registerWith(resources);
    panelRoot(root, DialogSize);

    RewardsLayoutRefs refs;
    crown(root, DialogSize, phraseOr("RewardsTitle", "DAILY REWARD"), CompactCrown);

    auto& frame = picture(root, "Frame", framePath(), { FrameSize, FrameSize }, { 0, 50 });
    refs.imageReward = picture(frame.node(), "ImageReward", ChipArt::pathOf(1'000), { PictureSize, PictureSize });

    // Starts empty. The frame spans y 230 to -130 and this line -156 to -220, which leaves 26
    // between them.
    refs.rewardValue = label(root, "RewardValue", "", { DialogSize.x - 200, 64 }, { 0, -188 },
        textStyle(48, palette::GoldLight, engine::FontStyle::Bold));
    refs.claimButton = pillButton(root, "Claim", phraseOr("RewardsClaim", "CLAIM"), { 0, -DialogSize.y * 0.5f + Margin + 84 },
        ButtonLook::Gold);
    refs.closeButton = cornerCloseButton(root, DialogSize);
    return refs;
}

} // namespace punto::layout
