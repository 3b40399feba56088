#pragma once

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Wrap breaks lines at spaces (inside a word when the word alone is too wide); Overflow keeps
// each line whole, however wide.
enum class HorizontalOverflow { Wrap, Overflow };
// Truncate drops the lines that would stand below the rectangle (the first line always shows);
// Overflow shows them all.
enum class VerticalOverflow { Truncate, Overflow };

struct TextLayoutSettings {
    std::string_view family = FontLibrary::DefaultFamily;
    int fontSize = 32;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    Rect box;
};

// A text cut into lines and glyphs placed in the box's space.
struct TextLayoutResult {
    struct Glyph {
        char32_t codepoint = 0;
        FontFace* face = nullptr;
        Vec2 pen;            // the glyph's origin on the baseline
        std::size_t run = 0; // the run it belongs to (for its colour)
        std::size_t index = 0; // its position among the text's characters
    };
    struct Line {
        float top = 0, baseline = 0, bottom = 0;
        float left = 0, width = 0;
        std::size_t first = 0, end = 0; // characters [first, end)
    };
    // Where each character of the text (tags removed) stands: its line and its left and
    // right edges. Characters of dropped lines have line == npos.
    struct Place {
        std::size_t line = std::numeric_limits<std::size_t>::max();
        float x0 = 0, x1 = 0;
    };

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<Place> places;
    Vec2 extent;      // the widest line and the height of every line
    bool fits = true; // nothing dropped and nothing outside the box
    int fontSize = 0; // the size used (after a best fit)
};

class TextLayout {
public:
    // Lays out the runs; `sizeScale` multiplies every size (best fit tries several).
    static TextLayoutResult layout(FontLibrary& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
        float sizeScale = 1);
    // The largest size from minSize to maxSize at which everything fits (minSize when none).
    static TextLayoutResult bestFit(FontLibrary& fonts, const std::vector<TextRun>& runs, const TextLayoutSettings& settings,
        int minSize, int maxSize);
};

} // namespace engine
