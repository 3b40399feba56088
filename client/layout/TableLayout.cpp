/*
 * Builds the node tree of the card table and hands back references to the parts that change during
 * play. buildTable registers the art, sizes the table to the canvas, then adds the parts from back
 * to front, with helpers that fill or return fields of TableLayoutRefs. The card panels, the
 * flying card and the flying chip come from free functions that double as templates, so fresh
 * copies can be made after the table is built. Many parts are built inactive, some at scale zero
 * as well, for the table to bring up later. Node names and child order matter, since parts are
 * looked up by them.
 */
#include "client/layout/TableLayout.h"

#include "client/layout/CardArt.h"
#include "client/layout/ChipArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/TableArt.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace punto::layout {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Where the parts stand on the canvas (origin at its centre, y up). The areas lie in the
// middle band; the card panels above them, either side of the timer, with the shoe at the top;
// three seats down each side and the user's own seat at the bottom left, by the chip tray.
namespace Places {
// The Banker's points mirror the Player's about x = 0, so a change on one side needs the same
// change on the other. The reveal points are canvas positions, not offsets within a card panel:
// buildTable puts them under a node at the origin.
constexpr Vec2 PlayerPanel { -470, 306 };
constexpr Vec2 BankerPanel { 470, 306 };
constexpr Vec2 PlayerReveal { -330, 40 };
constexpr Vec2 BankerReveal { 330, 40 };
constexpr Vec2 PlayerThirdReveal { -150, 30 };
constexpr Vec2 BankerThirdReveal { 150, 30 };
constexpr Vec2 PlayerScore { -200, 428 };
constexpr Vec2 BankerScore { 200, 428 };
constexpr Vec2 Timer { 0, 282 };
constexpr Vec2 Deck { 0, 466 };
constexpr Vec2 Info { -965, 472 };
// Shared by the chip selector and the action buttons. The chips are centred on ChipsX, with the
// outer ones at canvas x -580 and -20, while ButtonsX is the centre of the first button, so the
// four stand at 330, 510, 690 and 870.
constexpr float BottomRow = -455;
constexpr float ChipsX = -300;
constexpr float ChipSpacing = 140;
constexpr float ButtonsX = 330;
constexpr float ButtonSpacing = 180;
// Local seat order: the user, then up the left side, then down the right side.
constexpr std::array<Vec2, SeatCount> Seats { {
    { -960, -438 },
    { -1010, -130 },
    { -1010, 82 },
    { -1010, 294 },
    { 1010, 294 },
    { 1010, 82 },
    { 1010, -130 },
} };
} // namespace Places

// Slots, covers and the flying card share this size, so a card that lands on its slot covers it
// exactly.
constexpr Vec2 CardSize = TableArt::CardSlotSize;
constexpr float ChipButtonSize = 124;
constexpr Color LabelBlack = Color::black();
constexpr Color MarkGray { 0.5f, 0.5f, 0.5f, 1 };
constexpr Color AmountBoxRest = Color::rgba8(0, 0, 0, 134);
constexpr Color PlayerBlue = Color::rgba8(109, 164, 255);
constexpr Color ChipLabelBrown = Color::rgba8(99, 66, 0);



// Bold and centred unless told otherwise, so callers spell out only what differs. Fields not set
// here keep the defaults of TextStyle.
TextStyle style(int size, Color colour, engine::FontStyle weight = engine::FontStyle::Bold,
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter)
{
    TextStyle s;
    s.size = size;
    s.colour = colour;
    s.style = weight;
    s.alignment = alignment;
    return s;
}

// The outline is a component of the text's own node, so hiding the node hides both. The default
// distance goes 2 to the right and 2 down, since y runs up.
void outline(engine::Text& text, Color colour, Vec2 distance = { 2, -2 })
{
    auto& line = text.node().addComponent<engine::Outline>();
    line.effectColor = colour;
    line.effectDistance = distance;
}

// --- Bet areas ---------------------------------------------------------------------------

struct AreaWords {
    // Both views point at the string literals in Words, which last for the whole run; betArea
    // makes strings of them for the labels.
    std::string_view title;
    std::string_view odds;
};

// Paired by index with TableArt::areas() in buildTable: entry k words area k. Reordering one
// without the other would print the wrong title and odds on an area. The odds are display text; no
// payout is worked out from them here.
constexpr std::array<AreaWords, 5> Words { {
    { "P PAIR", "11 : 1" },
    { "PLAYER", "1 : 1" },
    { "TIE", "8 : 1" },
    { "BANKER", "0.95 : 1" },
    { "B PAIR", "11 : 1" },
} };

