/*
 * Draws the shop's and the storage's pictures and builds both dialogs and the rows that fill them.
 * registerShopArt() puts each picture under a path, and nodes then refer to pictures by path
 * alone, so dialogFrame() and the row functions call it before anything else. buildShop() and
 * buildStorage() answer an empty container; shopRow() and storageRow() make detached rows for it,
 * which the caller owns and fills through the names of their texts. The sizes and column positions
 * at the top are shared by pictures, dialogs and rows and have to be changed together.
 */
#include "client/layout/ShopLayouts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/ChipArt.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace punto::layout {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float Margin = FrameworkArt::ShadowMargin;
constexpr Vec2 DialogSize { 1800, 960 };

constexpr Vec2 CardSize { 500, 320 };
constexpr Vec2 CardSpacing { 40, 22 };
// Three columns and two rows of cards: 3 * 500 + 2 * 40 + 40 = 1620 by 2 * 320 + 22 = 662.
// buildShop() takes the last 40 off again, leaving the content exactly the 1580 of the three
// columns.
constexpr Vec2 ShopListSize { 3 * CardSize.x + 2 * CardSpacing.x + 40, 2 * CardSize.y + CardSpacing.y };
constexpr float ShopListY = -74;

constexpr Vec2 RowSize { 1500, 100 };
constexpr float RowSpacing = 14;
// Five rows are seen at once: 5 * 100 + 4 * 14 + 24 = 580, the 24 being twice the 12 that
// buildStorage() gives to stackFromTop().
constexpr Vec2 StorageListSize { RowSize.x + 40, 5 * RowSize.y + 4 * RowSpacing + 24 };
constexpr float StorageListY = -62;
// The columns of the storage, shared by the heads and the rows.
constexpr float SnoX = -630;
// Centres from the middle of a 1500 wide row. With the label widths used below, the number ends at
// -570, the name covers -550 to -110 and the price starts at -80, so widening one column means
// moving its neighbours.
constexpr float NameX = -330;
constexpr float PriceX = 70;
constexpr float TimeX = 345;
constexpr float ReceiveX = 590;
constexpr float ButtonScale = 0.72f;

// The colours of one tier's card: its face from top to bottom, its edge, its sheen and its ink.
struct TierLook {
    // Views a string literal, so copies of the look and the result of shopCardPicture() stay valid
    // for the whole run.
    std::string_view path;
    Color top;
    Color bottom;
    Color edge;
    Color sheen;
    Color ink;
};

// Silver leaves the switch and takes the return after it, which also answers for a value outside
// the enum, so there is no path without a look.
TierLook lookOf(ShopTier tier)
{
    switch (tier) {
    case ShopTier::Gold:
        return { "Shop/Card/Gold", palette::GoldLight, palette::GoldDark, palette::Gold, Color::rgba8(0xFF, 0xF6, 0xD0, 0x60),
            palette::Ink };
    case ShopTier::Platinum:
        // Dark, with a pale platinum rim: the top tier stands apart from the silver at a glance.
        return { "Shop/Card/Platinum", Color::rgba8(0x6A, 0x74, 0x8C), Color::rgba8(0x1B, 0x1F, 0x2B),
            Color::rgba8(0xE6, 0xEC, 0xF8), Color::rgba8(0xDD, 0xE6, 0xFF, 0x48), Color::rgba8(0xF1, 0xF4, 0xFB) };
    case ShopTier::Silver:
        break;
    }
    return { "Shop/Card/Silver", Color::rgba8(0xE4, 0xE6, 0xE8), Color::rgba8(0x8B, 0x90, 0x96), Color::rgba8(0xB7, 0xBC, 0xC2),
        Color::rgba8(0xFF, 0xFF, 0xFF, 0x50), Color::rgba8(0x26, 0x2A, 0x30) };
}

Color mix(Color a, Color b, float t)
{
    return { engine::lerp(a.r, b.r, t), engine::lerp(a.g, b.g, t), engine::lerp(a.b, b.b, t), engine::lerp(a.a, b.a, t) };
}

