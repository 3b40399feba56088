/*
 * Builds the showcase screen as a tree of nodes with no behaviour but the spinning of one card.
 * The pictures are registered first, then the felt fills the canvas, and the title, the line of
 * bets, the cards and the banner are added after it, at the places the header shares with other
 * code. The caller receives the only owner of the tree.
 */
#include "client/layout/ShowcaseLayout.h"

#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/ShowcaseArt.h"
#include "client/widgets/Rotate.h"
#include "client/widgets/SGradient.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace punto::layout {

namespace {

using P = ShowcasePlaces;

// The rank and suit are children of the card's picture, so turning the picture turns them too.
// Positions are measured from the card's centre.
engine::Node& card(engine::Node& parent, std::string name, std::string rank, std::string suit, engine::Color ink, float x,
    float degrees)
{
    auto& face = picture(parent, std::move(name), ShowcaseArt::CardFace, ShowcaseArt::CardSize, { x, P::CardsY });
    face.node().setLocalEulerAngles({ 0, 0, degrees });
    TextStyle corner;
    corner.size = 56;
    corner.style = engine::FontStyle::Bold;
    corner.colour = ink;
    corner.family = TitleFamily;
    corner.alignment = engine::TextAnchor::UpperLeft;
    // The corner text joins rank and suit while the suit is still whole; the large pip below moves
    // the string away, so the two labels can't change places.
    label(face.node(), "Rank", rank + "\n" + suit, { 90, 140 }, { -50, 75 }, corner);
    // The copy keeps the corner's ink and typeface; only size, weight and alignment differ.
    TextStyle pip = corner;
    pip.size = 150;
    pip.style = engine::FontStyle::Normal;
    pip.alignment = engine::TextAnchor::MiddleCenter;
    label(face.node(), "Suit", std::move(suit), { 200, 200 }, { 15, -45 }, pip);
    return face.node();
}

} // namespace

std::unique_ptr<engine::Node> showcaseScreen()
{
    // This must come before the first picture is named, because the store learns the names here.
    ShowcaseArt::registerWith(engine::Resources::instance());
    auto screen = std::make_unique<engine::Node>("Showcase");
    screen->setSize(engine::Canvas::referenceSize());
    picture(*screen, "Felt", ShowcaseArt::Felt, engine::Canvas::referenceSize());

    TextStyle title;
    title.size = 92;
    title.family = TitleFamily;
    title.colour = palette::Ivory;
    label(*screen, "Title", "<b><color=#FFD54A>PUNTO</color></b>  <i>Live Baccarat</i>", { 1800, 120 }, { 0, P::TitleY }, title);

    TextStyle sides;
    sides.size = 54;
    label(*screen, "Sides",
        "<b><color=#4FA3FF>PLAYER</color></b>   <color=#D9AA45>\u2666</color>   <b><color=#7CFC8A>TIE</color></b>   "
        "<color=#D9AA45>\u2666</color>   <b><color=#FF5A5A>BANKER</color></b>",
        { 1600, 80 }, { 0, P::TitleY - 100 }, sides);

    card(*screen, "Ace", "A", "\u2660", engine::Color::rgba8(0x1A, 0x1A, 0x1A), P::AceX, P::AceDegrees);
    card(*screen, "King", "K", "\u2665", engine::Color::rgba8(0xC0, 0x1C, 0x2C), P::KingX, P::KingDegrees);
    // The spinning card has no texts: it shows the card back, starts at -80 degrees about y, and
    // Rotate turns it from there.
    auto& back = picture(*screen, "SpinningCard", ShowcaseArt::CardBack, ShowcaseArt::CardSize, { P::SpinningX, P::CardsY });
    back.node().setLocalEulerAngles({ 0, P::SpinningStartDegrees, 0 });
    back.node().addComponent<Rotate>();

    auto& banner = plain(*screen, "Banner", engine::Color::white(), { P::BannerWidth, P::BannerHeight }, { 0, P::BannerY });
    auto& gradient = banner.node().addComponent<SGradient>();
    // These colours are given in bytes from 0 to 255, alpha included, unlike the palette's
    // fractions.
    gradient.bottomColor = { 0x45, 0x08, 0x12, 255 };
    gradient.topColor = { 0xE8, 0xB0, 0x48, 255 };
    TextStyle call;
    call.size = 50;
    call.style = engine::FontStyle::Bold;
    call.colour = palette::Ivory;
    label(banner.node(), "Call", "PLACE YOUR BETS", { P::BannerWidth, P::BannerHeight }, {}, call);
    return screen;
}

} // namespace punto::layout
