/*
 * Builds the road scoreboards on the table: a masked window holding a panel with two plates, and a
 * separate top plate with a short strip and counters. Each road is a ruled board with a masked
 * grid over it, and the grid places its children by their order alone. The marks are not built
 * here but returned as templates, callables that make a new node on each call, with their sprites
 * already looked up. The helpers write every part the behaviour needs into one refs struct, and
 * the panel is complete before its window joins the table.
 */
#include "client/layout/RoadLayouts.h"

#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/RoadArt.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <memory>
#include <string>

namespace punto::layout {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Shared by every road: it sets the height of the boards and the grids' fixed row count, and the
// plates' vertical positions are worked out from it.
constexpr int Rows = 6;

// Where the parts stand on the canvas (origin at its centre, y up). The panel's two plates
// cover the card panels' places either side of the timer and the shoe, and stop short of the
// hands' score badges, which the table always shows; the top plate sits in the corner above
// the right-hand seats.
namespace Places {
// The window spans y 150 to 532. Its width is exactly what the two plates reach, 2 x (520 + 270) =
// 1580, so moving or widening a plate means widening the window too, or the mask cuts it off.
constexpr Vec2 Window { 0, 341 };
constexpr Vec2 WindowSize { 1580, 382 };
constexpr float PlateX = 520;
constexpr Vec2 PlateSize { 540, 382 };
// Spans x 796 to 1160 and y 424 to 532: its top is level with the window's, and its left edge
// clears the right-hand plate, which ends at 790, by 6.
constexpr Vec2 TopPlate { 978, 478 };
constexpr Vec2 TopPlateSize { 364, 108 };
} // namespace Places

// Cell sizes and the columns each viewport shows.
constexpr int BeadCell = 40;
// The boards must fit a plate 540 wide: the beads take 12 x 40 = 480 and the big road 14 x 36 =
// 504.
constexpr int BeadColumns = 12;
constexpr int BigRoadCell = 36;
constexpr int BigRoadColumns = 14;
constexpr int DerivedCell = 18;
constexpr int DerivedColumns = 9;
constexpr int StripCell = 16;
constexpr int StripColumns = 9;

// The captions' colours, lighter than the marks' so that they read on the dark plates.
constexpr Color PlayerCaption = Color::rgba8(0x6D, 0xA4, 0xFF);
constexpr Color BankerCaption = Color::rgba8(0xFF, 0x6B, 0x6B);
constexpr Color TieCaption = Color::rgba8(0x5C, 0xD6, 0x6E);
// The tint the next-win marks are built with. Their pictures are white, so the tint is the colour
// shown.
constexpr Color IndicatorRest = Color::rgba8(0x80, 0x80, 0x80);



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

// Drops any fraction of the size and registers the picture on first use, so the path can be looked
// up straight away.
std::string markPath(RoadArt::Shape shape, float size) { return RoadArt::markPath(engine::Resources::instance(), shape, static_cast<int>(size)); }

// An image node for a template: the sprite is looked up once, when the layout is built, not
// for every copy.
struct MarkPicture {
    // Must stay declared before the sprite: members are initialised in the order of declaration,
    // and the sprite is looked up by this path.
    std::string path;
    std::optional<engine::Sprite> sprite;
    float size = 0;

    MarkPicture(RoadArt::Shape shape, float shownSize)
        : path(markPath(shape, shownSize))
        , sprite(engine::Resources::instance().sprite(path))
        , size(shownSize)
    {
    }

