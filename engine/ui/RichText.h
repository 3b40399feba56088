#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text drawn in one style. A style a tag did not set is left empty: the text
// element's own colour and size apply there.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<int> size;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text with rich-text tags into runs of one style each:
//   <color=name>  <color=#RRGGBB>  <color=#RRGGBBAA>  ... </color>
//   <size=n> ... </size>     <b> ... </b>     <i> ... </i>
// Colour names are the usual web-style ones ("red", "aqua", "lightblue", "orange" ...); a
// value may also stand in double quotes. Tags nest and must close in reverse order. A tag that
// is unknown, malformed, never closed, or closed out of order is not a tag: it stays in the
// text as typed, so a stray "<" or a broken tag shows literally and never fails.
class RichText {
public:
    // Sizes above this are not taken as sizes (a typo must not ask for a huge font).
    static constexpr int MaxSize = 1000;

    static std::vector<TextRun> parse(std::string_view text);
    // The text with its valid tags removed, as the user reads it.
    static std::string stripTags(std::string_view text);
    // A colour by its tag name, case-insensitive.
    static std::optional<Color> namedColor(std::string_view name);
    // "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> hexColor(std::string_view code);
};

} // namespace engine
