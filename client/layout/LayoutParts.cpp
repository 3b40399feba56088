/*
 * Builds the pieces that dialogs are put together from: pictures, labels, buttons, text fields,
 * scrolling lists and headed panels. The small helpers create a child node, give it size and
 * position and add one component; the larger ones combine them and return the part a caller goes
 * on to set up. Pictures are looked up by path in the shared resources, and those that depend on a
 * size are registered on first need under a name made from that size. Positions are measured from
 * the parent's centre with y pointing up.
 */
#include "client/layout/LayoutParts.h"

#include "client/layout/ArtCanvas.h"
#include "client/layout/FrameworkArt.h"
#include "client/layout/Palette.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

#include <algorithm>

namespace punto::layout {

// Registering first makes the framework's paths known before the sprite is looked up, whichever
// part is built first. Paths from elsewhere must have been registered by the caller, for instance
// through drawnPicture.
engine::Image& picture(engine::Node& parent, std::string name, std::string_view path, engine::Vec2 size, engine::Vec2 position)
{
    auto& resources = engine::Resources::instance();
    FrameworkArt::registerWith(resources);
    engine::Node& node = parent.createChild(std::move(name));
    node.setSize(size);
    node.setLocalPosition({ position.x, position.y, 0 });
    auto& image = node.addComponent<engine::Image>();
    image.setSprite(resources.sprite(path), std::string(path));
    return image;
}

TextStyle textStyle(int size, engine::Color colour, engine::FontStyle fontStyle, engine::TextAnchor alignment,
    std::string_view family)
{
    TextStyle s;
    s.size = size;
    s.colour = colour;
    s.style = fontStyle;
    s.alignment = alignment;
    s.family = family;
    return s;
}

// With the raycast target off the image takes no presses, so one laid over a button does not block
// it.
engine::Image& decoration(engine::Node& parent, std::string name, std::string_view path, engine::Vec2 size, engine::Vec2 position)
{
    auto& image = picture(parent, std::move(name), path, size, position);
    image.setRaycastTarget(false);
    return image;
}

engine::Node& emptyNode(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Node& node = parent.createChild(std::move(name));
    node.setLocalPosition({ position.x, position.y, 0 });
    node.setSize(size);
    return node;
}

// No sprite is set, so the image is told only its colour and needs nothing from the resources.
engine::Image& plain(engine::Node& parent, std::string name, engine::Color colour, engine::Vec2 size, engine::Vec2 position)
{
    engine::Node& node = parent.createChild(std::move(name));
    node.setSize(size);
    node.setLocalPosition({ position.x, position.y, 0 });
    auto& image = node.addComponent<engine::Image>();
    image.setColor(colour);
    return image;
}

engine::Text& label(engine::Node& parent, std::string name, std::string text, engine::Vec2 size, engine::Vec2 position,
    const TextStyle& style)
{
    engine::Node& node = parent.createChild(std::move(name));
    node.setSize(size);
    node.setLocalPosition({ position.x, position.y, 0 });
    auto& shown = node.addComponent<engine::Text>();
    shown.setFamily(std::string(style.family));
    shown.setFontSize(style.size);
    shown.setFontStyle(style.style);
    shown.setAlignment(style.alignment);
    shown.setColor(style.colour);
    shown.setText(std::move(text));
    return shown;
}

// The button sits on the same node as its face, and the caption is a child of it, 40 narrower and
// 20 lower than the face. The caller gets the button back and has to attach the action itself.
engine::Button& pillButton(engine::Node& parent, std::string name, std::string text, engine::Vec2 position, ButtonLook look)
{
    bool gold = look == ButtonLook::Gold;
    auto& face = picture(parent, std::move(name), gold ? FrameworkArt::GoldButton : FrameworkArt::BurgundyButton,
        FrameworkArt::ButtonSize, position);
    auto& button = face.node().addComponent<engine::Button>();
    TextStyle style;
    style.size = 42;
    style.style = engine::FontStyle::Bold;
    style.colour = gold ? palette::Ink : palette::Ivory;
    // A little above the middle: the face's shadow takes the bottom pixels.
    label(face.node(), "Label", std::move(text), { FrameworkArt::ButtonSize.x - 40, FrameworkArt::ButtonSize.y - 20 }, { 0, 2 },
        style);
    return button;
}

engine::Button& closeButton(engine::Node& parent, engine::Vec2 position)
{
    auto& face = picture(parent, "Close", FrameworkArt::CloseButton, FrameworkArt::CloseButtonSize, position);
    return face.node().addComponent<engine::Button>();
}

engine::Button& cornerCloseButton(engine::Node& parent, engine::Vec2 panelSize)
{
    // Measured from the edge of the whole picture, so the shadow margin is added: 28 + 58 = 86. On
    // a panel of 1500 by 860 the centre lands at (664, 344), which leaves 12 units between the
    // button's picture and the visible panel edge.
    const float inside = FrameworkArt::ShadowMargin + 58;
    return closeButton(parent, { panelSize.x * 0.5f - inside, panelSize.y * 0.5f - inside });
}

engine::Text& suitsOrnament(engine::Node& parent, engine::Vec2 position)
{
    TextStyle style;
    style.size = 34;
    style.colour = palette::Gold;
    style.family = TitleFamily;
    return label(parent, "Suits", "\u2660  \u2665  \u2666  \u2663", { 400, 50 }, position, style);
}

// A path that exists already is returned as it is and draw is ignored. The path must therefore
// name everything that changes the picture, or two different looks would share one. Because draw
// is handed to the resources, its captures have to be values and not references to the caller's
// locals.
std::string drawnPicture(std::string path, const std::function<engine::PicturePtr()>& draw)
{
    auto& resources = engine::Resources::instance();
    if (!resources.exists(path))
        resources.registerPicture(path, draw);
    return path;
}

// Panels of equal size share one picture. Fractions are cut off, so 1100.9 by 600 uses
// "Panel/1100x600".
std::string panelPicture(engine::Vec2 size)
{
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    return drawnPicture("Panel/" + std::to_string(width) + "x" + std::to_string(height),
        [width, height] { return FrameworkArt::panel(width, height); });
}

std::string fieldPicture(engine::Vec2 size)
{
    using engine::Vec2;
    // The limits are applied before the name is made, so name and picture agree: a width of 5 is
    // drawn and stored as 8. The box on screen keeps the size its caller gave it.
    const int width = std::clamp(static_cast<int>(size.x), 8, 4096);
    const int height = std::clamp(static_cast<int>(size.y), 8, 4096);
    return drawnPicture("Field/" + std::to_string(width) + "x" + std::to_string(height), [width, height] {
        ArtCanvas art(width, height);
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 1, height * 0.5f - 1 };
        const float radius = height * 0.3f;
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
            [&](Vec2 p) {
                // A little darker at the top, as if the box were pressed into the panel.
                const float t = std::min(1.0f, p.y / static_cast<float>(height) * 1.6f);
                const engine::Color top = engine::Color::rgba8(0xE6, 0xDD, 0xC6);
                const engine::Color bottom = palette::Ivory;
                return engine::Color { engine::lerp(top.r, bottom.r, t), engine::lerp(top.g, bottom.g, t),
                    engine::lerp(top.b, bottom.b, t), 1 };
            });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 3); },
            [&](Vec2) { return palette::Gold; });
        return art.picture();
    });
}

