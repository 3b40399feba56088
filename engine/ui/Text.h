#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class RichTextTags { Parse, Ignore };

// A text drawn in the node's rectangle: a font family, size and style, an alignment, line
// wrapping, vertical truncation, an optional best fit (the largest size from a range at which
// the text fits), and rich-text tags (RichText) that colour, size, embolden or slant parts of
// it. A colour tag sets the red, green and blue of its part; the alpha of the part is the
// tag's times the text's, so fading the text fades every part. A text does not catch pointer
// presses unless made a raycast target: a label lets presses through to its button.
class Text : public Graphic {
public:
    Text() { setRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text);

    const std::string& family() const { return family_; }
    void setFamily(std::string family);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    FontStyle fontStyle() const { return style_; }
    void setFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment);
    HorizontalOverflow horizontalOverflow() const { return horizontal_; }
    void setHorizontalOverflow(HorizontalOverflow overflow);
    VerticalOverflow verticalOverflow() const { return vertical_; }
    void setVerticalOverflow(VerticalOverflow overflow);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    RichTextTags richText() const { return tags_; }
    void setRichText(RichTextTags tags);

    bool bestFit() const { return bestFit_; }
    // Fits the text by choosing its size from minSize to maxSize; the font size set is then the
    // size the tags' sizes are relative to.
    void setBestFit(int minSize, int maxSize);
    void clearBestFit();
    int bestFitMinSize() const { return minSize_; }
    int bestFitMaxSize() const { return maxSize_; }

    // The layout as drawn (laid out first when needed).
    // Writes these characters in the text's font (at the size it is shown) into the glyph
    // atlas now, ahead of the text showing them: a glyph written later changes the atlas while
    // the last frame may still be drawing from it, and a GL then waits for that frame.
    void prepareGlyphs(std::u32string_view characters);
    const TextLayoutResult& layout();
    // The size the text is drawn at (the best fit's choice, or the font size).
    int shownFontSize() { return layout().fontSize; }
    // The size the text needs on one line per paragraph, and the height it needs wrapped in
    // the node's current width.
    float preferredWidth();
    float preferredHeight();

    // The text split into runs as drawn (tags parsed unless turned off).
    std::vector<TextRun> runs() const;

    MeshTexture texture() const override;

protected:
    void populateMesh(Mesh& mesh) override;
    bool meshOutdated() const override;

private:
    void changed();
    TextLayoutSettings settings() const;

    std::string text_;
    std::string family_ { FontLibrary::DefaultFamily };
    int fontSize_ = 32;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontal_ = HorizontalOverflow::Wrap;
    VerticalOverflow vertical_ = VerticalOverflow::Truncate;
    float lineSpacing_ = 1;
    RichTextTags tags_ = RichTextTags::Parse;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;

    TextLayoutResult layout_;
    std::vector<TextRun> runs_;
    bool layoutDirty_ = true;
    std::optional<float> preferredWidth_;
    std::optional<float> preferredHeight_;
    float preferredHeightWidth_ = 0;
    Rect laidBox_;
    std::uint64_t meshGeneration_ = 0;
};

} // namespace engine
