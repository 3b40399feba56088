/*
 * Builds the splash screen and can paint its pictures beforehand. The painting step registers the
 * pictures and asks for the two that the screen shows, so that building the screen later finds
 * them in the store. The builder places felt, card fan and texts from the header's constants and
 * returns the version text for the screen to fill.
 */
#include "client/layout/SplashLayout.h"

#include "client/layout/LayoutParts.h"
#include "client/layout/Palette.h"
#include "client/layout/ShowcaseArt.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace punto::layout {

namespace {
using P = SplashPlaces;
}

// The version pointer in the result is not an owner: it points into the screen's tree and must not
// be used once that node is gone.
SplashLayoutRefs buildSplash(engine::Node& screen)
{
    ShowcaseArt::registerWith(engine::Resources::instance());
    screen.setSize(engine::Canvas::referenceSize());
    picture(screen, "Felt", ShowcaseArt::Felt, engine::Canvas::referenceSize());

    // The fan: the outer cards lean out from the middle one, which stands a little higher.
    engine::Node& fan = screen.createChild("Cards");
    fan.setLocalPosition({ 0, P::CardsY, 0 });
    // The middle card is created last, after both outer ones, so that it follows them in child
    // order. Reordering the list changes which card comes last.
    for (int i : { -1, 1, 0 }) {
        // The cards stand at x = -150, 0 and 150 and are 230 wide, so neighbours overlap by 80
        // before they are tilted.
        auto& card = picture(fan, i < 0 ? "Left" : i > 0 ? "Right" : "Middle", ShowcaseArt::CardBack, ShowcaseArt::CardSize,
            { i * P::CardSpread, i == 0 ? 20.0f : 0.0f });
        // The sign is turned so the fan opens upwards: the left card gets 12 degrees, the right
        // one -12 and the middle one 0.
        card.node().setLocalEulerAngles({ 0, 0, -i * P::CardDegrees });
    }

    TextStyle title;
    title.size = 150;
    title.family = TitleFamily;
    title.style = engine::FontStyle::Bold;
    title.colour = palette::Gold;
    label(screen, "Title", "PUNTO", { 1400, 180 }, { 0, P::TitleY }, title);
    TextStyle tagline;
    tagline.size = 50;
    tagline.family = TitleFamily;
    tagline.style = engine::FontStyle::Italic;
    tagline.colour = palette::Ivory;
    label(screen, "Tagline", "Live Baccarat", { 1400, 70 }, { 0, P::TitleY - 120 }, tagline);

    plain(screen, "Rule", palette::Gold, { 900, 4 }, { 0, P::SidesY + 60 });
    TextStyle sides;
    sides.size = 48;
    label(screen, "Sides",
        "<b><color=#4FA3FF>PLAYER</color></b>   <color=#D9AA45>\u2666</color>   <b><color=#7CFC8A>TIE</color></b>   "
        "<color=#D9AA45>\u2666</color>   <b><color=#FF5A5A>BANKER</color></b>",
        { 1400, 70 }, { 0, P::SidesY }, sides);

    TextStyle foot;
    foot.size = 32;
    foot.colour = palette::GoldLight;
    foot.alignment = engine::TextAnchor::MiddleRight;
    SplashLayoutRefs refs;
    // The text is right-aligned in a box 600 wide around x = 830, so it ends at 1130, 40 from the
    // canvas's right edge at 1170.
    refs.version = &label(screen, "Version", "", { 600, 50 }, { 1170 - 40 - 300, P::VersionY }, foot);
    return refs;
}

// The pictures returned are dropped; the calls matter for what they leave in the store. A picture
// added to buildSplash has to be asked for here too, or it is painted only when the screen is
// built.
void paintSplashArt()
{
    engine::Resources& pictures = engine::Resources::instance();
    ShowcaseArt::registerWith(pictures);
    pictures.picture(ShowcaseArt::Felt);
    pictures.picture(ShowcaseArt::CardBack);
}

} // namespace punto::layout