// Places a child on the area's curve, turned to follow it.
void onCurve(Node& node, const AreaShape& shape, float radius, float degrees)
{
    // The point is in the area's own space, so the node has to be a direct child of that area. One
    // angle both places and turns the node: a child at 10 degrees is rotated by 10, and one at 0
    // stands upright.
    Vec2 p = shape.localPoint(radius, degrees);
    node.setLocalPosition({ p.x, p.y, 0 });
    node.setLocalEulerAngles({ 0, 0, degrees });
}

// Makes room for one seat's chips on one area. The two stacks stand 0.24 of a width either side of
// the holder's centre, so they overlap by about half, with Small drawn over Big. betArea turns the
// holder afterwards and the pair tilts with it.
Node& stackHolder(Node& area, int seat, float stackScale)
{
    Node& holder = area.createChild("MyCoin" + std::to_string(seat));
    const Vec2 size { ChipArt::StackSize.x * stackScale, ChipArt::StackSize.y * stackScale };
    const float apart = size.x * 0.24f;
    for (auto [name, x] : { std::pair { "Big", -apart }, std::pair { "Small", apart } }) {
        // Both stacks start with the same picture at the same size. The table gets the small and
        // the big sprite through chipDeckSmall and chipDeckBig.
        auto& stack = decoration(holder, name, ChipArt::StackBig, size, { x, 0 });
        // The shine is the table's to switch on for the user's own stacks.
        stack.node().addComponent<engine::Shine>().setEnabled(false);
        // The stacks are hidden one by one while the holder stays active, so switching on a
        // stack's own node is enough to show it.
        stack.node().setActive(false);
    }
    return holder;
}

// Adds the children in the order that TableLayout.h gives by index. A new child belongs after the
// stack holders, or the indexes shift. The node is named after the shape, so the shape's name has
// to match its entry in AreaNames for the hit test to know the area.
Node& betArea(Node& parent, const AreaShape& shape, const AreaWords& words)
{
    auto& image = picture(parent, std::string(shape.name), TableArt::areaPath(TableArt::AreaLook::Plain, shape.name), shape.size(),
        shape.centre());
    Node& area = image.node();
    // The collider follows the curved outline. The picture's rectangle would also take in the
    // corners outside the curve, where a neighbouring area can lie.
    area.addComponent<engine::PolygonCollider2D>().points = shape.outline();
    const Vec2 size = shape.size();

    auto& glow = decoration(area, "InnerGlow", TableArt::areaPath(TableArt::AreaLook::InnerGlow, shape.name), size);
    // The glow stays active but fully transparent, so it is brought in through its alpha; the two
    // highlights after it are switched by their active flags instead.
    glow.setColor(Color::white().withAlpha(0));
    decoration(area, "BlinkHighLight", TableArt::areaPath(TableArt::AreaLook::Blink, shape.name), size).node().setActive(false);
    decoration(area, "HighLight", TableArt::areaPath(TableArt::AreaLook::Lit, shape.name), size).node().setActive(false);

    // The depth of the band picks one of two sets of sizes and offsets: 210 deep is large, exactly
    // 200 is not. The offsets count outward from the inner radius. A large area has its amount box
    // at 44, title at 106, odds at 153 and stacks at 204; a small one has them at 32, 77, 108 and
    // 141. The parts do not measure each other, so moving one means checking its neighbours.
    const bool large = shape.outerRadius - shape.innerRadius > 200;
    const float r0 = shape.innerRadius;
    const float middle = shape.middleDegrees();

    auto& box = decoration(area, "AmountBox", TableArt::AmountBox, TableArt::AmountBoxSize);
    box.setColor(AmountBoxRest);
    onCurve(box.node(), shape, r0 + (large ? 44 : 32), middle);
    auto& amount = label(box.node(), "Amount", "", { TableArt::AmountBoxSize.x - 24, TableArt::AmountBoxSize.y - 6 }, { 0, 1 },
        style(30, palette::Ivory));
    // Long amounts shrink from size 30 down to 18 to stay within the label, which leaves 12 units
    // free at either end of the box.
    amount.setBestFit(18, 30);
    box.node().setActive(false);

    auto& title = label(area, "Title", std::string(words.title), { 420, large ? 70.0f : 46.0f }, {}, style(large ? 60 : 38, LabelBlack));
    onCurve(title.node(), shape, r0 + (large ? 106 : 77), middle);
    auto& odds = label(area, "Odds", std::string(words.odds), { 300, 34 }, {}, style(large ? 30 : 24, LabelBlack, engine::FontStyle::Normal));
    onCurve(odds.node(), shape, r0 + (large ? 153 : 108), middle);

    // One stack holder a seat, spread along the outer edge.
    const float stackScale = large ? 0.46f : 0.36f;
    const float holderRadius = r0 + (large ? 204 : 141);
    for (int seat = 0; seat < SeatCount; ++seat) {
        // Each seat takes the middle of an equal share of the arc, so the end stacks keep half a
        // share away from the area's borders: seat 0 is at 0.5 / 7 = 0.07 of the way, seat 3 at
        // 0.5 and seat 6 at 0.93.
        float t = (seat + 0.5f) / SeatCount;
        onCurve(stackHolder(area, seat, stackScale), shape, holderRadius, engine::lerp(shape.fromDegrees, shape.toDegrees, t));
    }
    return area;
}

