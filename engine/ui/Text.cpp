/*
 * Turns a string and its style settings into laid-out glyphs and then into a mesh of textured
 * quads. Setters go through changed, which drops the cached layout and preferred sizes and marks
 * the mesh dirty; layout rebuilds when next asked, and populateMesh places a quad for each glyph
 * found in the shared atlas. Because that atlas can be rearranged by other texts, each mesh
 * remembers the atlas generation it was built for, and meshOutdated compares the two.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <limits>

namespace engine {

void Text::changed()
{
    layoutDirty_ = true;
    preferredWidth_.reset();
    preferredHeight_.reset();
    setMeshDirty();
}

void Text::setText(std::string text)
{
    // Setting the same text again costs no new layout.
    if (text == text_)
        return;
    text_ = std::move(text);
    changed();
}

void Text::setFamily(std::string family)
{
    family_ = std::move(family);
    changed();
}

void Text::setFontSize(int size)
{
    fontSize_ = std::clamp(size, 1, FontLibrary::MaxFontSize);
    changed();
}

void Text::setFontStyle(FontStyle style)
{
    style_ = style;
    changed();
}

void Text::setAlignment(TextAnchor alignment)
{
    alignment_ = alignment;
    changed();
}

void Text::setHorizontalOverflow(HorizontalOverflow overflow)
{
    horizontal_ = overflow;
    changed();
}

void Text::setVerticalOverflow(VerticalOverflow overflow)
{
    vertical_ = overflow;
    changed();
}

void Text::setLineSpacing(float spacing)
{
    lineSpacing_ = std::max(spacing, 0.0f);
    changed();
}

void Text::setRichText(RichTextTags tags)
{
    tags_ = tags;
    changed();
}

void Text::setBestFit(int minSize, int maxSize)
{
    bestFit_ = true;
    minSize_ = std::clamp(minSize, 1, FontLibrary::MaxFontSize);
    // Bounded below by the minimum just stored, so the range cannot be inverted: 40 and 20 become
    // 40 and 40.
    maxSize_ = std::clamp(maxSize, minSize_, FontLibrary::MaxFontSize);
    changed();
}

void Text::clearBestFit()
{
    bestFit_ = false;
    changed();
}

std::vector<TextRun> Text::runs() const
{
    if (tags_ == RichTextTags::Parse)
        return RichText::parse(text_);
    // Empty text has no runs at all, rather than one empty run.
    if (text_.empty())
        return {};
    return { TextRun { text_ } };
}

TextLayoutSettings Text::settings() const
{
    TextLayoutSettings s;
    s.family = family_;
    s.fontSize = fontSize_;
    s.style = style_;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontal_;
    s.verticalOverflow = vertical_;
    s.lineSpacing = lineSpacing_;
    s.box = rect();
    return s;
}

const TextLayoutResult& Text::layout()
{
    FontLibrary& fonts = FontLibrary::instance();
    // The box is compared as well as the flag, because the rectangle can change without any setter
    // of this class being called.
    Rect box = rect();
    if (!layoutDirty_ && box == laidBox_)
        return layout_;
    // Kept as a member because the glyphs refer to their run by index, and populateMesh looks the
    // colours up there.
    runs_ = runs();
    TextLayoutSettings s = settings();
    layout_ = bestFit_ ? TextLayout::bestFit(fonts, runs_, s, minSize_, maxSize_) : TextLayout::layout(fonts, runs_, s);
    layoutDirty_ = false;
    laidBox_ = box;
    return layout_;
}

float Text::preferredWidth()
{
    // Layout groups ask every frame; the answer changes only with the text's settings.
    if (preferredWidth_)
        return *preferredWidth_;
    // Measured without wrapping or cutting, so the present box does not affect the answer.
    TextLayoutSettings s = settings();
    s.horizontalOverflow = HorizontalOverflow::Overflow;
    s.verticalOverflow = VerticalOverflow::Overflow;
    s.box = { 0, 0, 0, 0 };
    preferredWidth_ = TextLayout::layout(FontLibrary::instance(), runs(), s).extent.x;
    return *preferredWidth_;
}

float Text::preferredHeight()
{
    float width = node().size().x;
    // Wrapping depends on the width, so the cached height holds only for the width it was measured
    // at.
    if (preferredHeight_ && preferredHeightWidth_ == width)
        return *preferredHeight_;
    TextLayoutSettings s = settings();
    s.verticalOverflow = VerticalOverflow::Overflow;
    // Practically endless height; a quarter of the float maximum leaves headroom for sums.
    s.box.height = std::numeric_limits<float>::max() / 4;
    preferredHeight_ = TextLayout::layout(FontLibrary::instance(), runs(), s).extent.y;
    preferredHeightWidth_ = width;
    return *preferredHeight_;
}

void Text::prepareGlyphs(std::u32string_view characters)
{
    FontFace* face = FontLibrary::instance().face(family_, style_, shownFontSize());
    if (!face)
        return;
    // The results are dropped: the calls are made so that the glyphs are requested ahead of
    // populateMesh.
    for (char32_t c : characters)
        face->bitmap(c);
}

MeshTexture Text::texture() const
{
    GlyphAtlas& atlas = FontLibrary::instance().atlas();
    return { atlas.picture(), atlas.version(), &atlas };
}

bool Text::meshOutdated() const
{
    return meshGeneration_ != FontLibrary::instance().atlas().generation();
}

void Text::populateMesh(Mesh& mesh)
{
    const TextLayoutResult& laid = layout();
    GlyphAtlas& atlas = FontLibrary::instance().atlas();
    Color base = color();
    // When the atlas fills up and grows or starts again while this text asks for its glyphs,
    // the glyphs placed so far point into the old picture: start over, once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        mesh.clear();
        std::uint64_t generation = atlas.generation();
        // Worked out anew in each attempt, since the atlas may have grown.
        float inverse = 1.0f / static_cast<float>(atlas.size());
        for (const auto& g : laid.glyphs) {
            const GlyphBitmap* bitmap = g.face->bitmap(g.codepoint);
            // This request itself moved the atlas on, so the texture coordinates written so far no
            // longer hold.
            if (atlas.generation() != generation)
                break;
            if (!bitmap)
                continue;
            Color c = base;
            if (g.run < runs_.size() && runs_[g.run].color) {
                Color tag = *runs_[g.run].color;
                // The tag replaces the colour but its alpha is multiplied, so fading the element
                // fades tagged text too: 0.5 and 0.5 give 0.25.
                c = { tag.r, tag.g, tag.b, tag.a * base.a };
            }
            const PixelRect& r = bitmap->atlasRect;
            // The pen is the glyph's origin; left and top lead from it to the bitmap's upper left
            // corner, and the height is subtracted because y grows upwards.
            float x0 = g.pen.x + bitmap->left;
            float y1 = g.pen.y + bitmap->top;
            float x1 = x0 + static_cast<float>(r.width);
            float y0 = y1 - static_cast<float>(r.height);
            float u0 = r.x * inverse, u1 = (r.x + r.width) * inverse;
            // The atlas counts rows downwards, so the glyph's top has the smaller v.
            float vTop = r.y * inverse, vBottom = (r.y + r.height) * inverse;
            mesh.addQuad({ { x0, y0 }, c, { u0, vBottom } }, { { x1, y0 }, c, { u1, vBottom } },
                { { x1, y1 }, c, { u1, vTop } }, { { x0, y1 }, c, { u0, vTop } });
        }
        meshGeneration_ = atlas.generation();
        // An unchanged generation means that all the quads refer to the same atlas picture.
        if (generation == atlas.generation())
            return;
    }
}

} // namespace engine
