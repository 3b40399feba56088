#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace punto {

// One bet area of the live table: a piece of a ring around a point far above the canvas, so
// the areas lie in the curved bands of a classic baccarat layout, the dealer's side at the
// top. Angles are in degrees from straight down, growing to the right.
struct AreaShape {
    std::string_view name;
    float innerRadius;
    float outerRadius;
    float fromDegrees;
    float toDegrees;

    // The point, in canvas units, that every band curves around.
    static constexpr engine::Vec2 BandCentre { 0, 2600 };
    // Space left around the shape in its pictures, for the glows that spread past the edge.
    static constexpr float Pad = 16;
    static constexpr float CornerRadius = 18;

    float middleRadius() const { return (innerRadius + outerRadius) * 0.5f; }
    float middleDegrees() const { return (fromDegrees + toDegrees) * 0.5f; }
    // A point of the ring on the canvas.
    engine::Vec2 canvasPoint(float radius, float degrees) const;
    // The centre of the area's rectangle (shape and pad) on the canvas, and its size.
    engine::Vec2 centre() const;
    engine::Vec2 size() const;
    // The same ring point in the area node's own space (origin at centre(), y up).
    engine::Vec2 localPoint(float radius, float degrees) const { return canvasPoint(radius, degrees) - centre(); }
    // Signed distance in canvas units from a point of the node's space to the shape's edge
    // (negative inside); the corners are rounded by CornerRadius.
    float distance(engine::Vec2 local) const { return distanceAt(local + centre()); }
    // The same from a point of the canvas: the pictures' painters call it for every pixel, so
    // it does not work out the centre again.
    float distanceAt(engine::Vec2 canvasPoint) const;
    // The shape's outline in the node's space, corners in order, for its hit shape.
    std::vector<engine::Vec2> outline(int stepsPerArc = 24) const;
};

// The pictures of the live table beyond cards and chips, generated in code and registered
// under these paths (a picture file of the same path replaces one without a code change).
// Each is made at the size it is laid out with, one pixel a canvas unit, except the felt,
// which is drawn at half size and stretched: its texture is soft anyway.
struct TableArt {
    enum AreaIndex { PlayerPair, Player, Tie, Banker, BankerPair, AreaCount };
    // In BetOn order: 0 PLAYERPAIR, 1 PLAYER, 2 TIE, 3 BANKER, 4 BANKERPAIR.
    static const std::array<AreaShape, AreaCount>& areas();

    static constexpr std::string_view Felt = "Table/Felt";
    // The looks of a bet area; the path of one area's picture is look + "/" + area name.
    enum class AreaLook { Plain, InnerGlow, Blink, Lit };
    static std::string areaPath(AreaLook look, std::string_view areaName);

    static constexpr std::string_view AmountBox = "Table/AmountBox";
    static constexpr std::string_view PlayerCardPanel = "Table/PlayerCardPanel";
    static constexpr std::string_view BankerCardPanel = "Table/BankerCardPanel";
    static constexpr std::string_view CardGlow = "Table/CardGlow";
    static constexpr std::string_view CardFrame = "Table/CardFrame";
    static constexpr std::string_view WinRibbon = "Table/WinRibbon";
    static constexpr std::string_view NaturalRibbon = "Table/NaturalRibbon";
    static constexpr std::string_view Rays = "Table/Rays";
    static constexpr std::string_view TieBadge = "Table/TieBadge";
    static constexpr std::string_view PairBadge = "Table/PairBadge";
    static constexpr std::string_view ScoreBadge = "Table/ScoreBadge";
    static constexpr std::string_view Burst = "Table/Burst";
    static constexpr std::string_view SeatPanel = "Table/SeatPanel";
    static constexpr std::string_view AvatarRing = "Table/AvatarRing";
    static constexpr std::string_view EmptySeat = "Table/EmptySeat";
    static constexpr std::string_view WagerBox = "Table/WagerBox";
    static constexpr std::string_view WinBox = "Table/WinBox";
    static constexpr std::string_view BetMark = "Table/BetMark";
    static constexpr std::string_view Sparkle = "Table/Sparkle";
    static constexpr std::string_view TimerBack = "Table/TimerBack";
    static constexpr std::string_view TimerRing = "Table/TimerRing";
    static constexpr std::string_view TimerFlash = "Table/TimerFlash";
    static constexpr std::string_view Shoe = "Table/Shoe";
    static constexpr std::string_view ActionButton = "Table/ActionButton";
    static constexpr std::string_view ChipMark = "Table/ChipMark";
    static constexpr std::string_view InfoPlate = "Table/InfoPlate";

    static constexpr engine::Vec2 FeltPictureSize { 1170, 540 };
    static constexpr engine::Vec2 AmountBoxSize { 236, 50 };
    static constexpr engine::Vec2 CardSlotSize { 150, 210 };
    static constexpr engine::Vec2 CardPanelSize { 640, 310 };
    static constexpr engine::Vec2 CardGlowSize { 210, 270 };
    static constexpr engine::Vec2 CardFrameSize { 162, 222 };
    static constexpr engine::Vec2 RibbonSize { 220, 58 };
    static constexpr float RaysSize = 320;
    static constexpr float BadgeSize = 130;
    static constexpr float ScoreBadgeSize = 88;
    static constexpr float BurstSize = 48;
    static constexpr engine::Vec2 SeatPanelSize { 260, 160 };
    // Where the avatar sits in a seat panel (panel space, y up) and the radius of its hole.
    static constexpr engine::Vec2 AvatarCentre { -72, 16 };
    static constexpr float AvatarRadius = 46;
    static constexpr float AvatarRingSize = 108;
    static constexpr engine::Vec2 WagerBoxSize { 156, 42 };
    static constexpr engine::Vec2 WinBoxSize { 140, 46 };
    static constexpr engine::Vec2 BetMarkSize { 40, 26 };
    static constexpr float SparkleSize = 44;
    static constexpr float TimerBackSize = 180;
    static constexpr float TimerRingSize = 212;
    static constexpr float TimerFlashSize = 64;
    static constexpr engine::Vec2 ShoeSize { 240, 128 };
    static constexpr engine::Vec2 ActionButtonSize { 170, 88 };
    static constexpr float ChipMarkSize = 142;
    static constexpr engine::Vec2 InfoPlateSize { 340, 100 };

    // Registers every picture above (once per resources object; later calls do nothing).
    // Each is drawn when it is first asked for.
    static void registerWith(engine::Resources& resources);

    static engine::PicturePtr felt();
    static engine::PicturePtr area(const AreaShape& shape, AreaLook look);
    enum class Side { Player, Banker };
    static engine::PicturePtr cardPanel(Side side);
    static engine::PicturePtr seatPanel();
    static engine::PicturePtr avatarRing();
    static engine::PicturePtr timerRing();
};

} // namespace punto