// --- Card panels -------------------------------------------------------------------------

constexpr float CardsY = -20;

// Starts with the card back whatever the node is called, the Face nodes included; a front has to
// be set on them later.
engine::Image& cardImage(Node& parent, std::string name, Vec2 position, Vec2 size = CardSize)
{
    return decoration(parent, std::move(name), CardArt::Back, size, position);
}

// The index becomes the node's name, Card0 to Card2, which cardPanelRefs looks up, so the two must
// change together. Covers and squeeze parts are children of the slot and stay out of sight with
// it.
Node& slot(Node& panel, int index, float x)
{
    auto& image = cardImage(panel, "Card" + std::to_string(index), { x, CardsY });
    image.node().setActive(false); // shown when its card lands
    return image.node();
}

// A cover sliding off a card leaves it in two steps: the lower half first, then the rest.
void slidingCover(Node& slot, bool withFace)
{
    // With a face the slot gets two more children ahead of the others, so Piece is child 2 on a
    // third card but child 0 on the Banker's second. Code that serves both should go by name, not
    // by index.
    if (withFace) {
        decoration(slot, "Frame", TableArt::CardFrame, TableArt::CardFrameSize).node().setActive(false);
        cardImage(slot, "Face", {});
    }
    // The lower half of the card: half as high and centred a quarter of the height below the
    // middle. On a card 200 high it would span y -100 to 0. The full cover is added after it and
    // lies over it until it moves.
    cardImage(slot, "Piece", { 0, -CardSize.y * 0.25f }, { CardSize.x, CardSize.y * 0.5f });
    cardImage(slot, "Cover", {});
    // Empty nodes that mark how far the cover travels. At 0.55 of a height it has bared a little
    // more than half the card; at 1.15 it is clear of it, since past one full height the two no
    // longer overlap.
    emptyNode(slot, "CoverEnd1", { 0, -CardSize.y * 0.55f });
    emptyNode(slot, "CoverEnd2", { 0, -CardSize.y * 1.15f });
}

// The Player's second card is squeezed: turned sideways, its cover and face pulled apart.
void squeezeGroup(Node& slot)
{
    // One node holds all the squeeze parts, so the group can be turned as a whole. The end markers
    // turn with it, which means their offsets follow the card's own axes and not the table's.
    Node& group = emptyNode(slot, "Squeeze", {}, CardSize);
    cardImage(group, "Cover", {});
    auto& face = cardImage(group, "Face", {});
    // The back still over the face while it is pulled, hidden once the face is out.
    cardImage(face.node(), "Shade", {}).setColor(Color::white().withAlpha(0.8f));
    decoration(group, "Frame", TableArt::CardFrame, TableArt::CardFrameSize).node().setActive(false);
    // The two ends lie opposite ways: the cover's is 1.1 heights down, right off the card, while
    // the face's is only 0.12 up.
    emptyNode(group, "CoverEnd", { 0, -CardSize.y * 1.1f });
    emptyNode(group, "FaceEnd", { 0, CardSize.y * 0.12f });
    group.setActive(false);
}

// Returns the ribbon still visible; the caller decides how it starts. cardPanel hides both of its
// ribbons and sets the win mark to scale zero too.
Node& resultMark(Node& panel, std::string name, std::string_view ribbonPath, std::string text, Color ink, Vec2 position)
{
    auto& ribbon = decoration(panel, std::move(name), ribbonPath, TableArt::RibbonSize, position);
    label(ribbon.node(), "Label", std::move(text), { TableArt::RibbonSize.x - 50, TableArt::RibbonSize.y - 10 }, { 0, 1 },
        style(30, ink));
    return ribbon.node();
}