    // Const, so that a template can call it on its captured copy for every node it makes.
    engine::Image& addTo(Node& parent, std::string name, Color colour, Vec2 position = {}) const
    {
        Node& node = emptyNode(parent, std::move(name), position, { size, size });
        auto& image = node.addComponent<engine::Image>();
        image.setSprite(sprite, path);
        image.setColor(colour);
        // The mark takes no presses, so it does not get in the way of a button on the plate behind
        // it.
        image.setRaycastTarget(false);
        return image;
    }
};

// The node has no parent yet; the caller owns it until it is attached.
std::unique_ptr<Node> cellRoot(std::string name, float cell)
{
    auto root = std::make_unique<Node>(std::move(name));
    root->setSize({ cell, cell });
    return root;
}

// A road's ruled board, its masked viewport and the grid container inside it, whose top left
// corner starts at the viewport's.
Node& roadGrid(Node& parent, std::string name, Vec2 centre, int columns, int cell)
{
    const Vec2 size { static_cast<float>(columns * cell), static_cast<float>(Rows * cell) };
    // The board picture is one pixel larger each way, for its closing rule.
    decoration(parent, name + "Board", RoadArt::boardPath(engine::Resources::instance(), columns, Rows, cell), { size.x + 1, size.y + 1 },
        centre);
    Node& viewport = emptyNode(parent, name + "Viewport", centre, size);
    viewport.addComponent<engine::RectMask>();
    // The container hangs from its top left corner, so a wider one grows to the right, and columns
    // past the viewport are hidden by the mask. For the big road, 504 x 216, the corner is at
    // (-252, 108).
    Node& container = emptyNode(viewport, name, { -size.x * 0.5f, size.y * 0.5f }, size);
    container.setPivot({ 0, 1 });
    auto& grid = container.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = { static_cast<float>(cell), static_cast<float>(cell) };
    // Children fill a column downward before the next one starts: with six rows, the seventh child
    // heads the second column. A child's place depends on its index only, so leaving one out
    // shifts all that follow.
    grid.startAxis = engine::Axis::Vertical;
    grid.startCorner = engine::GridCorner::UpperLeft;
    grid.constraint = engine::GridConstraint::FixedRowCount;
    grid.constraintCount = Rows;
    return container;
}

// --- The templates -----------------------------------------------------------------------

engine::Template bigRoadMark()
{
    const float cell = BigRoadCell;
    // The pictures are prepared outside the callable, so their paths and sprites are resolved once
    // and then copied with it.
    MarkPicture ring(RoadArt::Shape::Ring, cell - 4);
    MarkPicture playerDot(RoadArt::Shape::PlayerPairDot, 13);
    MarkPicture bankerDot(RoadArt::Shape::BankerPairDot, 13);
    // Captured by value, since the template is called after this function has returned.
    return [ring, playerDot, bankerDot, cell] {
        auto root = cellRoot("BigRoadMark", cell);
        ring.addTo(*root, "Mark", Color::white());
        label(*root, "Count", "", { cell - 8, cell - 8 }, { 0, 0 }, style(17, Color::white()));
        // This is 18 - 7 = 11, and with half of the 13 pixel dot it reaches 17.5, just inside the
        // cell's edge at 18.
        const float corner = cell * 0.5f - 7;
        // The pairs sit where players look for them: Banker top left, Player bottom right.
        playerDot.addTo(*root, "PlayerPair", Color::white(), { corner, -corner }).node().setActive(false);
        bankerDot.addTo(*root, "BankerPair", Color::white(), { -corner, corner }).node().setActive(false);
        return root;
    };
}

// A smaller big road mark without a count. Its 7 pixel dots sit 4.5 from the centre and reach 8,
// exactly the edge of the 16 pixel cell.
engine::Template topStripMark()
{
    const float cell = StripCell;
    MarkPicture ring(RoadArt::Shape::Ring, cell - 2);
    MarkPicture playerDot(RoadArt::Shape::PlayerPairDot, 7);
    MarkPicture bankerDot(RoadArt::Shape::BankerPairDot, 7);
    return [ring, playerDot, bankerDot, cell] {
        auto root = cellRoot("TopMark", cell);
        ring.addTo(*root, "Mark", Color::white());
        const float corner = cell * 0.5f - 3.5f;
        playerDot.addTo(*root, "PlayerPair", Color::white(), { corner, -corner }).node().setActive(false);
        bankerDot.addTo(*root, "BankerPair", Color::white(), { -corner, corner }).node().setActive(false);
        return root;
    };
}

// Builds one derived road with its two templates. The three roads differ only in name, place and
// shape; their marks are 15 pixels in cells of 18.
DerivedRoadRefs derivedRoad(Node& parent, std::string name, Vec2 centre, RoadArt::Shape shape)
{
    DerivedRoadRefs refs;
    refs.container = roadGrid(parent, name, centre, DerivedColumns, DerivedCell);
    const float cell = DerivedCell;
    MarkPicture mark(shape, cell - 3);
    refs.itemBoxPref = [mark, cell] {
        auto root = cellRoot("DerivedMark", cell);
        mark.addTo(*root, "Mark", Color::white());
        return root;
    };
    // An invisible cell. The grid places by order, so a blank child is what keeps a position empty
    // ahead of a later mark.
    refs.itemBoxBlankPref = [cell] {
        auto root = cellRoot("Blank", cell);
        auto& image = root->addComponent<engine::Image>();
        image.setColor(Color::black().withAlpha(0));
        image.setRaycastTarget(false);
        return root;
    };
    return refs;
}

// Unlike the road marks, the bead's picture is on the root itself, so changing the root's sprite
// changes the whole face. It starts as the grey bead, and the root is 36 pixels, the size of the
// face and not of the 40 pixel cell.
engine::Template bead()
{
    const float cell = BeadCell;
    MarkPicture face(RoadArt::Shape::BeadUnknown, cell - 4);
    MarkPicture playerDot(RoadArt::Shape::PlayerPairDot, 14);
    MarkPicture bankerDot(RoadArt::Shape::BankerPairDot, 14);
    return [face, playerDot, bankerDot, cell] {
        auto root = cellRoot("Bead", face.size);
        auto& image = root->addComponent<engine::Image>();
        image.setSprite(face.sprite, face.path);
        image.setRaycastTarget(false);
        const float corner = cell * 0.5f - 8;
        bankerDot.addTo(*root, "BankerPair", Color::white(), { -corner, corner }).node().setActive(false);
        playerDot.addTo(*root, "PlayerPair", Color::white(), { corner, -corner }).node().setActive(false);
        // Added after the pair dots, so the letter is drawn over them.
        label(*root, "Letter", "", { cell - 10, cell - 10 }, { 0, 0 }, style(20, palette::Ivory));
        return root;
    };
}

// --- The panels --------------------------------------------------------------------------

engine::Image& plate(Node& parent, std::string name, Vec2 size, Vec2 position)
{
    // The picture is generated at the size it is shown, which keeps the rim and corners the same
    // on every plate instead of stretching them.
    return decoration(parent, std::move(name), RoadArt::platePath(engine::Resources::instance(), size), size, position);
}

engine::Text& caption(Node& parent, std::string name, std::string text, Color colour, Vec2 position, Vec2 size = { 60, 30 }, int fontSize = 20)
{
    return label(parent, std::move(name), std::move(text), size, position, style(fontSize, colour));
}

// Fills the left plate from the top down, with y measured from its centre: the board spans 177 to
// -63, the ratios -63 to -123 and the bottom row -133 to -177, inside the plate's edge at -191. A
// change to the cell size or row count moves the ratios, but not the bottom row, which is placed
// from the lower edge.
void beadPlatePlate(Node& panel, RoadLayoutRefs& refs)
{
    Node& side = plate(panel, "BeadPlatePlate", Places::PlateSize, { -Places::PlateX, 0 }).node();
    const float top = Places::PlateSize.y * 0.5f;
    const float gridHeight = Rows * BeadCell;
    Node& container = roadGrid(side, "BeadPlate", { 0, top - 14 - gridHeight * 0.5f }, BeadColumns, BeadCell);
    // Empty numbered slots, starting at 1, that the grid lays out column by column: Slot1 to Slot6
    // form the first column and Slot7 heads the second.
    for (int round = 1; round <= BeadSlotCount; ++round)
        emptyNode(container, "Slot" + std::to_string(round), {}, { BeadCell, BeadCell });
    refs.beadContainer = container;
    refs.beadItemBoxPref = bead();
    auto& resources = engine::Resources::instance();
    // The same 36 pixels as the template's face, so these sprites can replace it without being
    // scaled.
    refs.bSprite = resources.sprite(markPath(RoadArt::Shape::BeadBanker, BeadCell - 4));
    refs.pSprite = resources.sprite(markPath(RoadArt::Shape::BeadPlayer, BeadCell - 4));
    refs.tSprite = resources.sprite(markPath(RoadArt::Shape::BeadTie, BeadCell - 4));

    // The five ratios under the plate, each under its side's caption.
    struct Ratio {
        const char* name;
        const char* caption;
        Color colour;
        // Points into the caller's refs, so the loop below stores each label straight in its own
        // field.
        engine::Ref<engine::Text>* text;
    };
    const std::array<Ratio, 5> ratios { {
        { "Player", "P", PlayerCaption, &refs.playerValue },
        { "PlayerPair", "PP", PlayerCaption, &refs.playerPairValue },
        { "Tie", "T", TieCaption, &refs.tieValue },
        { "Banker", "B", BankerCaption, &refs.bankerValue },
        { "BankerPair", "BP", BankerCaption, &refs.bankerPairValue },
    } };
    const float ratioY = top - 14 - gridHeight - 30;
    Node& row = emptyNode(side, "Ratios", { 0, ratioY }, { 520, 60 });
    for (std::size_t k = 0; k < ratios.size(); ++k) {
        // Centres the five around the middle one: x is -208, -104, 0, 104 and 208. The values are
        // 102 wide, which leaves 2 between neighbours.
        const float x = (static_cast<float>(k) - 2) * 104;
        caption(row, std::string(ratios[k].name) + "Caption", ratios[k].caption, ratios[k].colour, { x, 14 });
        auto& value = label(row, std::string(ratios[k].name) + "Value", "0(0.00 %)", { 102, 28 }, { x, -12 },
            style(16, palette::Ivory, engine::FontStyle::Normal));
        // Lets a longer figure shrink from size 16 down to 12 to stay within its 102 pixels.
        value.setBestFit(12, 16);
        *ratios[k].text = value;
    }

    // The bottom row: what each side's win would add next, the auto-open switch and the close.
    const float bottomY = -top + 36;
    Node& next = emptyNode(side, "NextWin", { -120, bottomY }, { 300, 44 });
    struct Indicator {
        RoadArt::Shape shape;
        engine::Ref<engine::Image>* player;
        engine::Ref<engine::Image>* banker;
    };
    // The shapes are those of the three derived roads, in the order big eye, small road and
    // cockroach pig, so each mark matches the road it speaks for.
    const std::array<Indicator, 3> indicators { {
        { RoadArt::Shape::ThinRing, &refs.pBERR, &refs.bBERR },
        { RoadArt::Shape::Dot, &refs.pSRR, &refs.bSRR },
        { RoadArt::Shape::Slash, &refs.pCPR, &refs.bCPR },
    } };
    for (auto [sideName, letter, colour, x] : { std::tuple { "Player", "P", PlayerCaption, -75.0f }, std::tuple { "Banker", "B", BankerCaption, 75.0f } }) {
        Node& group = emptyNode(next, std::string(sideName) + "Next", { x, 0 }, { 140, 44 });
        auto& tag = plate(group, "Tag", { 40, 36 }, { -50, 0 });
        caption(tag.node(), "Letter", letter, colour, { 0, 1 }, { 36, 30 }, 22);
        for (std::size_t k = 0; k < indicators.size(); ++k) {
            MarkPicture shape(indicators[k].shape, 24);
            // The marks stand at -12, 20 and 52, right of the letter's tag, which ends at -30.
            // Comparing with a string_view below tests the text of the side's name and not its
            // pointer.
            auto& image = shape.addTo(group, "Road" + std::to_string(k), IndicatorRest, { -12 + 32 * static_cast<float>(k), 0 });
            *(sideName == std::string_view("Player") ? indicators[k].player : indicators[k].banker) = image;
        }
    }

    auto& box = picture(side, "AutoStatical", RoadArt::SwitchBox, { RoadArt::SwitchSize, RoadArt::SwitchSize }, { 75, bottomY });
    auto& toggle = box.node().addComponent<engine::Toggle>();
    auto& tick = decoration(box.node(), "Tick", RoadArt::SwitchTick, { RoadArt::SwitchSize, RoadArt::SwitchSize });
    // The tick is handed over before the state is set. The switch starts on, and Notify::No sets
    // that without announcing a change.
    toggle.setMark(&tick.node());
    toggle.setIsOn(true, engine::Notify::No);
    refs.autoStaticalToggle = toggle;
    label(side, "AutoStaticalLabel", phraseOr("AutoOpen", "AUTO"), { 100, 36 }, { 150, bottomY },
        style(20, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    auto& close = closeButton(side, { Places::PlateSize.x * 0.5f - 36, bottomY });
    // At 54 wide the button spans x 207 to 261, between the switch's label, which ends at 200, and
    // the plate's edge at 270.
    close.node().setSize({ 54, 54 });
    refs.closeButton = close;
}

// Fills the right plate with the big road above the three derived ones. The big road's board spans
// y 177 to -39, the derived boards -51 to -159, and the captions end at -185, 6 above the plate's
// lower edge.
void roadsPlate(Node& panel, RoadLayoutRefs& refs)
{
    Node& side = plate(panel, "RoadsPlate", Places::PlateSize, { Places::PlateX, 0 }).node();
    const float top = Places::PlateSize.y * 0.5f;
    const float bigHeight = Rows * BigRoadCell;
    refs.bigRoadContainer = roadGrid(side, "BigRoad", { 0, top - 14 - bigHeight * 0.5f }, BigRoadColumns, BigRoadCell);
    refs.bigRoadItemBoxPref = bigRoadMark();

    const float derivedHeight = Rows * DerivedCell;
    const float derivedY = top - 14 - bigHeight - 12 - derivedHeight * 0.5f;
    // The step is 162 + 9 = 171, so the three boards together are 2 x 171 + 162 = 504 wide, flush
    // with the big road above.
    const float apart = DerivedColumns * DerivedCell + 9;
    refs.bigEye = derivedRoad(side, "BigEyeRoad", { -apart, derivedY }, RoadArt::Shape::ThinRing);
    refs.smallRoad = derivedRoad(side, "SmallRoad", { 0, derivedY }, RoadArt::Shape::Dot);
    refs.cockroachPig = derivedRoad(side, "CockroachPig", { apart, derivedY }, RoadArt::Shape::Slash);
    const float captionY = derivedY - derivedHeight * 0.5f - 14;
    auto captionStyle = style(17, palette::Gold, engine::FontStyle::Bold);
    label(side, "BigEyeCaption", phraseOr("BigEyeRoad", "BIG EYE ROAD"), { 200, 24 }, { -apart, captionY }, captionStyle);
    label(side, "SmallRoadCaption", phraseOr("SmallRoad", "SMALL ROAD"), { 200, 24 }, { 0, captionY }, captionStyle);
    label(side, "CockroachPigCaption", phraseOr("CockroachPig", "COCKROACH PIG"), { 200, 24 }, { apart, captionY }, captionStyle);
}

// Attached to the table and not to the window, so neither the window's mask nor a move of the
// panel affects it.
void topPlate(Node& tableRoot, RoadLayoutRefs& refs)
{
    auto& face = plate(tableRoot, "TopBeatPlat", Places::TopPlateSize, Places::TopPlate);
    // The whole plate is the button, so its image has to take the presses.
    face.setRaycastTarget(true);
    refs.topBeatPlat = face.node();
    refs.topBeatPlatButton = face.node().addComponent<engine::Button>();
    const float left = -Places::TopPlateSize.x * 0.5f;
    const float stripWidth = StripColumns * StripCell;
    // The strip spans x -174 to -30 and leaves the right of the plate to the counters; six rows of
    // 16 fit its height of 108 with 6 to spare above and below.
    refs.containerBleatTop = roadGrid(face.node(), "BigRoadTop", { left + 8 + stripWidth * 0.5f, 0 }, StripColumns, StripCell);
    refs.itemBleatTopBoxPref = topStripMark();

    struct Counter {
        const char* name;
        const char* caption;
        Color colour;
        Vec2 position;
        engine::Ref<engine::Text>* text;
    };
    const std::array<Counter, 5> counters { {
        { "P", "P", PlayerCaption, { 0, 30 }, &refs.pCount },
        { "B", "B", BankerCaption, { 0, 0 }, &refs.bCount },
        { "T", "T", TieCaption, { 0, -30 }, &refs.tCount },
        { "PP", "PP", PlayerCaption, { 104, 30 }, &refs.ppCount },
        { "BP", "BP", BankerCaption, { 104, 0 }, &refs.bpCount },
    } };
    for (const Counter& counter : counters) {
        // Each position anchors a pair: the caption is centred 8 to its left and the count 40 to
        // its right. In the second column the count ends at 104 + 40 + 27 = 171, inside the
        // plate's edge at 182.
        caption(face.node(), std::string(counter.name) + "Caption", counter.caption, counter.colour, { counter.position.x - 8, counter.position.y },
            { 40, 28 }, 19);
        auto& count = label(face.node(), std::string(counter.name) + "Count", "0", { 54, 28 }, { counter.position.x + 40, counter.position.y },
            style(21, palette::Ivory, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
        *counter.text = count;
    }
}

} // namespace

RoadLayoutRefs buildRoads(Node& tableRoot)
{
    // Comes first, because the switch built in beadPlatePlate refers to its box and tick by path.
    RoadArt::registerWith(engine::Resources::instance());
    RoadLayoutRefs refs;

    auto window = std::make_unique<Node>("RoadsWindow");
    window->setLocalPosition({ Places::Window.x, Places::Window.y, 0 });
    window->setSize(Places::WindowSize);
    window->addComponent<engine::RectMask>();
    // The panel starts one window height too low, so its top edge meets the window's bottom edge
    // and the mask hides all of it. At y 0 it would fill the window.
    Node& panel = emptyNode(*window, "TableStatiscal", { 0, -Places::WindowSize.y }, Places::WindowSize);
    refs.tableStatiscal = panel;
    beadPlatePlate(panel, refs);
    roadsPlate(panel, refs);

    // Under the card panels: a hand dealt while the panel is open is drawn over it.
    Node* cards = tableRoot.findChild("PlayerCardsParent");
    // Taking the index of the card panels puts the window just before them in drawing order.
    // Without such a child it goes last.
    std::size_t at = cards ? cards->siblingIndex() : tableRoot.childCount();
    // Ownership passes to the table here. The nodes themselves do not move in memory, so the refs
    // gathered above stay valid.
    tableRoot.insertChild(at, std::move(window));

    topPlate(tableRoot, refs);
    return refs;
}

} // namespace punto::layout
