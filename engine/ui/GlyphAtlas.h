#pragma once

#include "engine/platform/Picture.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// One picture that holds rendered glyphs side by side, white with their coverage in alpha, so
// that every text samples the same texture and takes its colour from its vertices.
//
// Glyphs are packed in shelves (rows as tall as their tallest glyph). The version changes with
// every glyph written, so the renderer knows when to upload the picture again. When the
// picture is full it is cleared and the generation changes: every text then lays itself out
// again and asks for its glyphs anew.
class GlyphAtlas : public PictureUpdates {
public:
    explicit GlyphAtlas(int size = 2048);

    // Room for a glyph of that many pixels (one pixel of transparent border is kept around
    // each), or none when it is larger than the whole picture. A full atlas is cleared first.
    std::optional<PixelRect> allocate(int width, int height);
    // Copies the coverage (0..255 per pixel, rows from the top) into the rectangle.
    void write(const PixelRect& rect, const std::uint8_t* coverage, int pitch);

    PicturePtr picture() const { return picture_; }
    int size() const { return size_; }
    std::uint64_t version() const { return version_; }
    std::uint64_t generation() const { return generation_; }

    // Clears every glyph (the generation changes).
    void clear();

    std::optional<PixelRect> changedSince(std::uint64_t version) const override;

private:
    int size_;
    std::shared_ptr<Picture> picture_;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int cursorX_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t generation_ = 1;
    // The glyphs written lately, with the version each made; older ones are forgotten.
    struct Write {
        std::uint64_t version;
        PixelRect rect;
    };
    std::vector<Write> writes_;
    std::uint64_t oldestKnown_ = 1; // changes after this version are all in writes_
};

} // namespace engine
