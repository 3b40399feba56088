#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Picture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLayout.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Node;
class Text;
class VerticalLayoutGroup;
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
// The close button in the top right corner of a panel of the given size.
engine::Button& cornerCloseButton(engine::Node& parent, engine::Vec2 panelSize);
// The row of the four suits, in gold, that crowns a dialog.
engine::Text& suitsOrnament(engine::Node& parent, engine::Vec2 position);

// The path of a picture drawn on first use: registered under the path unless it already is.
std::string drawnPicture(std::string path, const std::function<engine::PicturePtr()>& draw);
// The framework's panel, drawn at the size it is laid out with, once per size.
std::string panelPicture(engine::Vec2 size);
// An ivory box with a gold edge, a little darker at the top: the look of every input field,
// drawn once per size.
std::string fieldPicture(engine::Vec2 size);

// Shows the registered picture on the node itself.
engine::Image& faceOf(engine::Node& node, std::string_view path);
// Makes the root a dialog's panel of the given size.
void panelRoot(engine::Node& root, engine::Vec2 size);

// A dark rounded inset with a thin gold edge, the window of a list or of a text, drawn once
// per size, fill and corner radius.
std::string insetPicture(engine::Vec2 size, engine::Color fill, float radius);

// A masked viewport, the child of that name, that scrolls its content up and down by drags and
// the wheel. The content (returned) is the viewport's child of the content name, pinned at its
// top, and grows with what it holds.
engine::Node& scrollingList(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
    float contentWidth, std::string contentName = "Container");
// Stacks the node's children from its top, centred, with that gap between them and that
// padding above the first and below the last.
engine::VerticalLayoutGroup& stackFromTop(engine::Node& node, float spacing, float padding);

// Where a panel's crown stands under the panel's inner top, and how much narrower than the
// panel its title is.
struct CrownPlace {
    float suits = 44;
    float title = 110;
    float divider = 162;
    float titleInset = 240;
};
// The crown of a dialog whose content starts close under its title.
inline constexpr CrownPlace CompactCrown { 40, 100, 150, 300 };
// A panel's crown: the suits, the title in gold (returned) and the divider under it.
engine::Text& crown(engine::Node& parent, engine::Vec2 panelSize, std::string title, const CrownPlace& place = {});

inline constexpr float FieldHeight = 96;
// An ivory box holding an input field's typed text.
engine::InputField& inputBox(engine::Node& parent, std::string name, engine::Vec2 position, float width,
    engine::ContentType type = engine::ContentType::Standard);
// A captioned input: the caption in gold above the box.
engine::InputField& captionedField(engine::Node& parent, std::string name, std::string caption, engine::Vec2 position,
    float width, engine::ContentType type = engine::ContentType::Standard);

// The phrase of the key in the current language, or the fallback when the tables lack it.
std::string phraseOr(std::string_view key, std::string_view fallback);

} // namespace punto::layout