// A metal card: a rounded face shading from top to bottom, a diagonal sheen, a bright edge
// inside a dark rim.
engine::PicturePtr cardPicture(const TierLook& look, int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
    const float radius = 26;
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
        [&](Vec2 p) { return mix(look.top, look.bottom, p.y / static_cast<float>(height)); });
    // The sheen: a soft band across the upper left of the face.
    art.paint(
        [&](Vec2 p) {
            // Limits the sheen to a box six pixels inside the face; taking the same six off the
            // radius keeps its corners parallel to the card's.
            const float inside = ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half - Vec2 { 6, 6 }, radius - 6));
            // Zero along a slanted line through (0.3 width, 0.25 height), which is (150, 80) on a
            // 500 x 320 card; for each 100 to the right the line rises by 45. The sheen is full
            // there, half at (150, 115) where this is 35, and gone from 70 on.
            const float across = (p.x - width * 0.3f) * 0.45f + (p.y - height * 0.25f);
            return inside * (1 - ArtCanvas::smoothstep(0, 70, std::abs(across)));
        },
        [&](Vec2) { return look.sheen; });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 4); },
        [](Vec2) { return Color::rgba8(0x12, 0x12, 0x12, 0xB0); });
    // Painted after the dark rim and five pixels further in, so the bright edge lies inside it and
    // the rim still shows around it.
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half - Vec2 { 5, 5 }, radius - 5), 3); },
        [&](Vec2) { return look.edge; });
    return art.picture();
}

// The dark band that carries a card's tier name.
engine::PicturePtr ribbonPicture(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, half.y)); },
        [](Vec2) { return Color::rgba8(0x05, 0x1E, 0x13, 0xE0); });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, half.y), 2.5f); },
        [](Vec2) { return palette::Gold; });
    return art.picture();
}

// A storage row: a dark strip of felt with a thin gold rim, drawn to its full size.
engine::PicturePtr rowPicture(int width, int height)
{
    ArtCanvas art(width, height);
    const Vec2 centre { width * 0.5f, height * 0.5f };
    const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
    const float radius = 20;
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
        [&](Vec2 p) {
            const float t = p.y / static_cast<float>(height);
            return mix(Color::rgba8(0x0E, 0x44, 0x2C, 0xE8), Color::rgba8(0x04, 0x22, 0x15, 0xE8), t);
        });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 2.5f); },
        [](Vec2) { return palette::Gold; });
    return art.picture();
}

// The face of a row's button once its item can be removed: a pale rose pill with a burgundy
// rim, so that the button's dark label stays readable and the row reads as "done, clear it".
engine::PicturePtr deletePicture(int width, int height)
{
    ArtCanvas art(width, height);
    // The pill sits three pixels up and is ten short in half height: 7 stay free above it and 13
    // below, where the shadow, five lower, still ends 8 before the picture does.
    const Vec2 centre { width * 0.5f, height * 0.5f - 3 };
    const Vec2 half { width * 0.5f - 8, height * 0.5f - 10 };
    // A soft shadow under the pill, as the framework's buttons have.
    art.paint([&](Vec2 p) { return 0.5f * ArtCanvas::fill(ArtCanvas::roundedBox(p, centre + Vec2 { 0, 5 }, half, half.y)); },
        [](Vec2) { return Color::rgba8(0, 0, 0, 0x90); });
    art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, half.y)); },
        [&](Vec2 p) {
            // Measured on the pill, not on the picture: 0 at its upper edge, 1 at its lower one.
            return mix(Color::rgba8(0xF8, 0xE2, 0xDC), Color::rgba8(0xC7, 0x86, 0x86), (p.y - centre.y + half.y) / (2 * half.y));
        });
    art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, half.y), 4); },
        [](Vec2) { return palette::Burgundy; });
    return art.picture();
}

constexpr std::string_view RibbonPath = "Shop/Ribbon";
constexpr std::string_view RowPath = "Shop/StorageRow";
constexpr Vec2 RibbonSize { 300, 62 };