// Rays that turn behind a badge that pops up: the tie and pair marks.
Node& burstMark(Node& panel, std::string name, std::string_view badgePath, std::string text)
{
    Node& mark = emptyNode(panel, std::move(name), { 0, CardsY }, { TableArt::RaysSize, TableArt::RaysSize });
    decoration(mark, "Rays", TableArt::Rays, { TableArt::RaysSize, TableArt::RaysSize });
    auto& badge = decoration(mark, "Badge", badgePath, { TableArt::BadgeSize, TableArt::BadgeSize });
    label(badge.node(), "Label", std::move(text), { TableArt::BadgeSize - 20, 50 }, {}, style(34, palette::Ivory));
    // The badge has its own hidden state inside the hidden mark: activating the mark brings up the
    // rays alone, and the badge must then be activated and scaled up as a second step.
    badge.node().setLocalScale({ 0, 0, 0 });
    badge.node().setActive(false);
    mark.setActive(false);
    return mark;
}

// Builds either side's panel from nothing; the caller owns the result. New copies are made long
// after the first, and the function can be called without buildTable, so it registers the art
// itself. registerWith therefore has to bear repeated calls.
std::unique_ptr<Node> cardPanel(TableArt::Side side)
{
    auto& resources = engine::Resources::instance();
    TableArt::registerWith(resources);
    CardArt::registerWith(resources);
    const bool player = side == TableArt::Side::Player;
    auto panel = std::make_unique<Node>(player ? "PlayerCards" : "BankerCards");
    panel->setSize(TableArt::CardPanelSize);
    const float top = TableArt::CardPanelSize.y * 0.5f;

    // 0: the plate with the hand's name in its header.
    auto& plate = decoration(*panel, "Plate", player ? TableArt::PlayerCardPanel : TableArt::BankerCardPanel, TableArt::CardPanelSize);
    auto& name = label(plate.node(), "Name", player ? "PLAYER" : "BANKER", { 300, 50 }, { player ? -140.0f : 140.0f, top - 34 },
        style(40, palette::Ivory));
    outline(name, Color::black().withAlpha(0.5f));

    // 1: the glow behind the second card while it is revealed.
    const float x1 = player ? 205 : -40;
    decoration(*panel, "BackCardGlow", TableArt::CardGlow, TableArt::CardGlowSize, { x1, CardsY }).node().setActive(false);

    // 2 to 4: the slots. The Player's third card lies on the outer side, as the Banker's does.
    slot(*panel, 0, player ? 40 : -205);
    // Slot centres in panel units are 40, 205 and -190 for the Player, and -205, -40 and 190 for
    // the Banker. The first two cards stand 165 apart on both sides, and the third lies away from
    // the timer, at canvas x -660 or 660.
    Node& second = slot(*panel, 1, x1);
    if (player)
        squeezeGroup(second);
    else
        slidingCover(second, false);
    slidingCover(slot(*panel, 2, player ? -190 : 190), true);

    // 5 to 7: the winning hand's mark, the "Natural" mark and, on the Player's, the tie.
    Node& win = resultMark(*panel, "WinImage", TableArt::WinRibbon, "WIN", palette::Ink, { 0, top + 6 });
    win.setLocalScale({ 0, 0, 0 });
    win.setActive(false);
    resultMark(*panel, "NaturalHighLight", TableArt::NaturalRibbon, "NATURAL", palette::GoldLight, { 0, -top + 2 }).setActive(false);
    if (player)
        burstMark(*panel, "TieAnim", TableArt::TieBadge, "TIE");
    // The child numbers of the two panels part here: PairAnim is child 8 on the Player's, after
    // TieAnim, and child 7 on the Banker's. Finding it by name works for both.
    burstMark(*panel, "PairAnim", TableArt::PairBadge, "PAIR");
    // An empty node that marks a spot outside the panel, 60 above its top edge and 200 towards its
    // outer side.
    emptyNode(*panel, "PairAnimDes", { player ? -200.0f : 200.0f, top + 60 });
    return panel;
}

// --- Seats -------------------------------------------------------------------------------

constexpr std::array<std::string_view, 5> MarkLetters { "PP", "P", "T", "B", "BP" };

