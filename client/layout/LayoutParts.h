#pragma once

#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}

namespace punto::layout {

// The pieces every framework template is built from, in the game's look.

// The family of titles and ornaments; the body text is DejaVu Sans.
inline constexpr std::string_view TitleFamily = "DejaVuSerif";

// A child image showing a registered picture, sized and placed in its parent.
engine::Image& picture(engine::Node& parent, std::string name, std::string_view path, engine::Vec2 size, engine::Vec2 position = {});
// A picture that only decorates: presses go through it.
engine::Image& decoration(engine::Node& parent, std::string name, std::string_view path, engine::Vec2 size,
    engine::Vec2 position = {});
// A child with nothing on it, sized and placed in its parent: a holder or a group's frame.
engine::Node& emptyNode(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size = { 0, 0 });
// A child plain rectangle of one colour.
engine::Image& plain(engine::Node& parent, std::string name, engine::Color colour, engine::Vec2 size, engine::Vec2 position = {});

struct TextStyle {
    int size = 44;
    engine::Color colour { 0.98f, 0.95f, 0.86f, 1 };
    engine::FontStyle style = engine::FontStyle::Normal;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    std::string_view family = "DejaVuSans";
};
// A style in one call: size and colour, and what differs from the body text.
TextStyle textStyle(int size, engine::Color colour, engine::FontStyle fontStyle = engine::FontStyle::Normal,
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, std::string_view family = "DejaVuSans");
// A child text in a box of the given size.
engine::Text& label(engine::Node& parent, std::string name, std::string text, engine::Vec2 size, engine::Vec2 position,
    const TextStyle& style = {});

enum class ButtonLook { Gold, Burgundy };
// A pill button with a centred label (its child "Label").
engine::Button& pillButton(engine::Node& parent, std::string name, std::string text, engine::Vec2 position, ButtonLook look);
// The round close button of a dialog's corner.
engine::Button& closeButton(engine::Node& parent, engine::Vec2 position);
// The row of the four suits, in gold, that crowns a dialog.
engine::Text& suitsOrnament(engine::Node& parent, engine::Vec2 position);

// The phrase of the key in the current language, or the fallback when the tables lack it.
std::string phraseOr(std::string_view key, std::string_view fallback);

} // namespace punto::layout
