#include "client/layout/LayoutParts.h"

#include "client/layout/FrameworkArt.h"
#include "client/layout/Palette.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace punto::layout {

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

engine::Text& suitsOrnament(engine::Node& parent, engine::Vec2 position)
{
    TextStyle style;
    style.size = 34;
    style.colour = palette::Gold;
    style.family = TitleFamily;
    return label(parent, "Suits", "\u2660  \u2665  \u2666  \u2663", { 400, 50 }, position, style);
}

std::string phraseOr(std::string_view key, std::string_view fallback)
{
    auto& phrases = engine::Localization::instance();
    return phrases.hasText(key) ? phrases.text(key) : std::string(fallback);
}

} // namespace punto::layout