std::string insetPicture(engine::Vec2 size, engine::Color fill, float radius)
{
    using engine::Vec2;
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // Clamping keeps each channel at two hexadecimal digits, so the name has a fixed shape; 0.5
    // becomes 127.5, rounds to 128 and is written as 80.
    const auto byte = [](float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); };
    char look[40];
    // Colour and radius belong to the name because they change the picture: opaque white with
    // radius 12 adds "/FFFFFFFF/12". The %g keeps six significant digits, so radii that differ
    // only beyond those share a picture.
    std::snprintf(look, sizeof look, "/%02X%02X%02X%02X/%g", byte(fill.r), byte(fill.g), byte(fill.b), byte(fill.a),
        static_cast<double>(radius));
    return drawnPicture("Inset/" + std::to_string(width) + "x" + std::to_string(height) + look, [width, height, fill, radius] {
        ArtCanvas art(width, height);
        const Vec2 centre { width * 0.5f, height * 0.5f };
        const Vec2 half { width * 0.5f - 2, height * 0.5f - 2 };
        art.paint([&](Vec2 p) { return ArtCanvas::fill(ArtCanvas::roundedBox(p, centre, half, radius)); },
            [fill](Vec2) { return fill; });
        art.paint([&](Vec2 p) { return ArtCanvas::edge(ArtCanvas::roundedBox(p, centre, half, radius), 2); },
            [](Vec2) { return palette::GoldDark; });
        return art.picture();
    });
}