// The dialog's panel, crown, title and divider; answers the top of the panel's inside.
float dialogFrame(Node& root, std::string title)
{
    registerShopArt();
    panelRoot(root, DialogSize);
    crown(root, DialogSize, std::move(title));
    return DialogSize.y * 0.5f - Margin;
}

} // namespace

void registerShopArt()
{
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    ChipArt::registerWith(resources);
    // Finding this picture means an earlier call got to the end, since it is registered last;
    // moved forward, it could vouch for pictures that a failed call never added.
    if (resources.exists(StorageDeletePicture))
        return;
    for (ShopTier tier : { ShopTier::Silver, ShopTier::Gold, ShopTier::Platinum }) {
        const TierLook look = lookOf(tier);
        // The look is copied into the function, because it ends with this turn of the loop and a
        // reference would then dangle.
        resources.registerPicture(std::string(look.path),
            [look] { return cardPicture(look, static_cast<int>(CardSize.x), static_cast<int>(CardSize.y)); });
    }
    resources.registerPicture(std::string(RibbonPath),
        [] { return ribbonPicture(static_cast<int>(RibbonSize.x), static_cast<int>(RibbonSize.y)); });
    resources.registerPicture(std::string(RowPath),
        [] { return rowPicture(static_cast<int>(RowSize.x), static_cast<int>(RowSize.y)); });
    resources.registerPicture(std::string(StorageDeletePicture),
        [] { return deletePicture(static_cast<int>(FrameworkArt::ButtonSize.x), static_cast<int>(FrameworkArt::ButtonSize.y)); });
}

std::string_view shopCardPicture(ShopTier tier) { return lookOf(tier).path; }

ShopLayoutRefs buildShop(Node& root)
{
    dialogFrame(root, phraseOr("ShopTitle", "CHIP SHOP"));
    ShopLayoutRefs refs;
    Node& container = scrollingList(root, "List", { 0, ShopListY }, ShopListSize, ShopListSize.x - 40);
    auto& grid = container.addComponent<engine::GridLayoutGroup>();
    grid.cellSize = CardSize;
    grid.spacing = CardSpacing;
    grid.constraint = engine::GridConstraint::FixedColumnCount;
    // Cards fill rows of three, so a seventh one starts a third row, beyond the two the window
    // shows, and is reached by scrolling.
    grid.constraintCount = 3;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    refs.container = &container;
    label(root, "Note", phraseOr("ShopNote", "Chips are play money: they have no cash value."), { DialogSize.x - 300, 40 },
        { 0, -DialogSize.y * 0.5f + Margin + 36 }, textStyle(28, palette::Ivory.withAlpha(0.8f), engine::FontStyle::Italic));
    refs.closeButton = cornerCloseButton(root, DialogSize);
    return refs;
}