// Builds one seat and returns its parts. The index only names the node, so the caller has to pass
// the position that belongs to it. The texts and the avatar are blanks until a player's details
// are filled in.
SeatPanelRefs seatPanel(Node& parent, int index, Vec2 position)
{
    SeatPanelRefs refs;
    auto& plate = picture(parent, "Seat" + std::to_string(index), TableArt::SeatPanel, TableArt::SeatPanelSize, position);
    Node& panel = plate.node();
    refs.panel = panel;
    refs.button = panel.addComponent<engine::Button>();

    const Vec2 avatar = TableArt::AvatarCentre;
    refs.profileImage = decoration(panel, "Avatar", TableArt::EmptySeat, { 2 * TableArt::AvatarRadius + 2, 2 * TableArt::AvatarRadius + 2 }, avatar);
    decoration(panel, "AvatarRing", TableArt::AvatarRing, { TableArt::AvatarRingSize, TableArt::AvatarRingSize }, avatar);

    auto& name = label(panel, "Name", " ", { 146, 36 }, { 52, 38 }, style(26, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    name.setBestFit(16, 26);
    refs.playerName = name;
    auto& chips = label(panel, "Chips", " ", { 146, 34 }, { 52, 0 }, style(26, palette::GoldLight, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    chips.setBestFit(16, 26);
    refs.chips = chips;

    Node& marks = emptyNode(panel, "BetTypes", { 0, -57 }, { 220, 30 });
    for (int k = 0; k < 5; ++k) {
        // Centred on the middle mark: x runs -92, -46, 0, 46, 92. The same k picks the letter and
        // the slot in BetTypeImage, so it must stay the bet area's index, with 2 for the tie.
        auto& mark = decoration(marks, "Mark" + std::to_string(k), TableArt::BetMark, TableArt::BetMarkSize, { (k - 2) * 46.0f, 0 });
        mark.setColor(MarkGray);
        label(mark.node(), "Letter", std::string(MarkLetters[static_cast<std::size_t>(k)]), TableArt::BetMarkSize, { 0, 1 },
            style(16, palette::Ink));
        refs.BetTypeImage[static_cast<std::size_t>(k)] = mark;
    }
    // Only the row is hidden. The marks stay active and grey, so showing the row shows all five,
    // and a colour alone tells which are set.
    marks.setActive(false);

    auto& wager = decoration(panel, "WagerBox", TableArt::WagerBox, TableArt::WagerBoxSize, { 0, 104 });
    auto& wagerText = label(wager.node(), "WagerAmount", "0", { TableArt::WagerBoxSize.x - 24, TableArt::WagerBoxSize.y - 6 }, { 0, 1 },
        style(26, palette::GoldLight));
    wagerText.setBestFit(14, 26);
    refs.wagerAmount = wagerText;
    refs.wagerBox = wager.node();
    wager.node().setActive(false);

    auto& winBox = decoration(panel, "WinBox", TableArt::WinBox, TableArt::WinBoxSize, { 0, 12 });
    auto& winText = label(winBox.node(), "WinAmount", " ", { TableArt::WinBoxSize.x - 22, TableArt::WinBoxSize.y - 6 }, { 0, 1 },
        style(28, palette::Ink));
    winText.setBestFit(14, 28);
    refs.winAmount = winText;
    refs.winBox = winBox.node();
    // Inactive and at scale zero: activating the box shows nothing until its scale is raised, so
    // it can grow from a point.
    winBox.node().setLocalScale({ 0, 0, 0 });
    winBox.node().setActive(false);

    // Sparkles round the panel: the win's particles.
    Node& sparkles = emptyNode(panel, "WinPartical", {}, TableArt::SeatPanelSize);
    constexpr std::array<Vec2, 8> Spots { { { -118, 70 }, { -40, 88 }, { 60, 84 }, { 122, 60 }, { 126, -40 }, { 40, -84 }, { -70, -86 }, { -126, -20 } } };
    for (std::size_t k = 0; k < Spots.size(); ++k) {
        // Even sparkles are full size and odd ones 0.7 of it. The spots are offsets from the
        // panel's centre, going clockwise from the upper left.
        float size = TableArt::SparkleSize * (k % 2 == 0 ? 1.0f : 0.7f);
        decoration(sparkles, "Sparkle" + std::to_string(k), TableArt::Sparkle, { size, size }, Spots[k]);
    }
    refs.WinParticalAnim = sparkles;
    sparkles.setActive(false);
    return refs;
}

// --- The round's controls ----------------------------------------------------------------

void timerPanel(Node& table, TableLayoutRefs& refs)
{
    // The flash has to stay child 2, so a new layer belongs after it. The seconds come last and
    // stay readable over the flash.
    Node& panel = emptyNode(table, "TimerPanel", Places::Timer, { TableArt::TimerRingSize, TableArt::TimerRingSize });
    decoration(panel, "Back", TableArt::TimerBack, { TableArt::TimerBackSize, TableArt::TimerBackSize });
    refs.TimerImage = decoration(panel, "TimerImage", TableArt::TimerRing, { TableArt::TimerRingSize, TableArt::TimerRingSize });
    auto& flash = decoration(panel, "Flash", TableArt::TimerFlash, { TableArt::TimerFlashSize, TableArt::TimerFlashSize });
    flash.node().setLocalScale({ 0, 0, 0 });
    flash.node().setActive(false);
    auto& seconds = label(panel, "Seconds", " ", { 150, 100 }, { 0, 2 }, style(76, palette::Ivory));
    outline(seconds, Color::black().withAlpha(0.6f));
    refs.timerText = seconds;
    refs.TimerPanel = panel;
    panel.setActive(false);
}

// Returns the total's text, not the badge, so that the caller's reference also leads to the burst,
// which hangs under the text.
engine::Text& scoreBadge(Node& table, std::string name, Vec2 position)
{
    auto& badge = decoration(table, std::move(name), TableArt::ScoreBadge, { TableArt::ScoreBadgeSize, TableArt::ScoreBadgeSize }, position);
    auto& total = label(badge.node(), "Total", " ", { 70, 70 }, { 0, 1 }, style(50, palette::Ivory));
    auto& burst = decoration(total.node(), "Burst", TableArt::Burst, { TableArt::BurstSize, TableArt::BurstSize });
    burst.node().setLocalScale({ 0, 0, 0 });
    burst.node().setActive(false);
    return total;
}

void infoPlate(Node& table, TableLayoutRefs& refs)
{
    auto& plate = decoration(table, "Info", TableArt::InfoPlate, TableArt::InfoPlateSize, Places::Info);
    // Places count from the plate's edges. A caption 150 wide, centred 100 from the left edge,
    // starts 25 in; a value 190 wide, centred 115 from the right edge, ends 20 in. Values align
    // right, so longer numbers grow towards the middle.
    const float w = TableArt::InfoPlateSize.x;
    auto caption = style(22, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft);
    auto value = style(30, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight);
    label(plate.node(), "RoundCaption", phraseOr("Round", "ROUND"), { 150, 36 }, { -w * 0.5f + 100, 22 }, caption);
    label(plate.node(), "LimitsCaption", phraseOr("MinMax", "MIN / MAX"), { 150, 36 }, { -w * 0.5f + 100, -22 }, caption);
    auto& round = label(plate.node(), "Round", " ", { 190, 40 }, { w * 0.5f - 115, 22 }, value);
    auto& limits = label(plate.node(), "MinMax", " ", { 190, 40 }, { w * 0.5f - 115, -22 }, value);
    limits.setBestFit(16, 30);
    refs.roundText = round;
    refs.minMaxText = limits;
}

// The Button sits on the plate's own node, so the whole plate takes the press. The text may hold a
// line break, and the line spacing of 0.9 pulls such two-line labels together.
engine::Button& actionButton(Node& parent, std::string name, std::string text, Color ink, float x)
{
    auto& face = picture(parent, std::move(name), TableArt::ActionButton, TableArt::ActionButtonSize, { x, 0 });
    auto& button = face.node().addComponent<engine::Button>();
    auto& shown = label(face.node(), "Label", std::move(text), { TableArt::ActionButtonSize.x - 30, TableArt::ActionButtonSize.y - 14 },
        { 0, 1 }, style(24, ink));
    shown.setLineSpacing(0.9f);
    return button;
}

void chipSelector(Node& table, TableLayoutRefs& refs)
{
    auto& resources = engine::Resources::instance();
    Node& group = emptyNode(table, "BetCoinGroup", { Places::ChipsX, Places::BottomRow },
        { ChipButtonCount * Places::ChipSpacing, ChipButtonSize + 20 });
    refs.betCoinGroup = group;
    // The seeded tables' chips; the table writes the labels and values of its own chips when
    // betting opens, and the last button always reads "MAX".
    constexpr std::array<std::int64_t, ChipButtonCount> Values { 100, 500, 1'000, 2'000, 5'000 };
    // Paired by index with Values. The last chip uses the art for 5,000 although it reads MAX.
    constexpr std::array<std::string_view, ChipButtonCount> Labels { "100", "500", "1,000", "2,000", "MAX" };
    for (int k = 0; k < ChipButtonCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Centres the chips on the group: with five of them x is -280, -140, 0, 140 and 280.
        float x = (k - (ChipButtonCount - 1) * 0.5f) * Places::ChipSpacing;
        auto& chip = picture(group, "Coin" + std::to_string(k), ChipArt::pathFor(resources, Values[i]), { ChipButtonSize, ChipButtonSize }, { x, 0 });
        auto& toggle = chip.node().addComponent<engine::Toggle>();
        auto& mark = decoration(chip.node(), "Mark", TableArt::ChipMark, { TableArt::ChipMarkSize, TableArt::ChipMarkSize });
        mark.node().setActive(false);
        toggle.setMark(&mark.node());
        auto& text = label(chip.node(), "Label", std::string(Labels[i]), { 78, 40 }, { 0, 1 }, style(30, ChipLabelBrown));
        text.setBestFit(16, 30);
        // The chosen chip's label turns white on the chip's light inlay: the outline keeps it legible.
        outline(text, Color::black().withAlpha(0.55f), { 1.5f, -1.5f });
        // Appended in chip order, so entry k is child k of the group. Nothing clears the list
        // first: filling the same refs twice would keep the entries of both builds.
        refs.betCoinButtons.push_back({ chip.node(), toggle, chip, text });
    }
}

void buttons(Node& table, TableLayoutRefs& refs)
{
    Node& row = emptyNode(table, "Buttons", { Places::ButtonsX, Places::BottomRow }, { 4 * Places::ButtonSpacing, TableArt::ActionButtonSize.y });
    const float s = Places::ButtonSpacing;
    refs.reBetPlayerButton = actionButton(row, "ReBetPlayer", phraseOr("ReBetPlayer", "REPEAT\nPLAYER"), PlayerBlue, 0);
    refs.reBetBankerButton = actionButton(row, "ReBetBanker", phraseOr("ReBetBanker", "REPEAT\nBANKER"), Color::rgba8(0xFF, 0x6B, 0x6B), s);
    refs.clearButton = actionButton(row, "Clear", phraseOr("Clear", "CLEAR"), palette::Ivory, 2 * s);
    refs.betPassrButton = actionButton(row, "Pass", phraseOr("Pass", "PASS"), palette::GoldLight, 3 * s);
}

engine::Text& risingText(Node& parent, std::string name, Color colour)
{
    auto& text = label(parent, std::move(name), " ", { 360, 70 }, {}, style(52, colour));
    outline(text, Color::black().withAlpha(0.75f));
    return text;
}

} // namespace

// Functions without parameters, so that they can be assigned to an engine::Template; which
// function is used fixes the side.
std::unique_ptr<Node> playerCardPanel() { return cardPanel(TableArt::Side::Player); }
std::unique_ptr<Node> bankerCardPanel() { return cardPanel(TableArt::Side::Banker); }

// Serves a copy of either panel and has to be run again for each new copy, since the references
// lead into the one it was given. The names must match those in cardPanel letter for letter.
// TieAnim is not among them, as only the Player's panel has it.
CardPanelRefs cardPanelRefs(Node& panel)
{
    CardPanelRefs refs;
    refs.BackCardGlow = panel.findChild("BackCardGlow");
    for (std::size_t k = 0; k < refs.Cards.size(); ++k)
        refs.Cards[k] = panel.findChild("Card" + std::to_string(k));
    refs.WinImage = panel.findChild("WinImage");
    refs.PairAnim = panel.findChild("PairAnim");
    refs.PairAnimDes = panel.findChild("PairAnimDes");
    refs.NaturalHighLight = panel.findChild("NaturalHighLight");
    return refs;
}

std::unique_ptr<Node> flyingCard()
{
    CardArt::registerWith(engine::Resources::instance());
    auto card = std::make_unique<Node>("Card");
    card->setSize(CardSize);
    auto& image = card->addComponent<engine::Image>();
    image.setSprite(engine::Resources::instance().sprite(CardArt::Back), std::string(CardArt::Back));
    // A card in flight must not take the presses meant for what it passes over.
    image.setRaycastTarget(false);
    return card;
}

// The picture of the 500 chip and the blank text are only a starting state for each copy. Unlike
// flyingCard, this does not register its art: buildTable has done so before it hands out the
// template.
std::unique_ptr<Node> flyingChip()
{
    auto& resources = engine::Resources::instance();
    auto chip = std::make_unique<Node>("bet");
    chip->setSize({ 64, 64 });
    auto& image = chip->addComponent<engine::Image>();
    std::string path = ChipArt::pathFor(resources, 500);
    image.setSprite(resources.sprite(path), path);
    image.setRaycastTarget(false);
    label(*chip, "Text", " ", { 56, 30 }, {}, style(18, ChipLabelBrown));
    return chip;
}

// Meant to run once for a table node: it adds children and removes none. The order of the calls is
// the layering, with the felt at the back and the hidden text templates last.
TableLayoutRefs buildTable(Node& table)
{
    auto& resources = engine::Resources::instance();
    // Registration comes first, because the parts below look their pictures up by path.
    TableArt::registerWith(resources);
    CardArt::registerWith(resources);
    ChipArt::registerWith(resources);
    table.setSize(engine::Canvas::referenceSize());
    TableLayoutRefs refs;

    decoration(table, "Felt", TableArt::Felt, engine::Canvas::referenceSize());
    infoPlate(table, refs);

    Node& areas = emptyNode(table, "BetAreas", {}, engine::Canvas::referenceSize());
    for (std::size_t k = 0; k < TableArt::AreaCount; ++k)
        refs.betOnObjects[k] = betArea(areas, TableArt::areas()[k], Words[k]);

    Node& seats = emptyNode(table, "Seats", {}, engine::Canvas::referenceSize());
    for (int k = 0; k < SeatCount; ++k)
        refs.playerSit[static_cast<std::size_t>(k)] = seatPanel(seats, k, Places::Seats[static_cast<std::size_t>(k)]);

    // The panels are drawn over the areas, since a hand is revealed in the middle of the table.
    refs.playerCardsTemplate = playerCardPanel;
    refs.bankerCardsTemplate = bankerCardPanel;
    Node& playerParent = emptyNode(table, "PlayerCardsParent", Places::PlayerPanel, TableArt::CardPanelSize);
    Node& bankerParent = emptyNode(table, "BankerCardsParent", Places::BankerPanel, TableArt::CardPanelSize);
    refs.playerCardsParent = playerParent;
    refs.bankerCardsParent = bankerParent;
    // The templates must be assigned by now, as the copies are made through them. The parents hold
    // the canvas positions and the panels sit at their origin, so later copies go under the same
    // parents without being placed again.
    Node* playerCards = engine::instantiate(refs.playerCardsTemplate, playerParent);
    Node* bankerCards = engine::instantiate(refs.bankerCardsTemplate, bankerParent);
    playerCards->setActive(false);
    bankerCards->setActive(false);
    refs.playerCardsContainer = playerCards;
    refs.bankerCardsContainer = bankerCards;
    refs.pCardCount = scoreBadge(table, "PlayerScore", Places::PlayerScore);
    refs.bCardCount = scoreBadge(table, "BankerScore", Places::BankerScore);

    timerPanel(table, refs);
    // After the panels, so the cards that fly out of it pass over them.
    refs.deck = decoration(table, "Deck", TableArt::Shoe, TableArt::ShoeSize, Places::Deck);
    refs.cardTemplate = flyingCard;

    chipSelector(table, refs);
    refs.chipTemplate = flyingChip;
    refs.chipDeckSmall = resources.sprite(ChipArt::StackSmall);
    refs.chipDeckBig = resources.sprite(ChipArt::StackBig);
    buttons(table, refs);

    Node& points = emptyNode(table, "CardPoints", {});
    refs.playerCardCenterPos = emptyNode(points, "PlayerCardCenterPos", Places::PlayerReveal);
    refs.bankerCardCenterPos = emptyNode(points, "BankerCardCenterPos", Places::BankerReveal);
    refs.playerCard3CenterPos = emptyNode(points, "PlayerCard3CenterPos", Places::PlayerThirdReveal);
    refs.bankerCard3CenterPos = emptyNode(points, "BankerCard3CenterPos", Places::BankerThirdReveal);

    Node& texts = emptyNode(table, "TextTemplates", {});
    refs.winningChipText = risingText(texts, "WinningChipText", palette::GoldLight);
    refs.lossChipText = risingText(texts, "LossChipText", Color::rgba8(0xFF, 0x6B, 0x6B));
    // The parent is hidden, not the two texts. Their own active flags stay on, so a copy under an
    // active parent is not held back by a flag of its own.
    texts.setActive(false);
    return refs;
}

} // namespace punto::layout