// Returns the content node, not the viewport, because that is where rows are added. The mask and
// the scrolling sit on the viewport, which keeps its size while the content grows and moves inside
// it.
engine::Node& scrollingList(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
    float contentWidth, std::string contentName)
{
    engine::Node& viewport = emptyNode(parent, std::move(name), position, size);
    viewport.addComponent<engine::RectMask>();
    // The viewport takes the drags: a plain, invisible surface under the content.
    viewport.addComponent<engine::Image>().setColor(engine::Color::white().withAlpha(0));
    auto& scroll = viewport.addComponent<engine::ScrollList>();
    scroll.movementType = engine::MovementType::Clamped;
    // The content starts with no height and gets it from the fitter, which asks for the preferred
    // height, so it needs a layout such as the one stackFromTop adds. With the pivot at its top
    // edge and the position at half the viewport's height (300 for 600), it grows downwards from
    // the top.
    engine::Node& content = emptyNode(viewport, std::move(contentName), { 0, size.y * 0.5f }, { contentWidth, 0 });
    content.setPivot({ 0.5f, 1 });
    content.addComponent<engine::ContentSizeFitter>().verticalFit = engine::FitMode::PreferredSize;
    scroll.setContent(&content);
    return content;
}

// Only the last two of the four padding sides are filled, both with the same value; the first two
// stay 0, and UpperCenter centres the children across the width.
engine::VerticalLayoutGroup& stackFromTop(engine::Node& node, float spacing, float padding)
{
    auto& group = node.addComponent<engine::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.padding = { 0, 0, padding, padding };
    group.childAlignment = engine::TextAnchor::UpperCenter;
    return group;
}

// Puts the image on the given node, where picture would create a child. It does not register the
// framework's pictures, so a path of theirs needs an earlier registerWith, as in panelRoot.
engine::Image& faceOf(engine::Node& node, std::string_view path)
{
    auto& face = node.addComponent<engine::Image>();
    face.setSprite(engine::Resources::instance().sprite(path), std::string(path));
    return face;
}

// The size covers the shadow margin as well, and crown and cornerCloseButton expect that same full
// size. The panel is drawn for exactly this size, so its corners are not stretched.
void panelRoot(engine::Node& root, engine::Vec2 size)
{
    FrameworkArt::registerWith(engine::Resources::instance());
    root.setSize(size);
    faceOf(root, panelPicture(size));
}

engine::Text& crown(engine::Node& parent, engine::Vec2 panelSize, std::string title, const CrownPlace& place)
{
    // This is the visible top edge, below the shadow margin, and the distances in place count down
    // from it. For a height of 860 it is 430 - 28 = 402, so a title distance of 100 puts the
    // title's centre at 302.
    const float top = panelSize.y * 0.5f - FrameworkArt::ShadowMargin;
    suitsOrnament(parent, { 0, top - place.suits });
    auto& shown = label(parent, "Title", std::move(title), { panelSize.x - place.titleInset, 76 }, { 0, top - place.title },
        textStyle(58, palette::GoldLight, engine::FontStyle::Bold, engine::TextAnchor::MiddleCenter, TitleFamily));
    picture(parent, "Divider", FrameworkArt::Divider, FrameworkArt::DividerSize, { 0, top - place.divider });
    return shown;
}

// The typed text lives in a child 60 narrower than the box, 30 units free on each side. Boxes of
// the same width share one background, since the height is fixed.
engine::InputField& inputBox(engine::Node& parent, std::string name, engine::Vec2 position, float width, engine::ContentType type)
{
    const engine::Vec2 size { width, FieldHeight };
    auto& box = picture(parent, std::move(name), fieldPicture(size), size, position);
    auto& typed = label(box.node(), "Text", "", { width - 60, FieldHeight - 20 }, {},
        textStyle(42, palette::Ink, engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft));
    // Typed characters that look like style tags must not be taken as styling, and a long entry
    // should run on in one line and not wrap.
    typed.setRichText(engine::RichTextTags::Ignore);
    typed.setHorizontalOverflow(engine::HorizontalOverflow::Overflow);
    auto& input = box.node().addComponent<engine::InputField>();
    input.setTextComponent(&typed);
    input.setContentType(type);
    input.caretColor = palette::Ink;
    return input;
}

// The caption's centre lies 30 above the box's top edge; at 46 high it ends 7 units above the box.
// It must be made first, because name is moved away in the last call.
engine::InputField& captionedField(engine::Node& parent, std::string name, std::string caption, engine::Vec2 position,
    float width, engine::ContentType type)
{
    label(parent, name + "Caption", std::move(caption), { width - 20, 46 }, { position.x, position.y + FieldHeight * 0.5f + 30 },
        textStyle(34, palette::Gold, engine::FontStyle::Bold, engine::TextAnchor::MiddleLeft));
    return inputBox(parent, std::move(name), position, width, type);
}

// Lets a dialog show readable text even when the current phrases lack the key. Either way the
// caller gets a string of its own, so fallback need not outlive the call.
std::string phraseOr(std::string_view key, std::string_view fallback)
{
    auto& phrases = engine::Localization::instance();
    return phrases.hasText(key) ? phrases.text(key) : std::string(fallback);
}

} // namespace punto::layout