std::unique_ptr<Node> shopRow(ShopTier tier)
{
    registerShopArt();
    const TierLook look = lookOf(tier);
    auto row = std::make_unique<Node>("Row");
    row->setSize(CardSize);
    faceOf(*row, look.path);

    // The tier's name on its band along the top.
    auto& ribbon = picture(*row, "ItemName", RibbonPath, RibbonSize, { 0, CardSize.y * 0.5f - 58 });
    label(ribbon.node(), "Text", "", RibbonSize - Vec2 { 30, 8 }, { 0, 1 },
        textStyle(36, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));

    // The chips picture; its children are the amount, the price and the button, placed on the
    // card beside and below it.
    constexpr Vec2 ImageAt { -150, 2 };
    auto& chips = picture(*row, "Image", ChipArt::StackBig, { 130, 144 }, ImageAt);
    Node& image = chips.node();
    // The texts and the button are children of the chips picture, but their places are given on
    // the card; subtracting ImageAt converts them. The amount at (85, 44) becomes (235, 42), and
    // moving ImageAt leaves it where it is on the card.
    label(image, "Coin", "", { 270, 56 }, Vec2 { 85, 44 } - ImageAt,
        textStyle(50, look.ink, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    label(image, "Price", "", { 270, 50 }, Vec2 { 85, -38 } - ImageAt,
        textStyle(42, look.ink, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    auto& buy = pillButton(image, "Buy", phraseOr("ShopBuy", "BUY"), Vec2 { 0, -CardSize.y * 0.5f + 58 } - ImageAt,
        ButtonLook::Burgundy);
    buy.node().setLocalScale({ 0.66f, 0.66f, 1 });
    // The caption of the amount, on the card itself.
    label(*row, "ChipsCaption", phraseOr("ShopChips", "chips"), { 270, 30 }, { 87, 6 },
        textStyle(26, look.ink.withAlpha(0.8f), engine::FontStyle::Italic, engine::TextAnchor::MiddleLeft));
    return row;
}

StorageLayoutRefs buildStorage(Node& root)
{
    const float top = dialogFrame(root, phraseOr("StorageTitle", "STORAGE"));
    StorageLayoutRefs refs;

    // The column heads stand over the rows' texts.
    Node& heads = root.createChild("Heads");
    // 205 below the panel's top edge, at 275 less the margin; the x of 0 matches the list's, so
    // one set of column constants serves heads and rows.
    heads.setLocalPosition({ 0, top - 205, 0 });
    heads.setSize({ RowSize.x, 50 });
    const TextStyle head = textStyle(32, palette::Gold, engine::FontStyle::Bold);
    label(heads, "SNO", phraseOr("StorageNumber", "No."), { 120, 50 }, { SnoX, 0 }, head);
    label(heads, "ItemName", phraseOr("StorageItem", "Item"), { 440, 50 }, { NameX, 0 }, head);
    label(heads, "Price", phraseOr("StoragePrice", "Chips"), { 300, 50 }, { PriceX, 0 }, head);
    label(heads, "TimeLeft", phraseOr("StorageTimeLeft", "Time left"), { 240, 50 }, { TimeX, 0 }, head);

    Node& container = scrollingList(root, "List", { 0, StorageListY }, StorageListSize, RowSize.x);
    stackFromTop(container, RowSpacing, 12);
    refs.container = &container;

    auto& empty = label(root, "Empty", phraseOr("StorageEmpty", "Your storage is empty."), { DialogSize.x - 300, 80 },
        { 0, StorageListY }, textStyle(40, palette::Ivory, engine::FontStyle::Italic));
    // Hidden at first, so a list still waiting for its rows is not reported as empty. emptyView is
    // the node, not the text, so the whole notice is switched at once.
    empty.node().setActive(false);
    refs.emptyView = &empty.node();

    refs.closeButton = cornerCloseButton(root, DialogSize);
    return refs;
}

std::unique_ptr<Node> storageRow()
{
    registerShopArt();
    auto row = std::make_unique<Node>("Row");
    row->setSize(RowSize);
    faceOf(*row, RowPath);
    const TextStyle text = textStyle(36, palette::Ivory);
    label(*row, "SNO", "", { 120, 60 }, { SnoX, 0 }, textStyle(40, palette::GoldLight, engine::FontStyle::Bold));
    label(*row, "ItemName", "", { 440, 60 }, { NameX, 0 }, textStyle(38, palette::Ivory, engine::FontStyle::Bold));
    label(*row, "Price", "", { 300, 60 }, { PriceX, 0 }, textStyle(36, palette::GoldLight));
    label(*row, "TimeLeft", "", { 240, 60 }, { TimeX, 0 }, text);

    // Holds the place of the button as it is seen: its size is the button's times 0.72, while the
    // button inside keeps its full size and is scaled. Both must use ButtonScale, or the holder
    // and the visible button differ.
    Node& receive = emptyNode(*row, "Receive", { ReceiveX, 0 },
        { FrameworkArt::ButtonSize.x * ButtonScale, FrameworkArt::ButtonSize.y * ButtonScale });
    auto& button = pillButton(receive, "Button", phraseOr("Receive", "Receive"), { 0, 0 }, ButtonLook::Gold);
    button.node().setLocalScale({ ButtonScale, ButtonScale, 1 });
    return row;
}

} // namespace punto::layout
